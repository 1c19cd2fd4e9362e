# Configures, builds and runs a consumer project:
#   cmake -DSOURCE=dir -DBINARY=dir -P run_consumer.cmake [configure options...]
# The build folder is kept between runs, so that a second run only rebuilds what changed.
set(options)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(found_script)
    list(APPEND options "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} MATCHES "run_consumer\\.cmake$")
    set(found_script TRUE)
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}): ${ARGN}")
  endif()
endfunction()

run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} ${options})
run("building the consumer" ${CMAKE_COMMAND} --build ${BINARY} --parallel 2)
run("the C++ consumer" ${BINARY}/consumer)
run("the C host" ${BINARY}/own_host)
run("the README's runtime example" ${BINARY}/readme_runtime)
if(EXISTS ${BINARY}/readme_view)
  run("the README's view example" ${BINARY}/readme_view)
endif()
