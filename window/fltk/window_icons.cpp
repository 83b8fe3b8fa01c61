/*
 * Wraps each built-in square of RGBA pixels in an FLTK image and sets them together as the default
 * window icons; one of the wrong length throws before any is set.
 */
#include "window/fltk/window_icons.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavrel/window_icons.h"
#include "words/error_text.h"

namespace tavrel {

void UseTheWindowIcons() {
    // Owns the images; icons only points at them, so this must outlive the default_icons call.
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;
    std::vector<const Fl_RGB_Image*> icons;
    for (const window_icons::Pixels& pixels : window_icons::all) {
        // Four bytes a pixel: size 16 needs 16 * 16 * 4 = 1024.
        if (pixels.length != static_cast<std::size_t>(pixels.size) * pixels.size * 4) {
            throw std::runtime_error(DamagedWindowIcon(pixels.size));
        }
        images.push_back(std::make_unique<Fl_RGB_Image>(pixels.rgba, pixels.size, pixels.size, 4));
        icons.push_back(images.back().get());
    }
    // FLTK keeps copies: the images can go when this returns.
    Fl_Window::default_icons(icons.data(), static_cast<int>(icons.size()));
}

}  // namespace tavrel
