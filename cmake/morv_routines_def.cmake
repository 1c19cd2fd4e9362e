# morv_routine_names(OUT DEF): the xBase names of the routines in DEF (include/morv/routines.def),
# in its order: the first field of each MORV_ROUTINE and MORV_SETTING row. The one reader of
# routines.def in CMake; it runs in a project and in script mode (cmake -P) alike.
function(morv_routine_names out def)
  file(STRINGS ${def} rows REGEX "^MORV_(ROUTINE|SETTING)\\(")
  set(names)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^MORV_(ROUTINE|SETTING)\\(([A-Z_0-9]+),.*" "\\2" name "${row}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
