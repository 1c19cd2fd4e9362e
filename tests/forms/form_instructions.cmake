# Whether the objects of a form's units (screen/kernels_FORM, strings/remove_FORM, ...) hold any
# instruction of AVX-512: EVEX-encoded (its first byte 0x62, after any address-size or segment
# prefix), or naming a zmm or mask (k) register, as objdump -d shows them. EXPECT=absent: the
# emulated units of a test build (cmake/morv_emulated_forms.cmake) hold none, so nothing of
# AVX-512 ran where their tests passed. EXPECT=present: the native AVX-512 units hold some, which
# shows that the check sees them.
string(REPLACE "|" ";" objects "${OBJECTS}")
set(units 0)
set(found)
foreach(object IN LISTS objects)
  if(NOT object MATCHES "/[a-z]+/[a-z]+_${FORM}\\.cpp\\.o$")
    continue()
  endif()
  math(EXPR units "${units} + 1")
  execute_process(COMMAND ${OBJDUMP} -d ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${object}")
  endif()
  # Each instruction's address goes: GNU objdump follows it with a tab, LLVM's with a space
  # (llvm-objdump, clang's, has no --no-addresses).
  string(REGEX REPLACE "(^|\n) *[0-9a-f]+:[ \t]" "\\1\t" listing "${listing}")
  # No list separators or brackets in the lines, which CMake's lists would take for their own.
  string(REGEX REPLACE "[];[]" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(count 0)
  set(first)
  foreach(line IN LISTS lines)
    # "<tab>bytes<tab>mnemonic operands"; a long instruction's further bytes come on lines of
    # their own, with no mnemonic.
    if(NOT line MATCHES "^\t([0-9a-f][0-9a-f] )+ *\t")
      continue()
    endif()
    if(line MATCHES "^\t((67|26|2e|36|3e|64|65) )*62 .*\t" OR line MATCHES "%zmm|%k[0-7]")
      math(EXPR count "${count} + 1")
      if(NOT first)
        string(STRIP "${line}" first)
      endif()
    endif()
  endforeach()
  if(count GREATER 0)
    list(APPEND found "${object}: ${count}, the first: ${first}")
  endif()
endforeach()
if(units EQUAL 0)
  message(FATAL_ERROR "no unit of the ${FORM} form among the objects")
endif()
list(JOIN found "\n  " found)
if(EXPECT STREQUAL "absent" AND found)
  message(FATAL_ERROR "instructions of AVX-512 in the emulated ${FORM} units:\n  ${found}")
elseif(EXPECT STREQUAL "present" AND NOT found)
  message(FATAL_ERROR "no instruction of AVX-512 in the ${FORM} units: the check would see none")
endif()
message("${units} ${FORM} units; instructions of AVX-512 ${EXPECT}${found}")
