# What the consumer scripts share (morv_run_program after include(${SETTINGS})), with the
# project's script helpers: each script's own arguments come after "--".
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/morv_script_helpers.cmake)

# morv_run(WHAT COMMAND...): runs COMMAND, failing the script with WHAT when it fails.
function(morv_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}): ${ARGN}")
  endif()
endfunction()

# morv_run_program(WHAT PROGRAM [ARGUMENTS...]): runs a program built for the target, through
# its emulator, with the folder SHARED (where set) where the system looks for shared libraries:
# PATH on Windows (WINEPATH under wine), LD_LIBRARY_PATH elsewhere.
function(morv_run_program what program)
  set(environment)
  if(NOT SHARED)
  elseif(NOT SUFFIX STREQUAL ".exe")
    list(JOIN SHARED ":" path)
    set(environment "LD_LIBRARY_PATH=${path}")
  elseif(CMAKE_HOST_WIN32)
    list(JOIN SHARED ";" path)
    set(environment "PATH=${path};$ENV{PATH}")
  else()
    list(JOIN SHARED ";" path)
    set(environment "WINEPATH=${path}")
  endif()
  # Run here rather than through morv_run, whose list of arguments would split the path at its
  # semicolons; a quoted argument stays one.
  if(environment)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "${environment}" ${EMULATOR} ${program}
                    ${ARGN} RESULT_VARIABLE status)
  else()
    execute_process(COMMAND ${EMULATOR} ${program} ${ARGN} RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}): ${program} ${ARGN}")
  endif()
endfunction()
