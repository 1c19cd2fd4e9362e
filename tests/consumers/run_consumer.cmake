# Configures, builds and runs a consumer project:
#   cmake -DSOURCE=dir -DBINARY=dir -DSETTINGS=file [-DSHARED=dir] -P run_consumer.cmake -- [options...]
# with the compilers, flags and emulator of SETTINGS (tests/consumers/CMakeLists.txt) and the
# configure options after "--"; the projects put their programs in bin/. SHARED is where
# the programs find the installed shared libraries (a cross build's programs get no run path to
# the staging prefix, and Windows has none).
# The build folder is kept between runs, so that a second run only rebuilds what changed.
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
morv_script_arguments(extra)

morv_run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} ${OPTIONS} ${extra})
morv_run("building the consumer" ${CMAKE_COMMAND} --build ${BINARY} --parallel 4)
morv_run_program("the C++ consumer" ${BINARY}/bin/consumer${SUFFIX})
morv_run_program("the C host" ${BINARY}/bin/own_host${SUFFIX})
morv_run_program("the README's runtime example" ${BINARY}/bin/readme_runtime${SUFFIX})
if(EXISTS ${BINARY}/bin/readme_view${SUFFIX})
  morv_run_program("the README's view example" ${BINARY}/bin/readme_view${SUFFIX})
endif()
