# morv_host_headers(TARGET FOUND PATH...): an imported target of header-only code that Debian installs
# once for every architecture, under the build machine's /usr/include (CLI11's CLI/, stb's
# headers), for a cross build whose own root (/usr/<triple>) has none. The headers are copied
# into the build tree, so that the target's include folder holds them alone and not the build
# machine's C library. Sets the variable FOUND in the caller's scope; PATH is relative to
# /usr/include and is a folder or a file.
function(morv_host_headers target found_variable)
  string(MAKE_C_IDENTIFIER "${target}" folder)
  set(root "${CMAKE_BINARY_DIR}/host-headers/${folder}")
  set(found TRUE)
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS "/usr/include/${path}")
      set(found FALSE)
    endif()
  endforeach()
  if(found AND NOT TARGET ${target})
    foreach(path IN LISTS ARGN)
      get_filename_component(parent "${root}/${path}" DIRECTORY)
      file(COPY "/usr/include/${path}" DESTINATION "${parent}")
    endforeach()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${root}")
  endif()
  set(${found_variable} ${found} PARENT_SCOPE)
endfunction()
