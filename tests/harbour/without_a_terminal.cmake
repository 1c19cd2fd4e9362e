# Runs PROGRAM with its input and output away from any terminal (the null device), so that a
# program that would wait for a key there must end by itself:
#   cmake -DPROGRAM=file -P without_a_terminal.cmake
if(CMAKE_HOST_WIN32)
  set(null NUL)
else()
  set(null /dev/null)
endif()
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${null} OUTPUT_FILE ${null} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status})")
endif()
