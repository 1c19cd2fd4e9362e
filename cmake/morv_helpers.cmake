# Build helpers shared by every folder: one warning list, one way to add a test or a fuzzer.

set(MORV_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

# Every target of the project's own also sees its internal headers (routines/text.h, colour/store.h),
# included from the top of the tree; the public ones come from include/ through the libraries.
function(morv_target_defaults target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set(flags ${MORV_WARNINGS})
  if(MORV_WERROR)
    list(APPEND flags -Werror)
  endif()
  # The C-only flags would warn in C translation units; keep the C++ ones to C++.
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${flags}>"
    "$<$<COMPILE_LANGUAGE:C>:-Wall;-Wextra;-Wpedantic;$<$<BOOL:${MORV_WERROR}>:-Werror>>")
endfunction()

# morv_install(targets...): installs libraries and programs (archives to CMAKE_INSTALL_LIBDIR,
# programs to CMAKE_INSTALL_BINDIR) into the one export set, morv-targets, that the CMake package
# is made from (cmake/morv_package.cmake); each becomes morv::<its EXPORT_NAME> there.
function(morv_install)
  if(NOT MORV_INSTALL)
    return()
  endif()
  install(TARGETS ${ARGN} EXPORT morv-targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()

# morv_add_test(NAME SOURCES... [LIBS libs...])
# A GoogleTest binary with the main of tests/main.cpp (morv_test_main), which restores the
# library's load state before each test. CTest runs it twice over: one entry per test case, each
# in a process of its own (a failure names its case), and NAME_whole, the whole program in one
# process, shuffled and repeated, so that no test comes to depend on what another leaves behind.
function(morv_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  morv_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} morv_test_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
  add_test(NAME ${name}_whole COMMAND ${name} --gtest_shuffle --gtest_repeat=3 --gtest_brief=1)
endfunction()

# morv_add_fuzzer(NAME SOURCES... [LIBS libs...]): a fuzz target, the LLVMFuzzerTestOneInput in
# SOURCES, with its seed corpus in fuzz/corpus/NAME, its dictionary in fuzz/NAME.dict and the
# inputs of its past findings in fuzz/regressions/NAME.
# With MORV_FUZZ: fuzz_NAME, the target under libFuzzer (clang only).
# With MORV_TESTS: replay_NAME, the target under fuzz/replay_main.cpp (any compiler), and the
# CTest entry fuzz_replay_NAME, which runs the seed corpus and the regressions through it.
function(morv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/fuzz)
  if(MORV_FUZZ)
    add_executable(fuzz_${name} ${ARG_UNPARSED_ARGUMENTS})
    morv_target_defaults(fuzz_${name})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS} morv::morv)
  endif()
  if(MORV_TESTS)
    add_executable(replay_${name} ${dir}/replay_main.cpp ${ARG_UNPARSED_ARGUMENTS})
    morv_target_defaults(replay_${name})
    target_link_libraries(replay_${name} PRIVATE ${ARG_LIBS} morv::morv)
    add_test(NAME fuzz_replay_${name}
             COMMAND replay_${name} ${dir}/corpus/${name} ${dir}/regressions/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
