# Writes a C++ header that holds PNG files as byte arrays, so that the program
# carries its window icons inside it. Run at build time:
#   cmake -D OUTPUT=window_icons.h -D ICONS=<dir> -D SIZES="16;32" -P window-icons.cmake
# ICONS holds <size>x<size>/tavrel.png for each size.
set(text "// Generated from ui/resources/icons by cmake/window-icons.cmake: do not edit.\n")
string(APPEND text "#pragma once\n\n#include <cstddef>\n\nnamespace tavrel::window_icons {\n\n")
set(table "")
foreach(size IN LISTS SIZES)
  file(READ "${ICONS}/${size}x${size}/tavrel.png" bytes HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${bytes}")
  # Sixteen bytes a line (CMake's expressions know no counted repeats).
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(APPEND text "inline const unsigned char png${size}[] = {\n    ${bytes}\n};\n")
  string(APPEND table "    {${size}, png${size}, sizeof png${size}},\n")
endforeach()
string(APPEND text "\nstruct Png {\n    int size;\n    const unsigned char* bytes;\n    std::size_t length;\n};\n\n")
string(APPEND text "inline const Png all[] = {\n${table}};\n\n}  // namespace tavrel::window_icons\n")
file(WRITE "${OUTPUT}.new" "${text}")
# Rewritten only when it changes, so that a rebuild does not recompile for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
