# What the project's scripts (cmake -P) share: the arguments they are given, and the symbols that
# nm lists.

# morv_script_arguments(OUT): the arguments after "--" on the script's command line, each as
# given:   cmake [-DNAME=value...] -P SCRIPT -- ARGS...
# (cmake reads no option after the script, but an argument after "--" is plainly the script's.)
function(morv_script_arguments out)
  set(arguments)
  set(found FALSE)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE ${last})
    if(found)
      list(APPEND arguments "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
      set(found TRUE)
    endif()
  endforeach()
  set(${out} "${arguments}" PARENT_SCOPE)
endfunction()

# morv_nm_symbols(OUT NM FILE [DEMANGLE]): the global symbols that FILE, an object or a library,
# defines, as NM lists them (GCC's, clang's and MinGW's nm alike): each element "TYPE NAME", TYPE
# nm's letter (T text, W weak, i indirect function, D data...); DEMANGLE: C++ names demangled.
function(morv_nm_symbols out nm file)
  cmake_parse_arguments(ARG "DEMANGLE" "" "" ${ARGN})
  set(options -g --defined-only)
  if(ARG_DEMANGLE)
    list(APPEND options -C)
  endif()
  execute_process(COMMAND ${nm} ${options} ${file} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${nm} could not read ${file} (${status})")
  endif()
  # "address type name"; an archive's member names and the blank lines between them go.
  string(REPLACE "\n" ";" lines "${listing}")
  set(symbols)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) (.+)$")
      list(APPEND symbols "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()
