# The lookup every owner-facing text goes through. It stands beneath both
# ui and erase_link (whose error explanations are translated too) and needs
# nothing of either, so the program's dependencies still only go down.
include(GNUInstallDirs)
add_library(translate STATIC ${CMAKE_CURRENT_LIST_DIR}/translate.cpp)
target_include_directories(translate PUBLIC ${PROJECT_SOURCE_DIR})
if(WIN32)
  # The catalogues are built into the program as a table.
  set(catalogue_table ${CMAKE_CURRENT_BINARY_DIR}/generated/tavrel/catalogues.h)
  set(catalogue_languages "fr=0x0c;de=0x07;es=0x0a")
  list(TRANSFORM TAVREL_LANGUAGES APPEND .po OUTPUT_VARIABLE catalogue_files)
  list(TRANSFORM catalogue_files PREPEND ${PROJECT_SOURCE_DIR}/po/)
  add_custom_command(OUTPUT ${catalogue_table}
                     COMMAND ${CMAKE_COMMAND} -D OUTPUT=${catalogue_table} -D PO_DIR=${PROJECT_SOURCE_DIR}/po
                             "-D LANGUAGES=${catalogue_languages}" -P ${PROJECT_SOURCE_DIR}/cmake/po-to-table.cmake
                     DEPENDS ${catalogue_files} ${PROJECT_SOURCE_DIR}/cmake/po-to-table.cmake
                     VERBATIM)
  target_sources(translate PRIVATE ${CMAKE_CURRENT_LIST_DIR}/translate_win32.cpp ${catalogue_table})
  target_include_directories(translate PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_link_libraries(translate PUBLIC kernel32)
else()
  # GNU gettext, in glibc; the catalogues go to share/locale (po/CMakeLists.txt).
  target_sources(translate PRIVATE ${CMAKE_CURRENT_LIST_DIR}/translate_gettext.cpp)
  target_compile_definitions(translate PRIVATE TAVREL_LOCALEDIR="${CMAKE_INSTALL_LOCALEDIR}")
endif()
