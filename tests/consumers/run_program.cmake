# What the consumer scripts share, after include(${SETTINGS}).

# morv_run(WHAT COMMAND...): runs COMMAND, failing the script with WHAT when it fails.
function(morv_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}): ${ARGN}")
  endif()
endfunction()

# morv_run_program(WHAT PROGRAM): runs a program built for the target, through its emulator,
# with the folder SHARED (where set) where the system looks for shared libraries: PATH on
# Windows (WINEPATH under wine), LD_LIBRARY_PATH elsewhere.
function(morv_run_program what program)
  set(environment)
  if(NOT SHARED)
  elseif(NOT SUFFIX STREQUAL ".exe")
    set(environment ${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${SHARED}")
  else()
    if(CMAKE_HOST_WIN32)
      set(environment ${CMAKE_COMMAND} -E env "PATH=${SHARED}\;$ENV{PATH}")
    else()
      set(environment ${CMAKE_COMMAND} -E env "WINEPATH=${SHARED}")
    endif()
  endif()
  morv_run("${what}" ${environment} ${EMULATOR} ${program})
endfunction()
