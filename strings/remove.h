// remove.h: the removal behind ZSTRRCHAR and ZSTRRSTR, one form for each instruction set
// (core/isa.h): the baseline finds the marks 64 bytes at a time with SSE2 and moves each run
// kept, the AVX2 form edits 64 bytes at a time; both leave the same text. remove.inl holds
// the edits, compiled once for each set (remove_baseline.cpp, remove_avx2.cpp); remove.cpp
// chooses among them.
#ifndef MORV_STRINGS_REMOVE_H
#define MORV_STRINGS_REMOVE_H

#include <cstdint>

#include "core/isa.h"

namespace morv::strings {

// The edits of the text in place: the bytes before its first NUL among the `size` bytes at
// `text` (all of them when there is none). The wide forms find the NUL in the same pass as the
// bytes they remove; nothing at or behind it is written.
struct Removals {
    void (*remove_characters)(char *text, int64_t size, int code, int count);
    void (*remove_spans)(char *text, int64_t size, int code1, int code2);
};

// The table of a form, null where the build has no such form (the baseline it always has).
const Removals *form_removals(Isa isa);

// The forms of the current instruction set.
const Removals &removals();

}  // namespace morv::strings

#endif
