// Calls into the settings store for the colour tests. Each test starts with the store at its
// load values (tests/main.cpp).
#ifndef MORV_TESTS_COLOUR_SUPPORT_H
#define MORV_TESTS_COLOUR_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <morv/host.h>
#include <morv/routines.h>
#include <morv/runtime.h>

namespace colour_test {

using morv::Value;

inline Value text(std::string_view s) { return Value::character(s); }
inline Value number(double n) { return Value::numeric(n); }
inline Value logical(bool b) { return Value::logical(b); }

// The routine's result without an argument: what the setting holds now.
inline Value get(const char *routine) { return morv::call(routine); }
inline std::string get_text(const char *routine) { return std::string(get(routine).text()); }
inline double get_number(const char *routine) { return get(routine).number(); }

// Decodes `code` (passed by reference, as callers do) and returns the previous code.
inline std::string decode(Value &code) {
    return std::string(morv::call("ZCOLSTRING", {morv::ref(code)}).text());
}
inline std::string decode(std::string_view code) {
    Value variable = text(code);
    return decode(variable);
}

inline void set_colour_mode(bool colour) { morv::call("ZISCOLOR", {logical(colour)}); }

// A host of one character argument whose storage and length the test chooses: a length short of
// the storage's first NUL, or no storage at all.
struct OneString {
    char *data;
    size_t length;
    std::string result;
};
inline thread_local OneString *one_string = nullptr;

inline const morv_host one_string_host = {
    [] { return 1; },
    [](int n) { return n == 1 ? int{MORV_CHARACTER} : int{MORV_NIL}; },
    [](int n) { return n == 1 ? one_string->data : nullptr; },
    [](int n) { return n == 1 ? one_string->length : size_t{0}; },
    [](int) { return int16_t{0}; },
    [](int) { return 0; },
    [] {},
    [](int16_t) {},
    [](const char *p) { one_string->result = p; },
    [](int) {},
};

// The routine called with that one argument; its result.
inline std::string call_with(const char *routine, char *data, size_t length) {
    OneString call{data, length, {}};
    one_string = &call;
    const morv_host *outer = morv_set_host(&one_string_host);
    morv::find_routine(routine)->fn();
    morv_set_host(outer);
    one_string = nullptr;
    return call.result;
}

}  // namespace colour_test

#endif
