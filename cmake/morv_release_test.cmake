# Tests the Windows release (morv_cpack.cmake): makes the archive NAME.zip from BUILD, unpacks it
# in the fresh folder WORK/unpacked, builds SOURCE in WORK/app with HBMK2 (the Windows Harbour's)
# against the archive's lib/harbour/morv/morv.hbc and runs it through EMULATOR (wine); then runs
# the archive's bin/morv.exe: the showcase saved, shown and drawn.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unpacked ${WORK}/app)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config ${BUILD}/CPackConfig.cmake
                        -B ${WORK}/package
                COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
set(archive ${WORK}/package/${NAME}.zip)
if(NOT EXISTS ${archive})
  message(FATAL_ERROR "cpack made no ${archive}")
endif()
file(SIZE ${archive} size)
message(STATUS "${NAME}.zip: ${size} bytes")
file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${WORK}/unpacked)
set(root ${WORK}/unpacked/${NAME})
foreach(file bin/morv.exe lib/harbour/morv/morv.hbc lib/harbour/morv/morv.hbx
             lib/harbour/morv/libmorv_harbour.a include/morv/routines.h share/doc/morv/en)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the archive holds no ${file}")
  endif()
endforeach()

# hbmk2 for Windows takes a leading / for an option: paths relative to the program's folder.
file(RELATIVE_PATH source ${WORK}/app ${SOURCE})
file(RELATIVE_PATH hbc ${WORK}/app ${root}/lib/harbour/morv/morv.hbc)
execute_process(COMMAND ${HBMK2} ${source} ${hbc} -oapp -gtcgi WORKING_DIRECTORY ${WORK}/app
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${EMULATOR} ${WORK}/app/app.exe WORKING_DIRECTORY ${WORK}/app
                OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "the program built against the archive: ${output}")
if(NOT output MATCHES "^P11334Y -40 abcd       \\.T\\.")
  message(FATAL_ERROR "the program built against the unpacked archive answered otherwise")
endif()

# The archive's program, from its own folder.
execute_process(COMMAND ${EMULATOR} ${root}/bin/morv.exe demo --save showcase.bin
                WORKING_DIRECTORY ${WORK}/app COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${EMULATOR} ${root}/bin/morv.exe show showcase.bin
                WORKING_DIRECTORY ${WORK}/app OUTPUT_VARIABLE shown COMMAND_ERROR_IS_FATAL ANY)
if(NOT shown MATCHES "ZCCOMBOS: the colour chart")
  message(FATAL_ERROR "the archive's morv.exe showed otherwise:\n${shown}")
endif()
execute_process(COMMAND ${EMULATOR} ${root}/bin/morv.exe png showcase.bin -o showcase.png
                WORKING_DIRECTORY ${WORK}/app COMMAND_ERROR_IS_FATAL ANY)
file(READ ${WORK}/app/showcase.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the archive's morv.exe drew no PNG")
endif()
