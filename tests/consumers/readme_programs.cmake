# The README's C++ examples as programs (made by readme_examples.cmake into MORV_README_EXAMPLES),
# linked as the README says: the runtime's with morv::morv, the view's, where it is built
# (WITH_VIEW), with morv::view. Included by the consumer projects after morv is found.
add_executable(readme_runtime ${MORV_README_EXAMPLES}/readme_runtime.cpp)
target_link_libraries(readme_runtime PRIVATE morv::morv)
if(WITH_VIEW)
  add_executable(readme_view ${MORV_README_EXAMPLES}/readme_view.cpp)
  target_link_libraries(readme_view PRIVATE morv::view)
endif()
