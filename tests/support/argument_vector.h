#pragma once
// A list of strings as posix_spawn and execve take them: a pointer to each,
// then a null. The strings stay where they are; the pointers lead into them.

#include <string>
#include <vector>

namespace tavrel::testing {

inline std::vector<char*> ArgumentVector(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace tavrel::testing
