// bytes.h: the byte operations that the routines need on strings, written once.
#ifndef MORV_BYTES_H
#define MORV_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace morv {

// The bytes before the first NUL; 0 for NULL.
inline size_t string_length(const char *p) { return p == nullptr ? 0 : std::strlen(p); }

// s up to and including its first NUL, written to d byte by byte from the front, so that d may
// lie before an overlapping s.
inline void copy_string(char *d, const char *s) {
    while ((*d++ = *s++) != '\0') {}
}

// n bytes written to d: those of s up to its first NUL, then NULs. Only the first `readable`
// bytes of s are read; past them s reads as NUL. Where d lies inside s, behind its start, the
// bytes go one by one from the front, each read after the writes before it, as a plain loop
// would; elsewhere the same bytes go in bulk.
inline void copy_bounded(char *d, const char *s, size_t readable, size_t n) {
    const size_t scan = readable < n ? readable : n;
    const auto from = reinterpret_cast<uintptr_t>(s), to = reinterpret_cast<uintptr_t>(d);
    if (to > from && to < from + scan) {
        size_t i = 0;
        for (; i < scan && s[i] != '\0'; ++i) d[i] = s[i];
        if (i < n) std::memset(d + i, 0, n - i);
        return;
    }
    const void *nul = scan > 0 ? std::memchr(s, '\0', scan) : nullptr;
    const size_t length =
        nul == nullptr ? scan : static_cast<size_t>(static_cast<const char *>(nul) - s);
    if (length > 0) std::memmove(d, s, length);
    if (n > length) std::memset(d + length, 0, n - length);
}

// copy_bounded of a string that holds its NUL within n bytes or is at least n bytes long.
inline void copy_bounded(char *d, const char *s, size_t n) { copy_bounded(d, s, n, n); }

}  // namespace morv

#endif
