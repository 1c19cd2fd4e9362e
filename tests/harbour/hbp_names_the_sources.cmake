# Fails unless HBP (bindings/harbour/morv.hbp) names ADAPTER and exactly the sources of the
# routines that CMake builds (SOURCES, separated by |), so that hbmk2 morv.hbp alone builds the
# same library as CMake and a stray file in a folder joins neither. It needs no Harbour.
include(${CMAKE_CURRENT_LIST_DIR}/../../bindings/harbour/hbp_sources.cmake)
morv_hbp_sources(named ${HBP})
string(REPLACE "|" ";" built "${SOURCES}")
list(APPEND built ${ADAPTER})
set(missing ${built})
list(REMOVE_ITEM missing ${named})
set(extra ${named})
list(REMOVE_ITEM extra ${built})
list(LENGTH named count)
list(REMOVE_DUPLICATES named)
list(LENGTH named unique)
if(missing OR extra OR NOT count EQUAL unique)
  message(FATAL_ERROR "${HBP} does not name the sources that CMake builds into the routines and "
                      "the adapter (not named: ${missing}; named but not built: ${extra}; "
                      "${count} lines for ${unique} sources)")
endif()
message("${HBP} names its ${count} sources, the adapter and the routines', each once")
