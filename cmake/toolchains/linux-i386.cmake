# Linux on i686 with Debian's cross compiler (g++-i686-linux-gnu);
# the tests run natively where the machine runs 32-bit x86 programs, else under qemu-i386.
#   cmake -S . -B build-i386 --toolchain cmake/toolchains/linux-i386.cmake
set(MORV_TARGET_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MORV_QEMU qemu-i386)
# libc6:i386 and libstdc++6:i386 (Debian multiarch) let an x86-64 machine run them natively.
set(MORV_NATIVE_LOADER /lib/ld-linux.so.2)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
