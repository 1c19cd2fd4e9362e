# Makes the text glyphs again from the font with make_font_glyphs and compares them with the
# table the library carries (view/font_glyphs.inc): run by CTest as
#   cmake -DGENERATOR=... -DFONT=... -DTABLE=... -DOUTPUT=... -P font_glyphs_test.cmake
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" "${FONT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_font_glyphs failed (${status})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${TABLE}"
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${TABLE} is not what make_font_glyphs makes from ${FONT} here: see "
                      "${OUTPUT}; copy it over the table if the font or FreeType changed on purpose")
endif()
message(STATUS "the text glyphs are those of ${FONT}")
