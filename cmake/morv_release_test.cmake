# Checks a Windows release archive as a user takes it (morv_cpack.cmake writes the settings of a
# build into morv_release_check.cmake, which includes this script): unpacks ZIP into the fresh
# folder WORK/morv, as into C:\morv, and checks that it is the prefix itself, with no folder
# around it; builds SOURCE in WORK/app with HBMK2 (the Windows Harbour's) against the archive's
# HBC_DIR/morv.hbc and runs it through EMULATOR (wine); builds it again with -shared against
# HBC_DIR/shared/morv.hbc and runs it with nothing on the DLL path but that folder and
# HARBOUR_DLLS, the folder of Harbour's own DLL; then runs the archive's bin/morv.exe: the
# showcase saved, shown and drawn.
if(NOT EXISTS "${ZIP}")
  message(FATAL_ERROR "no archive ${ZIP} to check")
endif()
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/morv)
file(MAKE_DIRECTORY ${root} ${WORK}/app)
file(SIZE ${ZIP} size)
get_filename_component(name ${ZIP} NAME)
message(STATUS "${name}: ${size} bytes")
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${root})
foreach(file bin/morv.exe LICENSE ${HBC_DIR}/morv.hbc ${HBC_DIR}/morv.hbx ${HBC_DIR}/libmorv_harbour.a
             ${HBC_DIR}/shared/morv.hbc ${HBC_DIR}/shared/morv_harbour.dll include/morv/routines.h
             share/doc/morv/en)
  if(NOT EXISTS ${root}/${file})
    file(GLOB top RELATIVE ${root} ${root}/*)
    message(FATAL_ERROR "the archive holds no ${file} (unpacked, its top holds: ${top})")
  endif()
endforeach()

# hbmk2 for Windows takes a leading / for an option: paths relative to the program's folder.
file(RELATIVE_PATH source ${WORK}/app ${SOURCE})
foreach(kind static shared)
  if(kind STREQUAL "static")
    set(hbc ${root}/${HBC_DIR}/morv.hbc)
    set(flags)
    set(environment "WINEPATH=")
  else()
    set(hbc ${root}/${HBC_DIR}/shared/morv.hbc)
    set(flags -shared)
    # Windows finds a program's DLLs on PATH, which wine takes from WINEPATH; ; separates them.
    set(environment "WINEPATH=${root}/${HBC_DIR}/shared;${HARBOUR_DLLS}")
  endif()
  file(RELATIVE_PATH hbc ${WORK}/app ${hbc})
  execute_process(COMMAND ${HBMK2} ${flags} ${source} ${hbc} -oapp_${kind} -gtcgi
                  WORKING_DIRECTORY ${WORK}/app COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "${environment}" ${EMULATOR}
                          ${WORK}/app/app_${kind}.exe
                  WORKING_DIRECTORY ${WORK}/app OUTPUT_VARIABLE output RESULT_VARIABLE status)
  message(STATUS "the program built against the archive (${kind}): ${output}")
  if(NOT status EQUAL 0 OR NOT output MATCHES "^P11334Y -40 abcd       \\.T\\.")
    message(FATAL_ERROR "the ${kind} program built against the unpacked archive answered "
                        "otherwise (exit status ${status})")
  endif()
endforeach()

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
message(STATUS "${name}: every check passed")
