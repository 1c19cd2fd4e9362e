# Fails when a source of the tree includes a file by a relative path that climbs out of its
# folder ("../colour/names.h") or by an absolute one: such an include reaches past the header
# targets that say what each target may include (morv_headers, doc/layout.md).
#   cmake -DROOT=dir -P includes.cmake
file(GLOB folders RELATIVE ${ROOT} ${ROOT}/*)
set(sources)
foreach(folder IN LISTS folders)
  # Build folders and hidden ones (.git) hold no source of the tree's own.
  if(NOT IS_DIRECTORY ${ROOT}/${folder} OR folder MATCHES "^(build|\\.)")
    continue()
  endif()
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h
       ${ROOT}/${folder}/*.inl ${ROOT}/${folder}/*.inc)
  list(APPEND sources ${found})
endforeach()
set(faults)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*[\"<](\\.\\./|/|[A-Za-z]:)")
      file(RELATIVE_PATH path ${ROOT} ${source})
      list(APPEND faults "${path}: ${line}")
    endif()
  endforeach()
endforeach()
list(LENGTH sources count)
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "includes that reach past the header targets:\n  ${faults}")
endif()
message("${count} sources, every include by a path inside its folder or from the top of the tree")
