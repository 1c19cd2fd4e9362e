# Saves the showcase image of the morv program (MORV) and of the xBase showcase (SHOWCASE) into
# WORK and fails unless the two are the same bytes.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${MORV} demo --save ${WORK}/morv_demo.bin COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${SHOWCASE} --save ${WORK}/showcase.bin COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/morv_demo.bin ${WORK}/showcase.bin
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the showcase from xBase and `morv demo` paint different images: "
                      "${WORK}/showcase.bin, ${WORK}/morv_demo.bin")
endif()
