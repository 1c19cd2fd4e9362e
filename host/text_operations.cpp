// The three byte operations of host.h on texts. They are the same in every host, so the
// embedded runtime and the Harbour adapter both link this one file.
#include <cstdint>
#include <cstring>

#include <morv/host.h>

extern "C" {

void morv_copy_string(char *d, const char *s) {
    // Byte by byte from the front, so that d may lie before an overlapping s.
    while ((*d++ = *s++) != '\0') {}
}

void morv_copy_bounded(char *d, const char *s, uint16_t n) {
    const auto from = reinterpret_cast<uintptr_t>(s), to = reinterpret_cast<uintptr_t>(d);
    if (to > from && to < from + n) {
        // d inside s: byte by byte from the front, each byte read after the writes before it.
        uint16_t i = 0;
        for (; i < n && s[i] != '\0'; ++i) d[i] = s[i];
        for (; i < n; ++i) d[i] = '\0';
        return;
    }
    // Otherwise the same bytes as that loop, in three library calls.
    const size_t length = strnlen(s, n);
    std::memmove(d, s, length);
    std::memset(d + length, 0, n - length);
}

size_t morv_string_length(const char *p) { return p == nullptr ? 0 : std::strlen(p); }

}  // extern "C"
