# Fails when a library defines a global C symbol without the morv_ prefix, which could collide
# with a program's own (C++ symbols are mangled with their namespace; weak ones are the
# compiler's):   cmake -DNM=nm -DSYSTEM=name -DPOINTER_SIZE=n -P symbols.cmake -- LIBRARY...
# SYSTEM and POINTER_SIZE are the target's (CMAKE_SYSTEM_NAME, CMAKE_SIZEOF_VOID_P).
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
morv_script_arguments(libraries)

set(stray)
foreach(library ${libraries})
  morv_nm_symbols(symbols ${NM} ${library})
  foreach(symbol IN LISTS symbols)
    # Weak symbols (V, W) are the compiler's.
    if(NOT symbol MATCHES "^[A-UX-Z] (.*)$")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    # 32-bit Windows prefixes every C name with an underscore.
    if(SYSTEM STREQUAL "Windows" AND POINTER_SIZE EQUAL 4 AND name MATCHES "^_(.*)")
      set(name "${CMAKE_MATCH_1}")
    endif()
    # MinGW emulates thread-locals: __emutls_v.NAME and __emutls_t.NAME (its first value) stand
    # for NAME, and are checked as NAME.
    if(name MATCHES "^__emutls_[tv]\\.(.*)")
      set(name "${CMAKE_MATCH_1}")
    endif()
    # The compiler's own: MinGW's .refptr.NAME, a link-once pointer to NAME, which is defined
    # elsewhere (or checked where it is defined); i386's __x86.get_pc_thunk.REG, hidden helpers.
    if(name MATCHES "^(\\.refptr\\.|__x86\\.get_pc_thunk\\.)")
      continue()
    endif()
    if(NOT name MATCHES "^(morv_|_Z)")
      list(APPEND stray "${library}: ${name}")
    endif()
  endforeach()
endforeach()
if(stray)
  list(JOIN stray "\n  " stray)
  message(FATAL_ERROR "global C symbols without the morv_ prefix:\n  ${stray}")
endif()
