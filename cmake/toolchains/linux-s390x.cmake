# Linux on s390x with Debian's cross compiler (g++-s390x-linux-gnu);
# the tests run under qemu-s390x (qemu-user).
#   cmake -S . -B build-s390x --toolchain cmake/toolchains/linux-s390x.cmake
set(MORV_TARGET_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(MORV_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
