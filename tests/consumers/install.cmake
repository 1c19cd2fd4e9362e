# Installs a build tree into an empty prefix:
#   cmake -DBUILD=dir -DPREFIX=dir -DCONFIG=name -P install.cmake
# or first configures and builds it, from SOURCE with the compilers and flags of SETTINGS
# (tests/consumers/CMakeLists.txt) and the configure options after the script:
#   cmake -DSOURCE=dir -DSETTINGS=file -DBUILD=dir -DPREFIX=dir -DCONFIG=name -P install.cmake \
#         [options...]
if(SOURCE)
  include(${SETTINGS})
  include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
  morv_arguments_after(extra install.cmake)
  morv_run("configuring ${SOURCE}" ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} ${OPTIONS} ${extra})
  morv_run("building ${SOURCE}" ${CMAKE_COMMAND} --build ${BUILD} --parallel 4)
endif()
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --config ${CONFIG}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed (${status})")
endif()
