# What "cmake --install" puts beside the program, and the packages CPack makes
# from it: a .deb on Linux (cpack -G DEB), a .zip on Windows (cpack -G ZIP).
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR ${TAVREL_AUTHORS})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "erase Port 0 of an HP49 calculator over its serial cable")
set(CPACK_PACKAGE_CONTACT ${TAVREL_CONTACT})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# Debian wants no symbol tables in a shipped program.
set(CPACK_STRIP_FILES ON)

# The same sources give the same package, whoever builds it and whenever:
# folders made by the install and the archive's members get fixed modes
# rather than the builder's umask, and every time stamp in the package is
# the release day unless the builder sets SOURCE_DATE_EPOCH (CPack reads it
# when it writes the archives; cpack-project-config.cmake.in sets it).
set(tavrel_directory_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                 WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${tavrel_directory_permissions})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${tavrel_directory_permissions})
execute_process(COMMAND date --utc --date=${TAVREL_RELEASE_DATE} +%s
                OUTPUT_VARIABLE TAVREL_RELEASE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack-project-config.cmake.in
               ${PROJECT_BINARY_DIR}/cpack-project-config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-project-config.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-post-build.cmake)

if(WIN32)
  # A zip for each Windows program, to run from anywhere
  # (tavrel-1.0.0-win64.zip and tavrel-1.0.0-win32.zip, one folder inside),
  # and one installer for both, made in the 32-bit tree (below). Both carry
  # a README written for Windows owners and the licence, as plain text with
  # the line ends Notepad wants.
  set(TAVREL_WINDOWS_DOCS ${PROJECT_BINARY_DIR}/packaging)
  configure_file(packaging/windows/README.txt.in ${TAVREL_WINDOWS_DOCS}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${TAVREL_WINDOWS_DOCS}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${TAVREL_WINDOWS_DOCS}/README.txt ${TAVREL_WINDOWS_DOCS}/LICENSE.txt DESTINATION .)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME tavrel-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME tavrel-${PROJECT_VERSION}-win32)
  endif()
  set(CPACK_GENERATOR ZIP)

  # The installer (tavrel-1.0.0-setup.exe, made from
  # packaging/windows/NSIS.template.in) is a 32-bit program, which every
  # Windows runs: it installs the 64-bit program on 64-bit Windows and this
  # tree's 32-bit one on 32-bit Windows. The 32-bit tree makes it once it is
  # given the 64-bit tree's program, which cpack strips as it strips this
  # tree's (cpack-project-config.cmake.in).
  set(TAVREL_WIN64_PROGRAM "" CACHE FILEPATH
      "The 64-bit tree's tavrel.exe, for the installer the 32-bit tree makes (none without it)")
  if(TAVREL_WIN64_PROGRAM AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    find_program(TAVREL_WIN64_STRIP x86_64-w64-mingw32-strip REQUIRED)
    set(CPACK_NSIS_TAVREL_WIN64_BUILT ${TAVREL_WIN64_PROGRAM})
    set(CPACK_NSIS_TAVREL_WIN64_STRIP ${TAVREL_WIN64_STRIP})
    set(CPACK_NSIS_TAVREL_WIN64_PROGRAM ${TAVREL_WINDOWS_DOCS}/win64/tavrel.exe)
    list(APPEND CPACK_GENERATOR NSIS)
  endif()

  # For every user of the machine, in "Program Files\Tavrel" whatever the
  # version, so that an upgrade lands where the earlier version was.
  set(CPACK_NSIS_DISPLAY_NAME Tavrel)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Tavrel)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tavrel)
  set(CPACK_RESOURCE_FILE_LICENSE ${TAVREL_WINDOWS_DOCS}/LICENSE.txt)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/tavrel.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/tavrel.ico)
  set(CPACK_NSIS_TAVREL_COPYRIGHT ${TAVREL_COPYRIGHT})
  # CPack takes NSIS.template.in from here rather than its own.
  list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
else()
  set(TAVREL_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/packaging)

  # The man page, configured with the version and gzipped reproducibly
  # (-n: no name or time stamp in the header), as Debian wants.
  configure_file(docs/tavrel.1.in ${TAVREL_DOC_BUILD_DIR}/tavrel.1 @ONLY)
  add_custom_command(OUTPUT ${TAVREL_DOC_BUILD_DIR}/tavrel.1.gz
                     COMMAND sh -c "gzip -9n -c tavrel.1 > tavrel.1.gz"
                     DEPENDS ${TAVREL_DOC_BUILD_DIR}/tavrel.1
                     WORKING_DIRECTORY ${TAVREL_DOC_BUILD_DIR}
                     VERBATIM)

  # Debian's changelog, dated the release day in the form it wants.
  execute_process(COMMAND date --utc --rfc-email --date=${TAVREL_RELEASE_DATE}
                  OUTPUT_VARIABLE TAVREL_RELEASE_DATE_RFC2822
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
  configure_file(packaging/debian/changelog.in ${TAVREL_DOC_BUILD_DIR}/changelog @ONLY)
  add_custom_command(OUTPUT ${TAVREL_DOC_BUILD_DIR}/changelog.gz
                     COMMAND sh -c "gzip -9n -c changelog > changelog.gz"
                     DEPENDS ${TAVREL_DOC_BUILD_DIR}/changelog
                     WORKING_DIRECTORY ${TAVREL_DOC_BUILD_DIR}
                     VERBATIM)
  # The owner's README, compressed as Debian compresses every document of
  # more than a few kilobytes; the developer's guide stays in the source.
  add_custom_command(OUTPUT ${TAVREL_DOC_BUILD_DIR}/README.md.gz
                     COMMAND sh -c "gzip -9n -c \"$1\" > README.md.gz" sh ${PROJECT_SOURCE_DIR}/README.md
                     DEPENDS ${PROJECT_SOURCE_DIR}/README.md
                     WORKING_DIRECTORY ${TAVREL_DOC_BUILD_DIR}
                     VERBATIM)
  add_custom_target(tavrel_docs ALL DEPENDS ${TAVREL_DOC_BUILD_DIR}/tavrel.1.gz
                                            ${TAVREL_DOC_BUILD_DIR}/changelog.gz
                                            ${TAVREL_DOC_BUILD_DIR}/README.md.gz)

  # A packaged program is stripped; it loses the compilers' notes in .comment
  # too, which nothing reads (Debian's own builds drop them likewise).
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavrel\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

  install(FILES ${TAVREL_DOC_BUILD_DIR}/tavrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${TAVREL_DOC_BUILD_DIR}/README.md.gz packaging/debian/copyright ${TAVREL_DOC_BUILD_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Where Debian keeps its serial-line tools (minicom, picocom, setserial).
  set(CPACK_DEBIAN_PACKAGE_SECTION comm)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Found by dpkg-shlibdeps; cpack-project-config.cmake.in runs it, so that
  # FLTK may come under either of its names.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A cross build packages for the processor it builds for, not this machine's.
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  endif()
  # The window is laid out by the pixel in Liberation Sans.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
  # CPack puts the summary above this as the synopsis line.
  set(CPACK_PACKAGE_DESCRIPTION "Tavrel erases User Bank 0, Port 0, of an HP49 calculator that is in
Terminal mode, over its RS-232 serial cable. It is meant for the one case
where a new ROM has left the calculator unreachable in any other way.
.
The window has one button per serial port: com1, com2 and com3. Each can be
pointed at any serial device, a USB adapter say, through the environment
variables TAVREL_COM1 to TAVREL_COM3.
.
The same erase runs from a terminal, with no display: tavrel --erase com1,
or a device such as /dev/ttyUSB0; tavrel --list-ports names the ports present.
.
Its texts come in English, French, German and Spanish, chosen by the locale.")
endif()

include(CPack)
