# What `cmake --install` puts beside the libraries and programs: the public headers, the routine
# reference, the CMake package (find_package(morv): morv::routines, morv::morv, morv::view) and
# the pkg-config files (morv, morv-routines, morv-view).
include(CMakePackageConfigHelpers)

set(MORV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/morv)
set(MORV_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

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

install(EXPORT morv-targets NAMESPACE morv:: FILE morv-targets.cmake DESTINATION ${MORV_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/morv-config.cmake.in
  ${PROJECT_BINARY_DIR}/morv-config.cmake INSTALL_DESTINATION ${MORV_CMAKE_DIR})
# Before 1.0 a minor release may change the interface; a patch release never does.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/morv-config-version.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/morv-config.cmake ${PROJECT_BINARY_DIR}/morv-config-version.cmake
  DESTINATION ${MORV_CMAKE_DIR})

# The pkg-config files find the prefix from where they lie, so that an installed tree may be
# moved (or installed with --prefix other than the configured one) and still serve.
function(morv_pkgconfig_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${MORV_PKGCONFIG_DIR}")
  set(MORV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up "/prefix/${MORV_PKGCONFIG_DIR}" "/prefix")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(MORV_PC_PREFIX "\${pcfiledir}/${up}")
endif()
morv_pkgconfig_path(MORV_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
morv_pkgconfig_path(MORV_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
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
