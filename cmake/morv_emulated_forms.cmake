# MORV_EMULATED_FORMS: a test build in which the forms named (avx512, the one that x86-64
# processors commonly lack) run over SIMDe's portable implementations of their intrinsics
# wherever the processor runs the form below them (AVX2), so that their kernels are checked
# against the references on any such machine (make test-forms; make test runs it where the
# processor lacks a form). The emulated units are compiled for the form below with the form's
# own instructions off, SIMDe's operations forced in ahead of everything (testing/simde_*.h),
# and the dispatcher takes the form where the form below runs. Such a build installs nothing and
# builds no Harbour library: its kernels are not the ones users get.
set(MORV_EMULATED_FORMS "" CACHE STRING
    "Test builds only: the forms whose kernels run over SIMDe's portable intrinsics (avx512)")
set(morv_emulable_forms avx512)

# morv_emulated_forms_check(): after the options, before the folders. Fails where the build
# cannot emulate what it is asked to; turns off what must not come out of an emulated build.
macro(morv_emulated_forms_check)
  if(MORV_EMULATED_FORMS)
    foreach(form IN LISTS MORV_EMULATED_FORMS)
      if(NOT form IN_LIST morv_emulable_forms)
        message(FATAL_ERROR "MORV_EMULATED_FORMS: ${form} cannot be emulated (only: ${morv_emulable_forms})")
      endif()
    endforeach()
    if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$"
       OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" OR MSVC)
      message(FATAL_ERROR "MORV_EMULATED_FORMS needs x86-64 and GCC or clang")
    endif()
    if(NOT MORV_TESTS)
      message(FATAL_ERROR "MORV_EMULATED_FORMS is for test builds: it needs MORV_TESTS")
    endif()
    set(MORV_INSTALL OFF)
    set(MORV_HARBOUR OFF)
    message(STATUS "Emulated forms, over SIMDe: ${MORV_EMULATED_FORMS}; this build installs nothing")
  endif()
endmacro()

# morv_emulated_forms_apply(): once the routines' sources are known. Each emulated form's units
# (*_FORM.cpp among the routines' objects) get SIMDe, and the dispatcher (core/forms.cpp) learns
# which forms it may take.
function(morv_emulated_forms_apply)
  if(NOT MORV_EMULATED_FORMS)
    return()
  endif()
  get_target_property(sources morv_routines_objects SOURCES)
  foreach(form IN LISTS MORV_EMULATED_FORMS)
    set(units)
    foreach(source IN LISTS sources)
      if(source MATCHES "_${form}\\.cpp$")
        list(APPEND units ${source})
      endif()
    endforeach()
    set_source_files_properties(${units} TARGET_DIRECTORY morv_routines_objects PROPERTIES
      COMPILE_DEFINITIONS MORV_EMULATED_FORM
      INCLUDE_DIRECTORIES ${MORV_SIMDE_INCLUDE}
      # SIMDe's 512-bit vectors are passed by value, which GCC warns changes with AVX-512.
      COMPILE_OPTIONS "-mavx2;-mno-avx512f;-Wno-psabi;-include;${PROJECT_SOURCE_DIR}/testing/simde_${form}.h")
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/core/forms.cpp TARGET_DIRECTORY morv_routines_objects
                 APPEND PROPERTY COMPILE_DEFINITIONS MORV_EMULATED_${form})
  endforeach()
endfunction()
