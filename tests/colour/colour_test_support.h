// Calls into the settings store for the colour tests. Each test starts with the store at its
// load values (tests/main.cpp).
#ifndef MORV_TESTS_COLOUR_SUPPORT_H
#define MORV_TESTS_COLOUR_SUPPORT_H

#include <string>
#include <string_view>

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

}  // namespace colour_test

#endif
