# What both MinGW-w64 toolchain files share; they set MORV_TARGET_TRIPLE and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
# The POSIX thread model: its libstdc++ has std::thread and std::mutex, which the win32 one of
# GCC 12 lacks.
set(CMAKE_C_COMPILER ${MORV_TARGET_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORV_TARGET_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MORV_TARGET_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MORV_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs and DLLs linked with the C and C++ runtimes inside, so that they run without MinGW's
# DLLs (libstdc++-6.dll, libgcc_s_*.dll, libwinpthread-1.dll) beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
# The tests run under wine, through wine_retry.cmake, which reruns a program that wine failed to
# start or crashed after it had passed; WINEPREFIX and WINEDEBUG come from the environment (make
# test-windows gives each build tree a prefix of its own).
find_program(MORV_WINE NAMES wine wine64 HINTS /usr/lib/wine)
if(MORV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/../wine_retry.cmake
      -- ${MORV_WINE})
endif()
