// allocations.h: the heap allocations of a program that links testing/allocations.cpp, whose
// global operator new counts each one: the library, the runtime and the standard containers all
// allocate that way.
#ifndef MORV_TESTING_ALLOCATIONS_H
#define MORV_TESTING_ALLOCATIONS_H

#include <cstdint>

namespace morv::testing {

// Allocations made since the program started.
uint64_t allocations();

}  // namespace morv::testing

#endif
