# Installs the Harbour adapter from BUILD into WORK/prefix, moves the tree to WORK/moved, and
# builds and runs SOURCE in WORK/app against the moved tree's morv.hbc: the .hbc finds the
# library from its own folder, so a program links an installed tree wherever it lies. A Windows
# build names its program with SUFFIX (.exe) and runs it through EMULATOR (wine); hbmk2 gets
# paths relative to the program's folder, since for Windows it takes a leading / for an option.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component harbour
                COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE hbc ${WORK}/prefix/*/morv.hbc)
# The static library's, not the dynamic one's in shared/.
list(FILTER hbc EXCLUDE REGEX "/shared/morv\\.hbc$")
if(NOT hbc)
  message(FATAL_ERROR "no morv.hbc installed under ${WORK}/prefix")
endif()
file(RENAME ${WORK}/prefix ${WORK}/moved)
string(REPLACE "${WORK}/prefix" "${WORK}/moved" hbc "${hbc}")
file(MAKE_DIRECTORY ${WORK}/app)
file(RELATIVE_PATH source ${WORK}/app ${SOURCE})
file(RELATIVE_PATH hbc ${WORK}/app ${hbc})
execute_process(COMMAND ${HBMK2} ${source} ${hbc} -oapp -gtcgi WORKING_DIRECTORY ${WORK}/app
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${EMULATOR} ${WORK}/app/app${SUFFIX} WORKING_DIRECTORY ${WORK}/app
                OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
message("${output}")
if(NOT output MATCHES "^P11334Y -40 abcd       \\.T\\.")
  message(FATAL_ERROR "the program linked against the installed tree answered otherwise")
endif()
