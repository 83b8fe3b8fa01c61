# The Windows build's catalogue table, made from a Polish catalogue written
# here and compiled as the Windows program compiles it: three forms carried
# in order, and a Plural-Forms gettext would not take, or none at all, stops
# the build with the catalogue's name and what is wrong.
#   cmake -D COMPILER=c++ -D SOURCE_DIR=<tree> -D WORK_DIR=<scratch> -P table-build-test.cmake

set(entry [=[
msgid "%s second left"
msgid_plural "%s seconds left"
msgstr[0] "%s sekunda"
msgstr[1] "%s sekundy"
msgstr[2] "%s sekund"
]=])

# catalogue(HEADER_LINE): po/pl.po under WORK_DIR, with that line in its header.
function(catalogue header_line)
  file(MAKE_DIRECTORY ${WORK_DIR}/po ${WORK_DIR}/generated/tavrel)
  file(WRITE ${WORK_DIR}/po/pl.po "msgid \"\"\nmsgstr \"\"\n\"Language: pl\\n\"\n${header_line}\n\n${entry}")
endfunction()

# build(RESULT OUTPUT): the table made and compiled; RESULT is 0 when both went.
function(build result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -D OUTPUT=${WORK_DIR}/generated/tavrel/catalogues.h -D PO_DIR=${WORK_DIR}/po
                          -D LANGUAGES=pl=0x15 -P ${SOURCE_DIR}/cmake/po-to-table.cmake
                  RESULT_VARIABLE made OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(made EQUAL 0)
    file(WRITE ${WORK_DIR}/table.cpp "#include \"tavrel/catalogues.h\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++17 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
                            -I${SOURCE_DIR} -I${WORK_DIR}/generated ${WORK_DIR}/table.cpp
                    RESULT_VARIABLE made OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  set(${result} ${made} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

# refused(HEADER_LINE WHY...): the build fails, naming po/pl.po and each WHY.
function(refused header_line)
  catalogue("${header_line}")
  build(made out)
  if(made EQUAL 0)
    message(FATAL_ERROR "built with ${header_line}")
  endif()
  foreach(why IN ITEMS "po/pl.po" ${ARGN})
    string(FIND "${out}" "${why}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the failed build with ${header_line} does not say \"${why}\":\n${out}")
    endif()
  endforeach()
endfunction()

catalogue([["Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"]])
build(made out)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "a Polish catalogue did not build:\n${out}")
endif()
file(READ ${WORK_DIR}/generated/tavrel/catalogues.h table)
foreach(wanted IN ITEMS [[const char* forms[3];]] [[{"%s second left", {"%s sekunda", "%s sekundy", "%s sekund"}}]]
                        [[{0x15, PluralForms::Read("po/pl.po", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"), kplMessages, 1}]])
  string(FIND "${table}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the table lacks ${wanted}:\n${table}")
  endif()
endforeach()

refused([["Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20 ? 1 : 2);\n"]]
        [[Refuse(((const char*)"a \')\' is missing"))]])
refused([["Plural-Forms: nplurals=2; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"]]
        "the rule picks a form past nplurals")
refused([["Plural-Forms: nplurals=3; plural=n = 1;\n"]] "the rule ends before this")
refused([["Content-Transfer-Encoding: 8bit\n"]] "has no Plural-Forms line")
