/*
 * Centres a box over an area; a larger box overhangs it on both sides.
 */
#include "ui/box_layout.h"

namespace tavrel {

Rect CentredOver(const Rect& area, int width, int height) {
    return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height};
}

}  // namespace tavrel
