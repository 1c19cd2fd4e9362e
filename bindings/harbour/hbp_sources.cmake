# morv_hbp_sources(OUT HBP): the C and C++ sources that HBP (morv.hbp) names, as absolute paths,
# in its order: each line that names a .c or .cpp file, taken from HBP's folder as hbmk2 takes it.
# It runs in a project and in script mode (cmake -P) alike.
function(morv_hbp_sources out hbp)
  get_filename_component(dir ${hbp} DIRECTORY)
  file(STRINGS ${hbp} lines REGEX "^[^#-].*\\.(c|cpp)$")
  set(sources)
  foreach(line IN LISTS lines)
    get_filename_component(source ${line} ABSOLUTE BASE_DIR ${dir})
    list(APPEND sources ${source})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
