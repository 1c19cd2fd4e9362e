# Build helpers shared by every folder: one warning list, one way to add a test or a fuzzer.

# The warning flags of each compiler, so that MORV_WERROR means the same everywhere: MSVC and
# clang-cl take MSVC's (/W4, /WX), and /utf-8 since the sources hold UTF-8 literals; GCC and
# clang take the list below.
if(MSVC)
  set(MORV_WARNINGS /W4 /utf-8)
  set(MORV_C_WARNINGS /W4 /utf-8)
  set(MORV_WERROR_FLAG /WX)
else()
  set(MORV_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  set(MORV_C_WARNINGS -Wall -Wextra -Wpedantic)
  set(MORV_WERROR_FLAG -Werror)
  # GCC on 32-bit ARM notes every std::pair and the like passed by value, whose passing changed
  # in GCC 7.1; the whole project and its users build with one compiler, so none of it applies.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(arm|ARM)")
    list(APPEND MORV_WARNINGS -Wno-psabi)
  endif()
endif()

# The project's headers are included by their paths from the top of the tree ("core/text.h",
# "settings/store.h"), but the top is on no target's include path: a target reaches the headers
# of a folder other than the public include/ only through a header target that it links
# (morv_headers, the top level's list), which names what it gives. So a file outside a target
# includes that target's internals only where its own target says so.
#
# morv_headers(NAME [FOLDERS folders...] [FILES files...]): NAME, an INTERFACE target through
# which the targets that link it include the headers of FOLDERS (each .h, .inl and .inc under
# them) and FILES, paths from the top of the tree, and no other. Each is reached through a file of
# the same path under the build tree's headers/NAME, which includes it; a header added to one of
# FOLDERS is found at the next build. An installed library links NAME as $<BUILD_INTERFACE:NAME>.
function(morv_headers name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES" ${ARGN})
  set(files ${ARG_FILES})
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.inl
         ${PROJECT_SOURCE_DIR}/${folder}/*.inc)
    list(APPEND files ${found})
  endforeach()
  set(root ${PROJECT_BINARY_DIR}/headers/${name})
  # What an earlier configure gave that is gone from the tree goes from here too.
  file(GLOB_RECURSE given RELATIVE ${root} ${root}/*)
  foreach(file IN LISTS given)
    if(NOT file IN_LIST files)
      file(REMOVE ${root}/${file})
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${file})
      message(FATAL_ERROR "morv_headers(${name}): no ${file} in the tree")
    endif()
    file(CONFIGURE OUTPUT ${root}/${file} CONTENT "#include \"${PROJECT_SOURCE_DIR}/${file}\"\n" @ONLY)
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${root}>)
endfunction()

# The flags of every target of the project's own.
function(morv_target_defaults target)
  set(flags ${MORV_WARNINGS})
  set(c_flags ${MORV_C_WARNINGS})
  if(MORV_WERROR)
    list(APPEND flags ${MORV_WERROR_FLAG})
    list(APPEND c_flags ${MORV_WERROR_FLAG})
  endif()
  # The C-only flags would warn in C translation units; keep the C++ ones to C++.
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${flags}>" "$<$<COMPILE_LANGUAGE:C>:${c_flags}>")
  # MSVC's C runtime warns on fopen, strncpy and the like, in favour of its own _s forms.
  if(MSVC)
    target_compile_definitions(${target} PRIVATE _CRT_SECURE_NO_WARNINGS)
  endif()
endfunction()

# morv_fuzz_coverage(targets...): with MORV_FUZZ, the targets compiled for libFuzzer's coverage
# (-fsanitize=fuzzer-no-link), which guides the fuzz targets through their code.
function(morv_fuzz_coverage)
  if(MORV_FUZZ)
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endforeach()
  endif()
endfunction()

# morv_library_defaults(targets...): the libraries, and the object libraries they are made of,
# as shared libraries where BUILD_SHARED_LIBS makes them so: hidden visibility but for what
# <morv/export.h>'s MORV_API marks, MORV_BUILDING inside and MORV_SHARED for every user, and the
# version in the file's name (SOVERSION: before 1.0 each minor release may change the interface).
function(morv_library_defaults)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY" AND BUILD_SHARED_LIBS)
      target_compile_definitions(${target} PRIVATE MORV_BUILDING MORV_SHARED)
    elseif(type STREQUAL "SHARED_LIBRARY")
      target_compile_definitions(${target} PRIVATE MORV_BUILDING PUBLIC MORV_SHARED)
      set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
    else()
      continue()
    endif()
    set_target_properties(${target} PROPERTIES
      C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endforeach()
endfunction()

# morv_install(TARGETS targets... [COMPONENT name]): installs libraries (archives to
# CMAKE_INSTALL_LIBDIR, DLLs to CMAKE_INSTALL_BINDIR) into an export set of the CMake package
# (cmake/morv_package.cmake), each becoming morv::<its EXPORT_NAME> there: morv-targets, which
# find_package(morv) always loads, or with COMPONENT the component's own, morv-NAME-targets,
# loaded with the packages it needs only for find_package(morv COMPONENTS NAME); NAME is one of
# MORV_PACKAGE_COMPONENTS, which the top level's dependency block sets. Programs go to
# CMAKE_INSTALL_BINDIR outside the package, so that a distribution may package a program apart
# and find_package(morv) still finds every file that it names; a program finds the project's
# shared libraries from where it lies (a run path relative to itself), so that an installed tree
# runs where it is put; a shared library finds the others beside it.
function(morv_install)
  if(NOT MORV_INSTALL)
    return()
  endif()
  cmake_parse_arguments(ARG "" "COMPONENT" "TARGETS" ${ARGN})
  set(export morv-targets)
  if(ARG_COMPONENT)
    if(NOT ARG_COMPONENT IN_LIST MORV_PACKAGE_COMPONENTS)
      message(FATAL_ERROR "morv_install: ${ARG_COMPONENT} is not among the package's components "
                          "(MORV_PACKAGE_COMPONENTS: ${MORV_PACKAGE_COMPONENTS})")
    endif()
    set(export morv-${ARG_COMPONENT}-targets)
  endif()
  if(APPLE)
    set(origin @loader_path)
  else()
    set(origin $ORIGIN)
  endif()
  foreach(target ${ARG_TARGETS})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" AND NOT WIN32)
      # A shared library finds the project's others that it links (libmorv: libmorv_routines)
      # beside itself: a program's run path (DT_RUNPATH) serves the program's own needs alone.
      set_property(TARGET ${target} APPEND PROPERTY INSTALL_RPATH ${origin})
    endif()
    if(type STREQUAL "EXECUTABLE")
      file(RELATIVE_PATH libdir /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
      if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
        set(libdir_rpath ${CMAKE_INSTALL_LIBDIR})
      else()
        set(libdir_rpath ${origin}/${libdir})
      endif()
      set_property(TARGET ${target} APPEND PROPERTY INSTALL_RPATH ${libdir_rpath})
      install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    else()
      install(TARGETS ${target} EXPORT ${export}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    endif()
  endforeach()
endfunction()

# morv_skipped_test(NAME MESSAGE): a test that prints MESSAGE, which ends in "skipped", and
# reports itself skipped: what could not be tested here, and why.
function(morv_skipped_test name message)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "${message}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
endfunction()

# MORV_TEST_FLAGS: compile options for the test programs' own sources alone (tests/), after the
# build type's; not for the libraries, the reference code (testing/) or anything installed. The
# builds for other targets, the sanitized ones and make test DEBUG_INFO=no compile the tests
# with -O1, a third less compile time; the code under test is optimized as the build type says.
set(MORV_TEST_FLAGS "" CACHE STRING "Compile options for the tests' own sources (e.g. -O1)")
function(morv_test_flags target)
  if(MORV_TEST_FLAGS)
    target_compile_options(${target} PRIVATE ${MORV_TEST_FLAGS})
  endif()
endfunction()

# MORV_TESTS_ONCE: each test program runs once, whole (below). On by itself under an emulator and
# the sanitizers; the builds for other targets (make test-cross, test-windows) turn it on, as
# what they add to the native run is the target, not the order the cases run in.
if(CMAKE_CROSSCOMPILING_EMULATOR OR MORV_SANITIZE)
  set(MORV_TESTS_ONCE ON)
endif()
option(MORV_TESTS_ONCE "Run each test program once, whole, not each case apart and shuffled thrice" OFF)

# morv_add_test(NAME SOURCES... [LIBS libs...] [COST seconds])
# A GoogleTest binary with the main of tests/main.cpp (morv_test_main), which restores the
# library's load state before each test. Natively CTest runs it twice over: one entry per test
# case, each in a process of its own (a failure names its case), and NAME_whole, the whole
# program in one process, shuffled and repeated, so that no test comes to depend on what another
# leaves behind. With MORV_TESTS_ONCE (under an emulator such as wine or qemu-user, where
# starting a process is what costs, and under the sanitizers, which slow every case down and
# whose reports name the case they are in): only NAME_whole, shuffled, once: one process a
# program. COST, about how long NAME_whole takes, makes CTest start it among the first, so that
# a long program does not run alone at the end.
function(morv_add_test name)
  cmake_parse_arguments(ARG "" "COST" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  morv_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} morv_test_main)
  # GoogleTest's header, precompiled once for every test program (tests/CMakeLists.txt).
  target_precompile_headers(${name} REUSE_FROM morv_test_main)
  morv_test_flags(${name})
  if(MORV_TESTS_ONCE)
    add_test(NAME ${name}_whole COMMAND ${name} --gtest_shuffle --gtest_brief=1)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
    add_test(NAME ${name}_whole COMMAND ${name} --gtest_shuffle --gtest_repeat=3 --gtest_brief=1)
  endif()
  if(ARG_COST)
    set_tests_properties(${name}_whole PROPERTIES COST ${ARG_COST})
  endif()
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
    if(TARGET morv_fuzz_targets)
      add_dependencies(morv_fuzz_targets fuzz_${name})
    endif()
  endif()
  if(MORV_TESTS)
    # replay_main.cpp, the same for every target, compiled once.
    if(NOT TARGET morv_fuzz_replay_main)
      add_library(morv_fuzz_replay_main OBJECT ${dir}/replay_main.cpp)
      morv_target_defaults(morv_fuzz_replay_main)
    endif()
    add_executable(replay_${name} $<TARGET_OBJECTS:morv_fuzz_replay_main> ${ARG_UNPARSED_ARGUMENTS})
    morv_target_defaults(replay_${name})
    target_link_libraries(replay_${name} PRIVATE ${ARG_LIBS} morv::morv)
    add_test(NAME fuzz_replay_${name}
             COMMAND replay_${name} ${dir}/corpus/${name} ${dir}/regressions/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# morv_resolve_part(VAR WHAT FOUND MISSING): VAR, a part of the build that is ON, OFF or AUTO,
# made ON or OFF once its packages were looked for, FOUND naming the variable that says whether
# they were found: AUTO becomes what FOUND says, saying what is skipped for lack of MISSING; ON
# where they were not found is a configure error (asked for, it must be built).
function(morv_resolve_part var what found missing)
  if(${found})
    set(${var} ON PARENT_SCOPE)
  elseif(${var} STREQUAL "AUTO")
    message(STATUS "${what}: skipped, not found for this target: ${missing} (${var}=ON makes that an error)")
    set(${var} OFF PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${var} is ON, but not found for this target: ${missing}")
  endif()
endfunction()
