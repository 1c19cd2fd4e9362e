// The settings store: one process-wide record of every colour, display and application setting,
// its fields and their load values made from the settings' rows of routines.def. It starts at
// its load values and is never reset, saved or reloaded by the routines.
#ifndef MORV_SETTINGS_STORE_H
#define MORV_SETTINGS_STORE_H

#include <cstdint>
#include <type_traits>

namespace morv::settings {

// The characters that a text setting keeps, as its row names them; the byte after them is
// always a terminator.
constexpr uint16_t colour_string_width = 15;
constexpr uint16_t name_width = 8;
// The colour code, which ZCOLSTRING alone reads and decodes: seven characters.
constexpr uint16_t colour_code_width = 7;

enum class Kind { text, text_after, integer, logical };

constexpr bool is_text(Kind kind) { return kind == Kind::text || kind == Kind::text_after; }

// A setting's field: a text of `width` characters and its terminator, or a 16-bit number (a
// logical one holds 0 or 1).
template <Kind kind, uint16_t width>
using Field = std::conditional_t<is_text(kind), char[width + 1], int16_t>;

struct Store {
    char colour_code[colour_code_width + 1];
#define MORV_ROUTINE(xbase_name, c_name, writes)
#define MORV_SETTING(xbase_name, c_name, field, kind, width, at_load) \
    Field<Kind::kind, width> field;
#include <morv/routines.def>
#undef MORV_SETTING
#undef MORV_ROUTINE
};

// Arrays of characters and 16-bit numbers, in an order that leaves no padding: a copy of the
// store is all of it, and two stores compare by their bytes.
static_assert(std::has_unique_object_representations_v<Store>,
              "the settings' fields leave no padding in the store");

inline constexpr Store store_at_load = {
    .colour_code = "4>3>10Y",
#define MORV_ROUTINE(xbase_name, c_name, writes)
#define MORV_SETTING(xbase_name, c_name, field, kind, width, at_load) .field = at_load,
#include <morv/routines.def>
#undef MORV_SETTING
#undef MORV_ROUTINE
};

extern Store store;

}  // namespace morv::settings

#endif
