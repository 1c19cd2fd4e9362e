# Runs a recipe of README.md as it is written there: the ``` block whose first line matches FIRST,
# each of its lines a shell command run in the source tree, until its first line that runs TOOL
# (hbmk2 unless named), which runs with the lines after it in WORK/app, where app.prg is the
# README's first ```harbour example made into a program (after the lines of PRELUDE, separated
# by |, where given). Then, with FRESH (the recipe's build folder new, in WORK), checks
# that the library was built optimised; runs the app (through EMULATOR, with SUFFIX) and checks
# what it prints. Only the places are changed, each FROM=TO of REPLACE (a |-separated list): the
# build folder, the prefix, a Harbour's folder, into WORK.
#   cmake -DREADME=file -DSOURCE=dir -DWORK=dir -DFIRST=regex "-DREPLACE=from=to|..."
#         [-DTOOL=xhbmk] [-DPRELUDE=line|...] [-DFRESH=ON] [-DEMULATOR=...] [-DSUFFIX=.exe]
#         -P readme_recipe.cmake
if(NOT TOOL)
  set(TOOL hbmk2)
endif()
string(REPLACE "|" "\n" PRELUDE "${PRELUDE}")
file(READ ${README} text)
string(REGEX MATCHALL "```[a-z]*\n[^`]*```" blocks "${text}")
set(recipe "")
set(example "")
foreach(block IN LISTS blocks)
  if(recipe STREQUAL "" AND block MATCHES "^```[a-z]*\n${FIRST}")
    set(recipe "${block}")
  endif()
  if(example STREQUAL "" AND block MATCHES "^```harbour\n")
    set(example "${block}")
  endif()
endforeach()
if(recipe STREQUAL "" OR example STREQUAL "")
  message(FATAL_ERROR "README.md has no ``` block that starts with ${FIRST}, or no ```harbour example")
endif()
string(REGEX REPLACE "^```[a-z]*\n" "" recipe "${recipe}")
string(REGEX REPLACE "```$" "" recipe "${recipe}")
string(REGEX REPLACE "^```harbour\n" "" example "${example}")
string(REGEX REPLACE "```$" "" example "${example}")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/app)
file(WRITE ${WORK}/app/app.prg "${PRELUDE}\nPROCEDURE Main()\n${example}\nRETURN\n")

string(REPLACE "|" ";" replacements "${REPLACE}")
foreach(replacement IN LISTS replacements)
  string(REGEX MATCH "^([^=]*)=(.*)$" pair "${replacement}")
  string(REPLACE "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" recipe "${recipe}")
endforeach()
# The first TOOL command (perhaps after VAR=value settings) runs in the app's folder.
string(REGEX REPLACE "(^|\n)(([A-Z_]+=[^ ]+ )*${TOOL} )" "\\1cd ${WORK}/app\n\\2" recipe "${recipe}")
file(WRITE ${WORK}/recipe.sh "set -ex\n${recipe}")
message("the README's recipe, its places in ${WORK}:\n${recipe}")
execute_process(COMMAND sh ${WORK}/recipe.sh WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the README's recipe failed (${status})")
endif()
# The recipe names no build type: the library it built is optimised all the same.
if(FRESH)
  file(STRINGS ${WORK}/build/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
  if(NOT build_type MATCHES "=Release$")
    message(FATAL_ERROR "the README's recipe built the library as '${build_type}', not Release")
  endif()
endif()
execute_process(COMMAND ${EMULATOR} ${WORK}/app/app${SUFFIX} WORKING_DIRECTORY ${WORK}/app
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(NOT status EQUAL 0 OR NOT output MATCHES "4>3>10Y.*P11334Y")
  message(FATAL_ERROR "the app built by the README's recipe printed otherwise (${status})")
endif()
message("all checks passed")
