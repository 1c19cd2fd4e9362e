# What the Linux cross toolchain files share; they set MORV_TARGET_TRIPLE, CMAKE_SYSTEM_PROCESSOR
# and MORV_QEMU, the qemu-user program that runs the target's binaries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${MORV_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MORV_TARGET_TRIPLE}-g++)
# The cross toolchain's own folders, then the machine's root for what Debian installs for the
# target beside the machine's own architecture (zlib1g-dev:i386, zlib1g-dev:s390x: headers in
# /usr/include, libraries in /usr/lib/<multiarch>, which CMake searches for the target's
# CMAKE_LIBRARY_ARCHITECTURE alone).
set(CMAKE_FIND_ROOT_PATH /usr/${MORV_TARGET_TRIPLE} /usr/lib/${MORV_TARGET_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The target's programs run natively where the machine can (MORV_NATIVE_LOADER, the target's
# dynamic loader, is installed), and otherwise under qemu-user, which finds the target's loader
# and C library under -L.
find_program(MORV_QEMU_PROGRAM ${MORV_QEMU})
if(MORV_NATIVE_LOADER AND EXISTS ${MORV_NATIVE_LOADER})
  # nothing to add
elseif(MORV_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MORV_QEMU_PROGRAM} -L /usr/${MORV_TARGET_TRIPLE})
endif()
