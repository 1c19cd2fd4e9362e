# Where the pkg-config files go and how they name the installed folders, for every .pc file of
# the project (morv_package.cmake's, and the xHarbour library's): the prefix found from where a
# file lies (${pcfiledir}), so that an installed tree may be moved (or installed with --prefix
# other than the configured one) and still serve; where the pkg-config folder is absolute, the
# configured prefix and the absolute folders as they are.
set(MORV_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${MORV_PKGCONFIG_DIR}")
  set(MORV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH pc_up "/prefix/${MORV_PKGCONFIG_DIR}" "/prefix")
  string(REGEX REPLACE "/$" "" pc_up "${pc_up}")
  set(MORV_PC_PREFIX "\${pcfiledir}/${pc_up}")
endif()

# morv_pkgconfig_path(OUT DIR): DIR (an install folder, relative to the prefix or absolute) as a
# .pc file names it: under ${prefix}, or as it is.
function(morv_pkgconfig_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
