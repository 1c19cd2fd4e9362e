# What `cmake --install` puts beside the libraries and programs: the public headers, the routine
# reference and the licence, the CMake package (find_package(morv): morv::routines, morv::morv;
# COMPONENTS view: morv::view) and the pkg-config files (morv, morv-routines, morv-view) in
# MORV_PKGCONFIG_DIR (morv_pkgconfig.cmake).
include(CMakePackageConfigHelpers)

# The licence that every part of the package is under, named in the package and the pkg-config
# files, and installed with the documentation.
set(MORV_LICENSE MIT)

set(MORV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/morv)

# The whole folder, so that every public header added to it is installed too; view.h only with
# the library that it declares.
set(view_header)
if(NOT MORV_VIEW)
  set(view_header PATTERN view.h EXCLUDE)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/morv DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        ${view_header})
# The routine reference, in share/doc/morv/en.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/en DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# One export set for the libraries that need no other package, and one for each component that
# does (morv_install(... COMPONENT name), one of MORV_PACKAGE_COMPONENTS); the config file loads
# a component's with the packages it needs, only where it is asked for.
install(EXPORT morv-targets NAMESPACE morv:: FILE morv-targets.cmake DESTINATION ${MORV_CMAKE_DIR})
foreach(component ${MORV_PACKAGE_COMPONENTS})
  install(EXPORT morv-${component}-targets NAMESPACE morv:: FILE morv-${component}-targets.cmake
          DESTINATION ${MORV_CMAKE_DIR})
endforeach()
# The packages a component's users find: those its static libraries link (a shared library
# carries its own). MORV_<COMPONENT>_PACKAGES comes from the top level's dependency block.
set(MORV_PACKAGE_DEPENDENCIES)
foreach(component ${MORV_PACKAGE_COMPONENTS})
  string(TOUPPER ${component} upper)
  if(NOT BUILD_SHARED_LIBS AND MORV_${upper}_PACKAGES)
    list(JOIN MORV_${upper}_PACKAGES " " packages)
    string(APPEND MORV_PACKAGE_DEPENDENCIES "set(_morv_${component}_packages ${packages})\n")
  endif()
endforeach()
# Whether the libraries are static: then a user links the C++ runtime, which CMake does only
# where the user's project has C++ enabled.
get_target_property(type morv_routines TYPE)
set(MORV_PACKAGE_STATIC OFF)
if(type STREQUAL "STATIC_LIBRARY")
  set(MORV_PACKAGE_STATIC ON)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/morv-config.cmake.in
  ${PROJECT_BINARY_DIR}/morv-config.cmake INSTALL_DESTINATION ${MORV_CMAKE_DIR})
# Before 1.0 a minor release may change the interface; a patch release never does.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/morv-config-version.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/morv-config.cmake ${PROJECT_BINARY_DIR}/morv-config-version.cmake
  DESTINATION ${MORV_CMAKE_DIR})

# The pkg-config files: their prefix and folders as morv_pkgconfig.cmake names them.
morv_pkgconfig_path(MORV_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
morv_pkgconfig_path(MORV_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
morv_pkgconfig_path(MORV_PC_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
# A shared library's users compile with MORV_SHARED (<morv/export.h>).
set(MORV_PC_NAMES morv morv-routines)
set(MORV_PC_TARGET_morv morv)
set(MORV_PC_TARGET_morv-routines morv_routines)
if(MORV_VIEW)
  list(APPEND MORV_PC_NAMES morv-view)
  set(MORV_PC_TARGET_morv-view morv_view)
endif()
set(MORV_PC_VIEW_REQUIRES)
if(MORV_VIEW_PICTURES)
  set(MORV_PC_VIEW_REQUIRES "zlib")
endif()
foreach(name ${MORV_PC_NAMES})
  set(MORV_PC_CFLAGS "")
  get_target_property(type ${MORV_PC_TARGET_${name}} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(MORV_PC_CFLAGS " -DMORV_SHARED")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${name}.pc DESTINATION ${MORV_PKGCONFIG_DIR})
endforeach()
