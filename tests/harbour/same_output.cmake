# One Harbour test program in three forms prints the same lines: linked with the static library
# (STATIC), with the dynamic one (SHARED, hbmk2 -shared) and loading it with hb_libLoad() (LOADED,
# given LIBRARY as its argument):
#   cmake -DSTATIC=program -DSHARED=program -DLOADED=program -DLIBRARY=path "-DEMULATOR=..."
#         "-DENVIRONMENT=NAME=folder|folder..." -P same_output.cmake
# The dynamic forms run with the environment variable NAME naming the folders (; between them for
# WINEPATH, : otherwise), where the system finds Harbour's shared runtime (and on Windows the
# library's DLL); the static one passes (no FAIL, every program's status 0).
if(ENVIRONMENT MATCHES "^WINEPATH=")
  string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
else()
  string(REPLACE "|" ":" ENVIRONMENT "${ENVIRONMENT}")
endif()
function(run out with_environment program)
  # The setting quoted in the command itself: in a list, WINEPATH's ; would split it.
  if(with_environment)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "${ENVIRONMENT}" ${EMULATOR} ${program} ${ARGN}
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  else()
    execute_process(COMMAND ${EMULATOR} ${program} ${ARGN}
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0 OR output MATCHES "(^|\n)FAIL" OR NOT output MATCHES "(^|\n)ok    ")
    message(FATAL_ERROR "${program} ${ARGN} failed (${status}):\n${output}\n${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run(static OFF ${STATIC})
run(shared ON ${SHARED})
run(loaded ON ${LOADED} ${LIBRARY})
foreach(form shared loaded)
  if(NOT ${form} STREQUAL static)
    message(FATAL_ERROR "the ${form} program printed otherwise than the static one:\n"
                        "${${form}}\n--- the static one:\n${static}")
  endif()
endforeach()
string(REGEX MATCHALL "(^|\n)ok    " checks "${static}")
list(LENGTH checks count)
message("ok    the three forms print the same ${count} checks")
