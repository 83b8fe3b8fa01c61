#pragma once
// The notice at the end of a run, in the owner's language.

#include <string>

namespace tavrel {

// The erase sequence hands its notice over in English, beside the bytes it
// sends; the owner reads it here, looked up. Any other text passes unchanged.
std::string NoticeForOwner(const std::string& english);

}  // namespace tavrel
