# Fails when a source of the tree includes a file by a relative path that climbs out of its
# folder ("../colour/names.h") or by an absolute one: such an include reaches past the header
# targets that say what each target may include (morv_headers, doc/layout.md). And within the
# routine library, whose folders share one header target, when a file of one folder includes a
# header of another but core/, beyond the few that serve another subsystem (doc/layout.md).
#   cmake -DROOT=dir -DLIBRARY_FOLDERS=core|colour|... -P includes.cmake
# LIBRARY_FOLDERS: the routine library's folders (MORV_ROUTINE_FOLDERS).
cmake_minimum_required(VERSION 3.21)
string(REPLACE "|" ";" library_folders "${LIBRARY_FOLDERS}")
if(NOT "core" IN_LIST library_folders)
  message(FATAL_ERROR "LIBRARY_FOLDERS names the routine library's folders, core among them")
endif()
set(serve
  "colour/codec.cpp settings/store.h")  # ZCOLSTRING's decode writes the colour strings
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
  file(RELATIVE_PATH path ${ROOT} ${source})
  string(REGEX MATCH "^[^/]+" folder "${path}")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*[\"<](\\.\\./|/|[A-Za-z]:)")
      list(APPEND faults "${path}: ${line}")
    elseif(folder IN_LIST library_folders AND line MATCHES "include[ \t]*\"(([a-z]+)/[^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      set(other ${CMAKE_MATCH_2})
      if(other IN_LIST library_folders AND NOT other STREQUAL folder AND NOT other STREQUAL "core"
         AND NOT "${path} ${header}" IN_LIST serve)
        list(APPEND faults "${path}: ${line} (another subsystem's header)")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH sources count)
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "includes across the boundaries of doc/layout.md:\n  ${faults}")
endif()
message("${count} sources, every include inside its folder or from the top of the tree, and every "
        "subsystem of the routine library including core/ and itself")
