# Installs a build tree into an empty prefix:
#   cmake -DBUILD=dir -DPREFIX=dir -DCONFIG=name -P install.cmake
# or first configures and builds it, from SOURCE with the compilers and flags of SETTINGS
# (tests/consumers/CMakeLists.txt) and the configure options after "--":
#   cmake -DSOURCE=dir -DSETTINGS=file -DBUILD=dir -DPREFIX=dir -DCONFIG=name -P install.cmake \
#         -- [options...]
if(SOURCE)
  include(${SETTINGS})
  include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
  morv_script_arguments(extra)
  morv_run("configuring ${SOURCE}" ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} ${OPTIONS} ${extra})
  morv_run("building ${SOURCE}" ${CMAKE_COMMAND} --build ${BUILD} --parallel 4)
endif()
file(REMOVE_RECURSE ${PREFIX})
# cmake --install writes the list of what it installed over BUILD's install_manifest.txt: the
# list of the user's own install from that build, which make uninstall reads. Kept as it was.
set(manifest ${BUILD}/install_manifest.txt)
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${manifest}.kept)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --config ${CONFIG}
  RESULT_VARIABLE status)
file(REMOVE ${manifest})
if(EXISTS ${manifest}.kept)
  file(RENAME ${manifest}.kept ${manifest})
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed (${status})")
endif()
