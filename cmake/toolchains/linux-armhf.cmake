# Linux on armv7l with Debian's cross compiler (g++-arm-linux-gnueabihf);
# the tests run under qemu-arm (qemu-user).
#   cmake -S . -B build-armhf --toolchain cmake/toolchains/linux-armhf.cmake
set(MORV_TARGET_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(MORV_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
