#pragma once
// An application object whose message boxes are recorded instead of shown.

#include <ostream>
#include <string>
#include <vector>

#include "ui/application.h"

namespace tavrel::testing {

struct Box {
    std::string text, caption;
    unsigned flags;
    bool operator==(const Box& o) const { return text == o.text && caption == o.caption && flags == o.flags; }
};
inline void PrintTo(const Box& b, std::ostream* os) { *os << b.caption << " / " << b.text << " / " << b.flags; }

class RecordingApplication : public TApplication {
public:
    void MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back({text, caption, flags});
    }
    std::vector<Box> boxes;
};

}  // namespace tavrel::testing
