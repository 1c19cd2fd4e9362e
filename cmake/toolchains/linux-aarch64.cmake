# Linux on aarch64 with Debian's cross compiler (g++-aarch64-linux-gnu);
# the tests run under qemu-aarch64 (qemu-user).
#   cmake -S . -B build-aarch64 --toolchain cmake/toolchains/linux-aarch64.cmake
set(MORV_TARGET_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(MORV_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
