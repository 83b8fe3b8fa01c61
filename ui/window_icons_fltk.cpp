/*
 * Decodes each built-in PNG, checks it against its declared size and hands the whole set to FLTK
 * as the default window icons.
 */
#include "ui/window_icons_fltk.h"

#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavrel/window_icons.h"

namespace tavrel {

void UseTheWindowIcons() {
    std::vector<std::unique_ptr<Fl_PNG_Image>> images;
    std::vector<const Fl_RGB_Image*> icons;
    for (const window_icons::Png& png : window_icons::all) {
        images.push_back(std::make_unique<Fl_PNG_Image>(nullptr, png.bytes, static_cast<int>(png.length)));
        Fl_PNG_Image& image = *images.back();
        if (image.fail() != 0 || image.w() != png.size || image.h() != png.size) {
            // Thrown before default_icons is reached, so one bad image leaves the previous
            // defaults untouched.
            throw std::runtime_error("The window icon of " + std::to_string(png.size) + " pixels is damaged.");
        }
        // This pointer stays good while images grows: the vector moves its unique_ptrs, not the
        // images they own.
        icons.push_back(&image);
    }
    // FLTK keeps copies: the images can go when this returns.
    Fl_Window::default_icons(icons.data(), static_cast<int>(icons.size()));
}

}  // namespace tavrel
