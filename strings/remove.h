// remove.h: the removal behind ZSTRRCHAR and ZSTRRSTR, with the scan that finds the bytes to
// remove chosen by the caller, so that tests can run every scan the processor has.
#ifndef MORV_STRINGS_REMOVE_H
#define MORV_STRINGS_REMOVE_H

#include <cstdint>

namespace morv::strings {

// How the text is searched for the code's byte: the C library's memchr, on any processor, or
// 32 bytes at a time with AVX2. Both find the same bytes; the routines take the fastest.
enum class Scan { portable, avx2 };

bool available(Scan scan);
Scan fastest_scan();

// The edits of the text's `length` bytes (those before its first NUL), in place.
void remove_characters(char *text, int64_t length, int code, int count, Scan scan);
void remove_spans(char *text, int64_t length, int code1, int code2, Scan scan);

}  // namespace morv::strings

#endif
