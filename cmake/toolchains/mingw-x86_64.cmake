# Windows x86-64 with Debian's MinGW-w64 (package mingw-w64); the tests run under wine64.
#   cmake -S . -B build-win64 --toolchain cmake/toolchains/mingw-x86_64.cmake
set(MORV_TARGET_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
