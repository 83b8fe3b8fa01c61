# The window icons' pixels committed beside their PNGs
# (resources/icons/<size>x<size>/tavrel.rgba), which the program is built
# from: each one held to what icon_pixels makes of its PNG now, so that a
# PNG exported again without its pixels fails here, not in an owner's window
# list.
#   cmake -D TOOL=icon_pixels "-D EMULATOR=..." -D ICONS=resources/icons -D WORK_DIR=<scratch> -P pixels-test.cmake
# EMULATOR runs TOOL in a cross build (qemu-aarch64-static -L /).
file(GLOB committed RELATIVE ${ICONS} ${ICONS}/*/tavrel.rgba)
if(NOT committed)
  message(FATAL_ERROR "no pixels committed in ${ICONS}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(stale "")
foreach(rgba IN LISTS committed)
  get_filename_component(folder ${rgba} DIRECTORY)
  string(REGEX MATCH "^([0-9]+)x([0-9]+)$" square "${folder}")
  if(NOT square OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "${ICONS}/${rgba} is in no <size>x<size> folder")
  endif()
  set(decoded ${WORK_DIR}/${CMAKE_MATCH_1}.rgba)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${ICONS}/${folder}/tavrel.png ${decoded} ${CMAKE_MATCH_1}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "icon_pixels could not decode ${ICONS}/${folder}/tavrel.png (${status})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${decoded} ${ICONS}/${rgba} RESULT_VARIABLE differ)
  if(differ EQUAL 0)
    message(STATUS "${rgba}: the pixels of its PNG")
  else()
    list(APPEND stale ${rgba})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "not the pixels of the PNG beside them: ${stale}; "
                      "make them again with: cmake --build <tree> --target tavrel-icon-pixels")
endif()
