// literal_remove.h: the steps of ZSTRRCHAR and ZSTRRSTR transcribed one for one, with the host's
// copy_string and copy_bounded: slow (each removal moves the rest of the text), the reference
// that the one-pass routines are compared against. Header only, for any test or fuzz target;
// the library never compiles it.
//
// The steps run on a copy of the storage with the host's NUL behind it. They stop when they end,
// after a cap of steps (the removals whose fill matches again never end), or before a step that
// would read or write outside the text. expected_zstrrchar and expected_zstrrstr add the rules
// the routines follow in those cases.
#ifndef MORV_TESTING_LITERAL_REMOVE_H
#define MORV_TESTING_LITERAL_REMOVE_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <morv/host.h>

#include "routines/bytes.h"

namespace morv::literal {

enum class End {
    finished,  // the steps ended
    step_cap,  // still going after the cap; the storage is the text the steps keep rewriting
    outside,   // the next step would read or write outside the text; the storage is as before it
};

struct Outcome {
    End end;
    std::string storage;  // every byte of the storage, those behind an embedded NUL included
};

// ZSTRRCHAR's fill text: ten spaces and a NUL.
inline constexpr const char *ten_spaces = "          ";

// Enough steps for every run with a fill of spaces that ends, and for every run that does not
// to reach the text it then keeps rewriting: each step until then advances the position or
// removes a character of the text as given.
inline int64_t step_cap(int64_t length) { return 4 * (length + 2); }

inline bool matches(char byte, int code) { return static_cast<int8_t>(byte) == code; }

inline Outcome finish(End end, const std::vector<char> &buffer) {
    return {end, std::string(buffer.data(), buffer.size() - 1)};
}

// ZSTRRCHAR(@text, code, n), with `fill` in place of the ten spaces when given.
inline Outcome zstrrchar(std::string_view storage, int code, int n, const char *fill = ten_spaces) {
    std::vector<char> buffer(storage.begin(), storage.end());
    buffer.push_back('\0');
    char *s = buffer.data();
    // 1. w = n + 1, L the length of the text; stop when L is 0.
    const int64_t w = int64_t{n} + 1;
    const auto L = static_cast<int64_t>(morv::string_length(s));
    if (L == 0) return finish(End::finished, buffer);
    // 2. p = 0; while p < L ...
    int64_t p = 0;
    for (int64_t steps = 0; p < L; ++steps) {
        if (steps == step_cap(L)) return finish(End::step_cap, buffer);
        if (matches(s[p], code)) {
            // A move from p + w when that lies past the NUL, or from before p, leaves the text.
            if (w < 0 || p + w > L) return finish(End::outside, buffer);
            morv::copy_string(s + p, s + p + w);
            morv::copy_bounded(s + L - w, fill, static_cast<uint16_t>(w));
        } else {
            ++p;
        }
    }
    return finish(End::finished, buffer);
}

// ZSTRRSTR(@text, code1, code2).
inline Outcome zstrrstr(std::string_view storage, int code1, int code2) {
    std::vector<char> buffer(storage.begin(), storage.end());
    buffer.push_back('\0');
    char *s = buffer.data();
    // 1. L the length of the text; p = 0.
    const auto L = static_cast<int64_t>(morv::string_length(s));
    int64_t p = 0;
    // 2. While p < L ...
    for (int64_t steps = 0; p < L; ++steps) {
        if (steps == step_cap(L)) return finish(End::step_cap, buffer);
        if (matches(s[p], code1) && matches(s[p + 1], code2)) {
            int64_t q = p + 2;
            while (q < L && !(matches(s[q], code1) && matches(s[q + 1], code2))) ++q;
            if (q < L) {
                const int64_t r = q + 2 - p;
                if (q + 2 > L) return finish(End::outside, buffer);
                morv::copy_string(s + p, s + q + 2);
                for (int64_t i = L - r; i < L; ++i) s[i] = ' ';
            } else {
                ++p;
            }
        } else {
            ++p;
        }
    }
    return finish(End::finished, buffer);
}

// What the one-pass routines must leave, and the rule that says so: the text the steps end with
// or keep rewriting; for a count of 10 or more, the same steps with a fill of spaces long enough;
// for an occurrence too near the end, the steps on the text followed by enough spaces, cut back;
// for a count below 0, the text unchanged. The rule "the steps leave the text" is never given.
struct Expected {
    std::string storage;
    std::string rule;
};

inline Expected expected_zstrrchar(std::string_view storage, int code, int n) {
    if (n < 0) return {std::string(storage), "count below 0: unchanged"};
    const int64_t w = int64_t{n} + 1;
    const std::string long_fill(static_cast<size_t>(w), ' ');
    const char *fill = n <= 9 ? ten_spaces : long_fill.c_str();
    const std::string prefix = n <= 9 ? "" : "count of 10 or more, spaces: ";
    Outcome steps = zstrrchar(storage, code, n, fill);
    if (steps.end == End::finished) return {steps.storage, prefix + "the steps end"};
    if (steps.end == End::step_cap) return {steps.storage, prefix + "the steps converge"};
    const size_t length = std::min(storage.find('\0'), storage.size());
    std::string padded =
        std::string(storage.substr(0, length)) + long_fill + std::string(storage.substr(length));
    steps = zstrrchar(padded, code, n, fill);
    if (steps.end == End::outside) return {steps.storage, "the steps leave the text"};
    return {steps.storage.substr(0, length) + steps.storage.substr(length + static_cast<size_t>(w)),
            prefix + "too near the end"};
}

inline Expected expected_zstrrstr(std::string_view storage, int code1, int code2) {
    Outcome steps = zstrrstr(storage, code1, code2);
    switch (steps.end) {
        case End::finished:
            return {steps.storage, "the steps end"};
        case End::step_cap:
            return {steps.storage, "the steps converge"};
        case End::outside:
            break;
    }
    return {steps.storage, "the steps leave the text"};
}

}  // namespace morv::literal

#endif
