# Makes po/tavrel.pot from the sources, the desktop entry and the metainfo,
# then brings each language's .po up to date with it (new texts come in
# untranslated, gone ones are kept as obsolete).
#   -D SOURCE_DIR=... -D WORK_DIR=... "-D SOURCES=..." "-D LANGUAGES=fr;de;es" -D VERSION=...
#   "-D COPYRIGHT=Copyright (c) 2026 ..." "-D AUTHOR=Name <address>" -D XGETTEXT=... -D MSGMERGE=... -D MSGCAT=...
set(pot ${SOURCE_DIR}/po/tavrel.pot)
set(code_pot ${WORK_DIR}/code.pot)
set(data_pot ${WORK_DIR}/data.pot)
execute_process(COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword= --keyword=Translate --keyword=ForTranslation
                        --keyword=TranslatePlural:1,2
                        --add-comments=TRANSLATORS: --package-name=tavrel --package-version=${VERSION}
                        --msgid-bugs-address=https://github.com/tavrel/tavrel/issues --sort-by-file
                        -o ${code_pot} ${SOURCES}
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --its=/usr/share/gettext/its/metainfo.its
                        -o ${data_pot} resources/io.github.tavrel.Tavrel.metainfo.xml.in
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${XGETTEXT} --join-existing --language=Desktop -o ${data_pot}
                        resources/io.github.tavrel.Tavrel.desktop
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
# The header is the sources' one, with the package's name and version.
execute_process(COMMAND ${MSGCAT} --use-first -o ${pot} ${code_pot} ${data_pot} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${code_pot} ${data_pot})
# Its opening comment says what it is and whose, in place of xgettext's
# placeholders (SOME DESCRIPTIVE TITLE, YEAR, FIRST AUTHOR). The header's
# own fields (Last-Translator, Language-Team, Plural-Forms...) stay as
# xgettext leaves them: msginit fills them in for each new language.
string(REGEX MATCH "[0-9][0-9][0-9][0-9]" first_year "${COPYRIGHT}")
file(READ ${pot} text)
set(placeholders "^# SOME DESCRIPTIVE TITLE\\.\n# Copyright \\(C\\) YEAR [^\n]*\n(# This file is distributed [^\n]*\n)# FIRST AUTHOR [^\n]*\n")
if(NOT text MATCHES "${placeholders}")
  message(FATAL_ERROR "${pot} does not open with xgettext's placeholders: its opening comment was not written")
endif()
string(REGEX REPLACE "${placeholders}"
       "# Tavrel's texts, to be translated: the template of each language's catalogue.\n# ${COPYRIGHT}\n\\1# ${AUTHOR}, ${first_year}.\n"
       text "${text}")
file(WRITE ${pot} "${text}")
foreach(language IN LISTS LANGUAGES)
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none ${SOURCE_DIR}/po/${language}.po ${pot}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
