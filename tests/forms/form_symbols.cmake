# Every function that a form's unit (screen/kernels_FORM, strings/remove_FORM) defines for other
# units to link, weak or not, lies in that form's namespace: a copy compiled for a wide form
# outside it, such as a template's, could be the one the linker keeps for a baseline caller.
# Data (the forms' tables, shared constant tables) carries no instructions and may lie anywhere.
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
  execute_process(COMMAND ${NM} -C --defined-only -g ${object} OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # "address type name": T, W and i are functions (text, weak, indirect).
    if(line MATCHES "^[0-9a-fA-F]* *([TWi]) (.*)$")
      set(name "${CMAKE_MATCH_2}")
      # 32-bit x86's position-independent code has every unit emit the same thunk that reads
      # the return address (mov (%esp), reg; ret): no instruction of any form's own.
      if(name MATCHES "^__x86\\.get_pc_thunk\\.[a-z]+$")
        continue()
      endif()
      if(NOT name MATCHES "^morv::${subsystem}::${form}::")
        list(APPEND faults "${object}: ${CMAKE_MATCH_1} ${name}")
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
