# The C-only consumer (c_only/), against an installed tree:
#   cmake -DSOURCE=dir -DBINARY=dir -DSETTINGS=file -DSHARED=dir -DSTATIC=ON|OFF -P c_only.cmake \
#         -- [options...]
# Against shared libraries it builds and runs the model host; against static ones configure must
# fail, saying that C++ is to be enabled.
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
morv_script_arguments(extra)

file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} ${OPTIONS} ${extra}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(STATIC)
  string(REGEX REPLACE "[ \n]+" " " said "${err}")
  if(status EQUAL 0 OR NOT said MATCHES "add CXX to the project's languages")
    message(FATAL_ERROR "A C-only project found static morv without being told to enable C++ "
                        "(${status}):\n${out}\n${err}")
  endif()
  message("a C-only project is told to enable C++ for static morv:\n${err}")
  message("all checks passed")
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the C-only consumer failed (${status}):\n${out}\n${err}")
endif()
morv_run("building the C-only consumer" ${CMAKE_COMMAND} --build ${BINARY} --parallel 4)
morv_run_program("the C host, a C-only project" ${BINARY}/bin/own_host${SUFFIX})
