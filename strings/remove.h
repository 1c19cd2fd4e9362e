// remove.h: the removal behind ZSTRRCHAR and ZSTRRSTR in its forms (core/forms.h): the baseline
// finds the marks 64 bytes at a time with SSE2 and moves each run kept, the AVX2 and AVX-512 forms
// edit 64 bytes at a time; all leave the same text. remove.inl holds the edits, compiled once for
// each form (remove_baseline.cpp, remove_avx2.cpp, remove_avx512.cpp); remove.cpp chooses among
// them.
#ifndef MORV_STRINGS_REMOVE_H
#define MORV_STRINGS_REMOVE_H

#include <cstdint>

#include "core/forms.h"

namespace morv::strings {

// The edits of the text in place: the bytes before its first NUL among the `size` bytes at
// `text` (all of them when there is none). The wide forms find the NUL in the same pass as the
// bytes they remove; nothing at or behind it is written.
struct Removals {
    void (*remove_characters)(char *text, int64_t size, int code, int count);
    void (*remove_spans)(char *text, int64_t size, int code1, int code2);
};

// The forms the removal has, each a unit of its own (remove_FORM.cpp); the others run the widest
// narrower one. There is no SSSE3 form (even the AVX2 form gains less than 1.7 times over the
// baseline on a text dense in marks, less than 1.2 on one sparse).
inline constexpr FormSet removal_forms = forms_of({Form::baseline, Form::avx2, Form::avx512});

// The table of a form, null where the build or the removal has no such form (the baseline it
// always has).
const Removals *form_removals(Form form);

// The table of the current form.
const Removals &removals();

}  // namespace morv::strings

#endif
