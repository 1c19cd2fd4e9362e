// byte_steps.h: the host runtime's two copy operations and its length, as their contracts state
// them, one byte at a time. The references in this folder and the tests' oracles use these
// rather than the library's or a host's, so that a fault in either shows as a difference.
#ifndef MORV_TESTING_BYTE_STEPS_H
#define MORV_TESTING_BYTE_STEPS_H

#include <cstddef>
#include <cstdint>

namespace morv::steps {

// copy_string(d, s): s, its NUL included, to d, from the first byte on; d may lie before an
// overlapping s, since each byte is read before anything after it is written.
inline void copy_string(char *d, const char *s) {
    for (size_t i = 0;; ++i) {
        d[i] = s[i];
        if (d[i] == '\0') return;
    }
}

// copy_bounded(d, s, n): exactly n bytes to d: those of s up to and including its NUL, then
// NULs; the first n bytes of s and no NUL when s holds n or more before its NUL.
inline void copy_bounded(char *d, const char *s, uint16_t n) {
    bool ended = false;
    for (size_t i = 0; i < n; ++i) {
        if (!ended && s[i] == '\0') ended = true;
        d[i] = ended ? '\0' : s[i];
    }
}

// string_length(p): the bytes before the first NUL.
inline size_t string_length(const char *p) {
    size_t n = 0;
    while (p[n] != '\0') ++n;
    return n;
}

}  // namespace morv::steps

#endif
