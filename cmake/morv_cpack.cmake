# The Windows release: `make release-windows` (or `cpack` in a Windows build folder) makes
# morv-<version>-win64.zip (win32 for 32-bit x86) of the whole install tree, with no folder
# around it, so that it unpacks into C:\morv as C:\morv\bin\morv.exe: the libraries, headers and
# CMake and pkg-config files, the Harbour library with its .hbc and .hbx under lib/harbour/morv,
# the reference under share/doc/morv and the licences. A Windows Harbour links it through
# lib/harbour/morv/morv.hbc, which finds the library from its own folder. Elsewhere the same
# archive of the install tree, named for the system, in a folder of that name.
if(NOT MORV_INSTALL)
  return()
endif()

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(MORV_RELEASE_SYSTEM win64)
  else()
    set(MORV_RELEASE_SYSTEM win32)
  endif()
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" MORV_RELEASE_SYSTEM)
endif()
# The licence at the top of the Windows release's unpacked folder, where a user looks first. Not
# elsewhere: there the prefix is a shared tree such as /usr/local, and the licence is installed
# with the documentation (share/doc/morv).
if(WIN32 AND EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME morv)
set(CPACK_PACKAGE_VENDOR morv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(MORV_RELEASE_NAME morv-${PROJECT_VERSION}-${MORV_RELEASE_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${MORV_RELEASE_NAME})
# Unpacked on Windows into the folder the user names (C:\morv, or the zip's name that Explorer
# offers) it is the prefix itself; elsewhere one folder, morv-<version>-<system>, holds it.
if(WIN32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)  # every component in the one archive
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)  # the programs without their debugging information
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
endif()
include(CPack)

# A program linked with `hbmk2 -shared` loads Harbour's DLL, which MinGW may have linked with its
# runtime as DLLs (the 32-bit Harbour: libgcc_s_dw2-1.dll, which links libwinpthread-1.dll).
# Those that this MinGW has (those its compiler finds) are installed beside morv_harbour.dll, each
# with its Debian package's copyright file under share/doc/morv/mingw-runtime, so that the
# release holds every DLL such a program needs but Harbour's own.
if(WIN32 AND MORV_HARBOUR AND CMAKE_OBJDUMP)
  get_target_property(harbour_dll_dir morv_harbour MORV_SHARED_RUNTIME_DIR)
  set(queue)
  if(harbour_dll_dir)
    file(GLOB queue ${harbour_dll_dir}/harbour-*.dll)
  endif()
  set(runtime_dlls)
  while(queue)
    list(POP_FRONT queue dll)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${dll} OUTPUT_VARIABLE dump ERROR_QUIET)
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
    foreach(name IN LISTS names)
      string(REGEX REPLACE "^DLL Name: " "" name "${name}")
      execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=${name}
                      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${file}" AND EXISTS "${file}")
        file(REAL_PATH "${file}" file)
        if(NOT file IN_LIST runtime_dlls)
          list(APPEND runtime_dlls ${file})
          list(APPEND queue ${file})
        endif()
      endif()
    endforeach()
  endwhile()
  if(runtime_dlls)
    list(TRANSFORM runtime_dlls REPLACE "^.*/" "" OUTPUT_VARIABLE names)
    list(JOIN names ", " names)
    message(STATUS "The Windows release: MinGW's ${names} beside morv_harbour.dll, which Harbour's DLL links")
    install(FILES ${runtime_dlls} DESTINATION ${MORV_HARBOUR_INSTALL_DIR}/shared COMPONENT harbour)
    find_program(MORV_DPKG_QUERY dpkg-query)
    foreach(dll IN LISTS runtime_dlls)
      if(MORV_DPKG_QUERY)
        execute_process(COMMAND ${MORV_DPKG_QUERY} -S ${dll} OUTPUT_VARIABLE owner
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REGEX REPLACE ":.*$" "" package "${owner}")
        if(package AND EXISTS /usr/share/doc/${package}/copyright)
          install(FILES /usr/share/doc/${package}/copyright
                  DESTINATION ${CMAKE_INSTALL_DOCDIR}/mingw-runtime/${package} COMPONENT harbour)
        endif()
      endif()
    endforeach()
  endif()
endif()

# make release-windows checks each archive it made with this script, written for this build: it
# unpacks the archive, builds a Harbour program against it with the Windows Harbour's hbmk2,
# statically and with -shared, and runs both and the archive's morv.exe under wine.
if(WIN32 AND MORV_HARBOUR AND MORV_PROGRAM)
  get_target_property(hbmk2 morv_harbour MORV_HBMK2_COMMAND)
  get_target_property(harbour_dll_dir morv_harbour MORV_SHARED_RUNTIME_DIR)
  set(emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  set(source ${PROJECT_SOURCE_DIR}/tests/harbour/installed_app.prg)
  set(hbc_dir ${MORV_HARBOUR_INSTALL_DIR})
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/morv_release_check.cmake CONTENT [[
# Written by cmake/morv_cpack.cmake: checks DIR/@MORV_RELEASE_NAME@.zip, this build's Windows release.
#   cmake -DDIR=folder -P morv_release_check.cmake
set(ZIP "${DIR}/@MORV_RELEASE_NAME@.zip")
set(WORK [==[@PROJECT_BINARY_DIR@/release_check]==])
set(HBMK2 [==[@hbmk2@]==])
set(EMULATOR [==[@emulator@]==])
set(HARBOUR_DLLS [==[@harbour_dll_dir@]==])
set(HBC_DIR [==[@hbc_dir@]==])
set(SOURCE [==[@source@]==])
include([==[@CMAKE_CURRENT_LIST_DIR@/morv_release_test.cmake]==])
]] @ONLY)
endif()
