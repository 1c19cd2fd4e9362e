# MORV_EXPECTED_FORMS: the forms of the kernels that a build for this target must hold, told
# apart from the sources' own test: every form on x86 under GCC, clang and MSVC (clang-cl makes
# the baseline alone), the baseline elsewhere.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86|X86)$"
   AND NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC"))
  set(MORV_EXPECTED_FORMS "baseline ssse3 avx2 avx512")
else()
  set(MORV_EXPECTED_FORMS "baseline")
endif()
