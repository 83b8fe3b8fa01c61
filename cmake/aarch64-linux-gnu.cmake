# Cross-compiles the Linux program for arm64 (a Raspberry Pi, say) with
# Debian's cross compiler, against the arm64 libraries dpkg holds beside the
# machine's own (dpkg --add-architecture arm64); tests run under user-mode
# emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The tests run under the emulator; the build itself runs nothing built for
# the target, and a tree configured with -DCMAKE_CROSSCOMPILING_EMULATOR=
# (empty), as a Debian cross build that has none, names none
# (tests/package/check-cross-build.sh builds the program so).
# The emulated program takes its loader and its C library from the arm64
# architecture's own packages, the ones FLTK and GoogleTest came with. With
# -L /usr/aarch64-linux-gnu the loader came from the cross compiler's copy of
# the C library (another build of it) while libc.so.6 came from the arm64
# packages: the two halves disagree, and the first thread a program starts
# spins for good inside the C library.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
endif()
