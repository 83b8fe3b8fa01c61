# Run by cpack on the packages it has just made, before it copies them out.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/deb-member-modes.sh ${package}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
