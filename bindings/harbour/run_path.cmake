# The dynamic library's morv.hbc with a run path to its folder, so that a program linked with it
# (hbmk2 -shared) finds the library where it lies, without LD_LIBRARY_PATH:
#   cmake -DHBC=file -DDIR=folder -P run_path.cmake
# DIR is absolute (the build folder, or the install prefix's folder when installed): hbmk2 gives
# ${hb_dir} as the .hbc was named, and a relative run path would be searched from wherever the
# program is started. A tree moved after it was installed still links; its programs then need
# the folder in LD_LIBRARY_PATH. Windows has no run path: it finds a DLL beside the program or
# on PATH.
file(READ ${HBC} text)
string(REGEX REPLACE "\n# The run path of the dynamic library[^\n]*\n[^\n]*\n$" "\n" text "${text}")
string(APPEND text "\n# The run path of the dynamic library, where it was built or installed.\n")
string(APPEND text "{shared&unix&!darwin}ldflags+=-Wl,-rpath,${DIR}\n")
file(WRITE ${HBC} "${text}")
