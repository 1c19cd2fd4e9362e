# The build's version where users read one: CHANGELOG.md's topmost section is this version's
# ("## 0.2.0" or "## 0.2.0 - 2027-01-04"), so a change made after a release goes under the next
# version, with the project's version raised to it; README.md's find_package lines ask for its
# major and minor version, and its Windows release is named for it.
#   cmake -DVERSION=x.y.z -DSOURCE=dir -P versions.cmake
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.[0-9]+$" matched "${VERSION}")
if(NOT matched)
  message(FATAL_ERROR "the project's version '${VERSION}' is not MAJOR.MINOR.PATCH")
endif()
set(major_minor "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
string(REPLACE "." "\\." version_pattern "${VERSION}")
set(failures)

file(STRINGS ${SOURCE}/CHANGELOG.md sections REGEX "^## ")
list(GET sections 0 top)
if(NOT top MATCHES "^## ${version_pattern}( - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])?$")
  string(APPEND failures "CHANGELOG.md's topmost section is '${top}', not '## ${VERSION}' "
       "(with ' - YYYY-MM-DD' once released): the version of CMakeLists.txt's project() and the "
       "changelog's section go up together\n")
endif()

# readme_versions(PATTERN WANTED): every place in README.md that matches PATTERN, a version in
# it, is WANTED, and there is one at least.
file(READ ${SOURCE}/README.md readme)
function(readme_versions pattern wanted)
  string(REGEX MATCHALL "${pattern}" found "${readme}")
  if(NOT found)
    string(APPEND failures "README.md names nothing like ${wanted}\n")
  endif()
  foreach(place IN LISTS found)
    if(NOT place STREQUAL wanted)
      string(APPEND failures "README.md names ${place}, where this version's is ${wanted}\n")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
readme_versions("find_package\\(morv [0-9.]+" "find_package(morv ${major_minor}")
readme_versions("morv-[0-9.]+-win64\\.zip" "morv-${VERSION}-win64.zip")
readme_versions("morv-[0-9.]+-win32\\.zip" "morv-${VERSION}-win32.zip")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "version ${VERSION}: CHANGELOG.md's '${top}', README.md's find_package and zip agree")
