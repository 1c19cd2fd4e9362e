# Runs a Windows program under wine and runs it again when wine, not the program, failed:
#   cmake -P wine_retry.cmake -- WINE PROGRAM ARGS...
# Two faults of wine 8 are known here, both under load and on the same programs that pass on
# every rerun: 32-bit programs die now and then (about 1 run in 200) on their way out, after
# printing a complete pass ("[  PASSED  ]" of GoogleTest, a consumer's "all checks passed", a
# replay's "no finding", a Harbour test's "ok" lines and no "FAIL"), with a segmentation fault of the wine process or an access violation;
# and now and then wine does not start a program at all ("Application could not be started",
# from wine's own launcher, before the program prints anything). Such a run is retried, up to
# three runs in all, saying so; any other failure fails at once.
include(${CMAKE_CURRENT_LIST_DIR}/morv_script_helpers.cmake)
morv_script_arguments(command)

string(RANDOM LENGTH 12 run)
set(out "${CMAKE_CURRENT_BINARY_DIR}/.wine_retry_${run}.out")
set(err "${CMAKE_CURRENT_BINARY_DIR}/.wine_retry_${run}.err")
foreach(attempt 1 2 3)
  execute_process(COMMAND ${command} OUTPUT_FILE ${out} ERROR_FILE ${err} RESULT_VARIABLE status)
  file(READ ${out} stdout)
  file(READ ${err} stderr)
  # An access violation (0xC0000005) as the exit code, or a signal's name in place of a number.
  set(crashed FALSE)
  if(status EQUAL 3221225477 OR NOT status MATCHES "^-?[0-9]+$")
    set(crashed TRUE)
  endif()
  set(passed FALSE)
  if("${stdout}${stderr}" MATCHES "(\\[  PASSED  \\]|all checks passed|no finding|(^|\n)ok    )"
     AND NOT "${stdout}${stderr}" MATCHES "(\\[  FAILED  \\]|(^|\n)FAIL)")
    set(passed TRUE)
  endif()
  # Wine's own launcher says so, on either stream, and the program printed nothing.
  set(not_started FALSE)
  string(STRIP "${stdout}${stderr}" printed)
  if(NOT status EQUAL 0 AND printed MATCHES "^Application could not be started[^\n]*\n[^\n]*failed[^\n]*$")
    set(not_started TRUE)
  endif()
  if(NOT ((crashed AND passed) OR not_started) OR attempt EQUAL 3)
    break()
  endif()
  list(JOIN command " " shown)
  if(not_started)
    set(why "wine did not start it")
  else()
    set(why "it crashed (${status}) after passing, a fault of 32-bit wine")
  endif()
  message("wine_retry: ${shown}: ${why}; run ${attempt} of 3, running it again")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${out})
file(REMOVE ${out} ${err})
if(NOT stderr STREQUAL "")
  string(REGEX REPLACE "\n$" "" stderr "${stderr}")
  message("${stderr}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wine_retry: ${command} failed (${status})")
endif()
