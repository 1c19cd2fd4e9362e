/* export.h: MORV_API marks the functions and classes that morv's shared libraries export.
 *
 * A shared build compiles the libraries with hidden visibility and MORV_BUILDING, and hands
 * MORV_SHARED to every program that uses them (through CMake's targets and pkg-config), so that
 * on Windows a program imports what a DLL exports; a static library needs neither. */
#ifndef MORV_EXPORT_H
#define MORV_EXPORT_H

#if !defined(MORV_SHARED)
#define MORV_API
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(MORV_BUILDING)
#define MORV_API __declspec(dllexport)
#else
#define MORV_API __declspec(dllimport)
#endif
#else
#define MORV_API __attribute__((visibility("default")))
#endif

#endif
