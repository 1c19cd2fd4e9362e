# The installed Harbour library holds every form: installs the adapter from BUILD into
# WORK/prefix and builds and runs forms.prg (SOURCES) in WORK/app against the installed morv.hbc,
# with forms.ch from INCLUDE. A Windows build names its program with SUFFIX and runs it through
# EMULATOR.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component harbour
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE hbc ${WORK}/prefix/*/morv.hbc)
list(FILTER hbc EXCLUDE REGEX "/shared/morv\\.hbc$")
if(NOT hbc)
  message(FATAL_ERROR "no morv.hbc installed under ${WORK}/prefix")
endif()
file(MAKE_DIRECTORY ${WORK}/app/work)
set(paths)
foreach(path ${SOURCES} ${hbc})
  file(RELATIVE_PATH path ${WORK}/app ${path})
  list(APPEND paths ${path})
endforeach()
file(RELATIVE_PATH include ${WORK}/app ${INCLUDE})
execute_process(COMMAND ${HBMK2} ${paths} -i${include} -oforms -gtcgi -w3 -es2 -workdir=work
                WORKING_DIRECTORY ${WORK}/app OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${EMULATOR} ${WORK}/app/forms${SUFFIX} WORKING_DIRECTORY ${WORK}/app
                OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
message("${output}")
if(output MATCHES "(^|\n)FAIL")
  message(FATAL_ERROR "the installed library lacks a form")
endif()
