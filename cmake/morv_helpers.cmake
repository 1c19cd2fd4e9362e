# Build helpers shared by every folder: one warning list, one way to add a test or a fuzzer.

set(MORV_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

function(morv_target_defaults target)
  set(flags ${MORV_WARNINGS})
  if(MORV_WERROR)
    list(APPEND flags -Werror)
  endif()
  # The C-only flags would warn in C translation units; keep the C++ ones to C++.
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${flags}>"
    "$<$<COMPILE_LANGUAGE:C>:-Wall;-Wextra;-Wpedantic;$<$<BOOL:${MORV_WERROR}>:-Werror>>")
endfunction()

# morv_add_test(NAME SOURCES... [LIBS libs...] [ENVIRONMENT k=v...])
# A GoogleTest binary registered with CTest, one CTest entry per test case, each in a process of
# its own: tests that need the settings store as it is at load rely on that.
function(morv_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  morv_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# morv_add_fuzzer(NAME SOURCES...): a libFuzzer target with its seed corpus in fuzz/corpus/NAME.
function(morv_add_fuzzer name)
  add_executable(${name} ${ARGN})
  morv_target_defaults(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE morv::morv)
endfunction()
