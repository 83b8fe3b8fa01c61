#include "window/fltk/fltk_options.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <optional>
#include <string>

namespace tavrel {
namespace {

// A file, not a folder: nothing can be made under it, not even by root.
constexpr const char* kNowhere = "/dev/null";

}  // namespace

// FLTK finds the owner's file through HOME. The window's thread is the only
// one while this runs, so the environment is changed and put back safely.
void TakeFltksOptionsWithoutTheirFiles() {
    const char* home = std::getenv("HOME");
    const std::optional<std::string> ownersHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
    setenv("HOME", kNowhere, 1);
    Fl::option(Fl::OPTION_VISIBLE_FOCUS);
    if (ownersHome) {
        setenv("HOME", ownersHome->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace tavrel
