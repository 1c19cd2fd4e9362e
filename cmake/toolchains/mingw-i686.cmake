# Windows x86 (32-bit) with Debian's MinGW-w64 (package mingw-w64); the tests run under wine with
# wine32:i386 installed.
#   cmake -S . -B build-win32 --toolchain cmake/toolchains/mingw-i686.cmake
set(MORV_TARGET_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
