# Writes a C++ header that holds the window icons as raw RGBA pixels, so that
# the program carries them inside it and needs no image library to show them.
# Run at build time, from the pixels committed beside each PNG (made from it
# by icon_pixels, a test holds them to it):
#   cmake -D OUTPUT=window_icons.h -D ICONS=resources/icons -D SIZES="16;32" -P window-icons.cmake
# ICONS holds <size>x<size>/tavrel.rgba for each size.
set(text "// Generated from resources/icons by cmake/window-icons.cmake: do not edit.\n")
string(APPEND text "#pragma once\n\n#include <cstddef>\n\nnamespace tavrel::window_icons {\n\n")
set(table "")
foreach(size IN LISTS SIZES)
  file(READ "${ICONS}/${size}x${size}/tavrel.rgba" bytes HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${bytes}")
  # Sixteen bytes a line (CMake's expressions know no counted repeats).
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(APPEND text "inline const unsigned char rgba${size}[] = {\n    ${bytes}\n};\n")
  string(APPEND table "    {${size}, rgba${size}, sizeof rgba${size}},\n")
endforeach()
string(APPEND text "\n// A square icon, four bytes a pixel (red, green, blue, alpha), row by row.\n")
string(APPEND text "struct Pixels {\n    int size;\n    const unsigned char* rgba;\n    std::size_t length;\n};\n\n")
string(APPEND text "inline const Pixels all[] = {\n${table}};\n\n}  // namespace tavrel::window_icons\n")
file(WRITE "${OUTPUT}.new" "${text}")
# Rewritten only when it changes, so that a rebuild does not recompile for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
