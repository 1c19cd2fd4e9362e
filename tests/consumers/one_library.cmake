# One library in one process: a program whose C side stores a setting through the routine table
# and a host of its own, and whose C++ side reads it through the embedded runtime (and the other
# way round), built against an installed morv as a user links it by hand:
#   cmake -DPREFIX=prefix -DLIBDIR=prefix/lib -DKIND=static|shared -DOUT=dir -DSETTINGS=file
#         -P one_library.cmake
# Static: both archives, in both orders. Shared: both libraries named on the link line in both
# orders, each kept whether or not the program needs it (--no-as-needed), and both loaded while
# the program runs, as plug-ins each linked against its own library, in both orders. Every
# variant must see one settings store.
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
foreach(name CFLAGS CXXFLAGS LDFLAGS)
  separate_arguments(${name} UNIX_COMMAND "${${name}}")
endforeach()
set(here ${CMAKE_CURRENT_LIST_DIR}/one_library)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(include -I${PREFIX}/include -I${here})
if(KIND STREQUAL "shared")
  list(APPEND include -DMORV_SHARED)
  set(pic -fPIC)
  set(SHARED ${LIBDIR})
endif()

morv_run("compiling the C side" ${CC} ${CFLAGS} ${pic} ${include} -c -o ${OUT}/c_side.o
         ${here}/c_side.c)
morv_run("compiling the C++ side" ${CXX} -std=c++20 ${CXXFLAGS} ${pic} ${include} -c
         -o ${OUT}/cpp_side.o ${here}/cpp_side.cpp)
foreach(main linked loaded check_sides)
  morv_run("compiling ${main}.c" ${CC} ${CFLAGS} ${include} -c -o ${OUT}/${main}.o
           ${here}/${main}.c)
endforeach()

# morv_link_both(NAME LIBRARIES...): the program NAME from both sides, linked with LIBRARIES in
# the order given, then run.
function(morv_link_both name)
  morv_run("linking ${name}" ${CXX} ${CXXFLAGS} -o ${OUT}/${name}${SUFFIX} ${OUT}/linked.o
           ${OUT}/check_sides.o ${OUT}/c_side.o ${OUT}/cpp_side.o ${ARGN} ${LDFLAGS} -lm)
  morv_run_program("${name}" ${OUT}/${name}${SUFFIX})
endfunction()

if(KIND STREQUAL "static")
  morv_link_both(archives ${LIBDIR}/libmorv.a ${LIBDIR}/libmorv_routines.a)
  morv_link_both(archives_reversed ${LIBDIR}/libmorv_routines.a ${LIBDIR}/libmorv.a)
  return()
endif()

morv_link_both(runtime_first -L${LIBDIR} -Wl,--no-as-needed -lmorv -lmorv_routines)
morv_link_both(routines_first -L${LIBDIR} -Wl,--no-as-needed -lmorv_routines -lmorv)

morv_run("linking the C plug-in" ${CXX} ${CXXFLAGS} -shared -o ${OUT}/c_plugin.so ${OUT}/c_side.o
         -L${LIBDIR} -lmorv_routines ${LDFLAGS})
morv_run("linking the C++ plug-in" ${CXX} ${CXXFLAGS} -shared -o ${OUT}/cpp_plugin.so
         ${OUT}/cpp_side.o -L${LIBDIR} -lmorv ${LDFLAGS})
morv_run("linking the loader" ${CC} ${CFLAGS} -o ${OUT}/loaded ${OUT}/loaded.o
         ${OUT}/check_sides.o ${LDFLAGS} -ldl)
foreach(order "c_plugin.so;cpp_plugin.so" "cpp_plugin.so;c_plugin.so")
  list(TRANSFORM order PREPEND ${OUT}/)
  morv_run_program("loading ${order}" ${OUT}/loaded ${order})
endforeach()
