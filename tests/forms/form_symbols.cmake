# Every function that a form's unit (screen/kernels_FORM, strings/remove_FORM) defines for other
# units to link, weak or not, lies in that form's namespace, its subsystem's or the vector
# layer's (core/vectors.h): a copy compiled for a wide form outside it, such as a template's,
# could be the one the linker keeps for a baseline caller.
# Data (the forms' tables, shared constant tables) carries no instructions and may lie anywhere.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/morv_script_helpers.cmake)
string(REPLACE "|" ";" objects "${OBJECTS}")
set(units 0)
set(faults)
foreach(object IN LISTS objects)
  if(NOT object MATCHES "/(screen/kernels|strings/remove)_([a-z0-9]+)\\.cpp\\.(o|obj)$")
    continue()
  endif()
  set(form ${CMAKE_MATCH_2})
  string(REGEX MATCH "^[a-z]+" subsystem "${CMAKE_MATCH_1}")
  math(EXPR units "${units} + 1")
  morv_nm_symbols(symbols ${NM} ${object} DEMANGLE)
  foreach(symbol IN LISTS symbols)
    # T, W and i are functions (text, weak, indirect).
    if(symbol MATCHES "^([TWi]) (.*)$")
      set(type "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      # 32-bit x86's position-independent code has every unit emit the same thunk that reads
      # the return address (mov (%esp), reg; ret): no instruction of any form's own.
      if(name MATCHES "^__x86\\.get_pc_thunk\\.[a-z]+$")
        continue()
      endif()
      if(NOT name MATCHES "^morv::(${subsystem}|vectors)::${form}::")
        list(APPEND faults "${object}: ${type} ${name}")
      endif()
    endif()
  endforeach()
endforeach()
if(units LESS 6)
  message(FATAL_ERROR "found ${units} form units among the library's objects, expected 6")
endif()
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "functions outside their form's namespace:\n  ${faults}")
endif()
message("${units} form units, every function in its form's namespace")
