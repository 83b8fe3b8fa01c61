# The Windows program for 32-bit Windows (and the installer that carries
# both programs). Its tests run under a Wine that runs 32-bit Windows
# programs: tests/wine/wow64/.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
