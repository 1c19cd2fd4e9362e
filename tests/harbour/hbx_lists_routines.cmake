# Fails unless HBX (bindings/harbour/morv.hbx) declares exactly the routines of DEF
# (include/morv/routines.def), one DYNAMIC line each, in the order hbmk2 writes them. It needs
# no Harbour, so that a routine added to routines.def alone is caught everywhere.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/morv_routines_def.cmake)
morv_routine_names(routines ${DEF})
list(SORT routines)
file(STRINGS ${HBX} lines REGEX "^DYNAMIC ")
set(declared)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DYNAMIC +" "" name "${line}")
  list(APPEND declared ${name})
endforeach()
if(NOT routines STREQUAL declared)
  set(missing ${routines})
  list(REMOVE_ITEM missing ${declared})
  set(extra ${declared})
  list(REMOVE_ITEM extra ${routines})
  message(FATAL_ERROR "${HBX} does not declare the routines of ${DEF} in order "
                      "(missing: ${missing}; not routines: ${extra}). Where Harbour is, "
                      "hbmk2 morv.hbp -hbx=morv.hbx in bindings/harbour writes it anew.")
endif()
list(LENGTH routines count)
message("${HBX} declares the ${count} routines of routines.def")
