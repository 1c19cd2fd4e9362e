# The Windows release: `cpack` (or `cmake --build . --target package`) makes
# morv-<version>-win64.zip (win32 for 32-bit x86) of the whole install tree: bin/morv.exe, the
# libraries, headers and CMake and pkg-config files, the Harbour library with its .hbc and .hbx
# under lib/harbour/morv, the reference under share/doc/morv and the licences. Unpacked anywhere,
# a Windows Harbour links it through lib/harbour/morv/morv.hbc, which finds the library from its
# own folder. Elsewhere the same archive of the install tree, named for the system.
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
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)  # one folder, morv-<version>-<system>, in the archive
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)  # every component in the one archive
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)  # the programs without their debugging information
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
endif()
include(CPack)

# The test: the archive made, unpacked in a fresh folder, a Harbour program built against it with
# the Windows Harbour's hbmk2 and run under wine, and the archive's morv.exe run there too.
if(WIN32 AND MORV_TESTS AND MORV_HARBOUR AND MORV_PROGRAM AND CMAKE_CROSSCOMPILING_EMULATOR)
  get_target_property(hbmk2 morv_harbour MORV_HBMK2_COMMAND)
  add_test(NAME windows_release
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DWORK=${PROJECT_BINARY_DIR}/release_test
            -DNAME=${MORV_RELEASE_NAME} "-DHBMK2=${hbmk2}"
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DSOURCE=${PROJECT_SOURCE_DIR}/tests/harbour/installed_app.prg
            -P ${CMAKE_CURRENT_LIST_DIR}/morv_release_test.cmake)
  set_tests_properties(windows_release PROPERTIES TIMEOUT 600 RUN_SERIAL ON)
elseif(WIN32 AND MORV_TESTS)
  morv_skipped_test(windows_release_skipped
    "the Windows release needs the Windows Harbour (MORV_HARBOUR), morv.exe and wine: skipped")
endif()
