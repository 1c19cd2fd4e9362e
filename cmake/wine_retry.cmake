# Runs a Windows program under wine and runs it again when wine crashed it after it had passed:
#   cmake -P wine_retry.cmake -- WINE PROGRAM ARGS...
# 32-bit programs under wine 8 die now and then (about 1 run in 200 under load) on their way
# out, after printing a complete pass ("[  PASSED  ]" of GoogleTest, a consumer's "all checks
# passed", a replay's "no finding"), with a segmentation fault of the wine process or an access
# violation; the same program passes on every rerun and never crashes as a 64-bit program. Such
# a run is retried, up to three runs in all, saying so; any other failure fails at once.
set(command)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(found_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(found_separator TRUE)
  endif()
endforeach()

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
  if("${stdout}${stderr}" MATCHES "(\\[  PASSED  \\]|all checks passed|no finding)"
     AND NOT "${stdout}${stderr}" MATCHES "\\[  FAILED  \\]")
    set(passed TRUE)
  endif()
  if(NOT (crashed AND passed) OR attempt EQUAL 3)
    break()
  endif()
  list(JOIN command " " shown)
  message("wine_retry: ${shown}: crashed (${status}) after passing, a fault of 32-bit wine; "
          "run ${attempt} of 3, running it again")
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
