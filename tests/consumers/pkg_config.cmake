# A consumer of an installed morv through pkg-config, built as a user builds it by hand:
#   cmake -DLIBDIR=prefix/lib -DPREFIX=prefix -DOUT=dir -DSETTINGS=file [-DXHARBOUR=names]
#         -P pkg_config.cmake
# with the compilers, flags and emulator of SETTINGS. Says "pkg-config is not installed" (the
# test is then skipped) where there is none.
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
# A shared library's users find it where it was installed (DLLs go to bin/ on Windows).
set(SHARED ${LIBDIR})
if(SUFFIX STREQUAL ".exe")
  set(SHARED ${PREFIX}/bin)
endif()
# MinGW's -static (which the toolchain file gives every program) finds no DLL's import library:
# a program linked against the DLLs by hand links MinGW's runtime as DLLs, found beside the
# compiler.
if(EXISTS ${LIBDIR}/libmorv.dll.a)
  string(REGEX REPLACE "(^| )-static( |$)" " " LDFLAGS "${LDFLAGS}")
  foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CXX} -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(dir "${path}" DIRECTORY)
    string(APPEND SHARED ";${dir}")
  endforeach()
endif()
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message("pkg-config is not installed: nothing to test")
  return()
endif()
set(ENV{PKG_CONFIG_PATH} ${LIBDIR}/pkgconfig)
# A cross build: only the installed tree's files and the target's, none of the machine's own.
if(CROSSCOMPILING)
  set(libdir ${LIBDIR}/pkgconfig ${TARGET_PKGCONFIG})
  if(NOT CMAKE_HOST_WIN32)
    string(REPLACE ";" ":" libdir "${libdir}")
  endif()
  set(ENV{PKG_CONFIG_LIBDIR} "${libdir}")
endif()
file(MAKE_DIRECTORY ${OUT})

function(pkg_config out)
  execute_process(COMMAND ${PKG_CONFIG} ${ARGN} OUTPUT_VARIABLE words RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PKG_CONFIG} ${ARGN} failed (${status})")
  endif()
  separate_arguments(words UNIX_COMMAND "${words}")
  set(${out} ${words} PARENT_SCOPE)
endfunction()
foreach(name CFLAGS CXXFLAGS LDFLAGS)
  separate_arguments(${name} UNIX_COMMAND "${${name}}")
endforeach()
set(here ${CMAKE_CURRENT_LIST_DIR})

# The xHarbour library's files (XHARBOUR, their names, where this install has it) name its
# folders as morv's own name theirs, under the libdir of morv-routines.pc (xharbour/morv), whether
# that is relative to the prefix or absolute: -I the folder of morv.ch and morv.hbx, -L (and the
# shared one's run path) that of its library; each folder as written, holding those files.
function(morv_check_folder what given expected file)
  if(NOT given STREQUAL expected)
    message(FATAL_ERROR "${what} is ${given}, not ${expected}")
  endif()
  if(NOT EXISTS ${given}/${file})
    message(FATAL_ERROR "${what}: ${given} holds no ${file}")
  endif()
endfunction()
if(XHARBOUR)
  execute_process(COMMAND ${PKG_CONFIG} --variable=libdir morv-routines OUTPUT_VARIABLE libdir
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(folder ${libdir}/xharbour/morv)
endif()
foreach(name IN LISTS XHARBOUR)
  pkg_config(words --cflags --libs ${name})
  set(library ${folder})
  set(file libmorv_xharbour.a)
  set(wanted I L)
  if(name MATCHES "shared$")
    set(library ${folder}/shared)
    set(file libmorv_xharbour.so)
    list(APPEND wanted rpath)
  endif()
  set(seen)
  foreach(word IN LISTS words)
    if(word MATCHES "^-I(.+)$")
      morv_check_folder("${name}'s -I" "${CMAKE_MATCH_1}" ${folder} morv.ch)
      morv_check_folder("${name}'s -I" "${CMAKE_MATCH_1}" ${folder} morv.hbx)
      list(APPEND seen I)
    elseif(word MATCHES "^-L(.+)$")
      morv_check_folder("${name}'s -L" "${CMAKE_MATCH_1}" ${library} ${file})
      list(APPEND seen L)
    elseif(word MATCHES "^-Wl,-rpath,(.+)$")
      morv_check_folder("${name}'s run path" "${CMAKE_MATCH_1}" ${library} ${file})
      list(APPEND seen rpath)
    endif()
  endforeach()
  list(SORT seen)
  list(SORT wanted)
  if(NOT seen STREQUAL wanted)
    message(FATAL_ERROR "${name} gives ${seen} of its folders, not ${wanted}")
  endif()
endforeach()

pkg_config(morv --cflags --libs morv)
morv_run("building the C++ consumer" ${CXX} -std=c++20 ${CXXFLAGS} -o ${OUT}/consumer${SUFFIX}
         ${here}/consumer.cpp ${morv} ${LDFLAGS})
# The routines are C++ behind a C interface: the host is compiled as C and linked by the C++
# compiler, which brings the C++ runtime that the library may need (a sanitized one does).
pkg_config(cflags --cflags morv-routines)
pkg_config(libs --libs morv-routines)
morv_run("compiling the C host" ${CC} ${CFLAGS} -c -o ${OUT}/own_host.o
         ${here}/../core/own_host_test.c ${cflags})
morv_run("linking the C host" ${CXX} ${CXXFLAGS} -o ${OUT}/own_host${SUFFIX} ${OUT}/own_host.o ${libs}
         ${LDFLAGS} -lm)

# The README's examples, as they stand there.
morv_run("building the README's runtime example" ${CXX} -std=c++20 ${CXXFLAGS}
         -o ${OUT}/readme_runtime${SUFFIX} ${README_EXAMPLES}/readme_runtime.cpp ${morv} ${LDFLAGS})
if(WITH_VIEW)
  pkg_config(view --cflags --libs morv-view)
  morv_run("building the README's view example" ${CXX} -std=c++20 ${CXXFLAGS}
           -o ${OUT}/readme_view${SUFFIX} ${README_EXAMPLES}/readme_view.cpp ${view} ${LDFLAGS})
endif()

morv_run_program("the C++ consumer" ${OUT}/consumer${SUFFIX})
morv_run_program("the C host" ${OUT}/own_host${SUFFIX})
morv_run_program("the README's runtime example" ${OUT}/readme_runtime${SUFFIX})
if(WITH_VIEW)
  morv_run_program("the README's view example" ${OUT}/readme_view${SUFFIX})
endif()

# The README's pkg-config lines, run as they are written there: the ```sh block that names
# pkg-config, on the programs it names (app.cpp and show.cpp, the README's runtime and view
# examples, and host.c, the model host), then the block that links and starts a program with
# the shared libraries, without LD_LIBRARY_PATH but where it says so. Natively only: they call
# the machine's cc and c++.
if(CROSSCOMPILING OR NOT README)
  return()
endif()
file(READ ${README} text)
string(REGEX MATCHALL "```sh\n[^`]*```" blocks "${text}")
set(recipe "")
set(shared_recipe "")
foreach(block IN LISTS blocks)
  if(recipe STREQUAL "" AND block MATCHES "pkg-config --cflags --libs morv\\) -o app")
    set(recipe "${block}")
  elseif(shared_recipe STREQUAL "" AND block MATCHES "-Wl,-rpath")
    set(shared_recipe "${block}")
  endif()
endforeach()
if(recipe STREQUAL "" OR shared_recipe STREQUAL "")
  message(FATAL_ERROR "README.md has no ```sh block with the pkg-config lines, or none with the "
                      "shared libraries' run path")
endif()
set(dir ${OUT}/readme)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(COPY_FILE ${README_EXAMPLES}/readme_runtime.cpp ${dir}/app.cpp)
if(WITH_VIEW)
  file(COPY_FILE ${README_EXAMPLES}/readme_view.cpp ${dir}/show.cpp)
endif()
file(COPY_FILE ${here}/../core/own_host_test.c ${dir}/host.c)
foreach(name recipe shared_recipe)
  string(REGEX REPLACE "^```sh\n" "" ${name} "${${name}}")
  string(REGEX REPLACE "```$" "" ${name} "${${name}}")
  if(NOT WITH_VIEW)
    string(REGEX REPLACE "[^\n]*(morv-view|show)[^\n]*\n" "" ${name} "${${name}}")
  endif()
  file(WRITE ${dir}/${name}.sh "set -ex\n${${name}}")
  morv_run("the README's lines (${name}.sh)" ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
           sh ${dir}/${name}.sh WORKING_DIRECTORY ${dir})
endforeach()
# The README's host, started as it says: LD_LIBRARY_PATH naming the libraries' folder.
morv_run_program("the README's host" ${dir}/host)
