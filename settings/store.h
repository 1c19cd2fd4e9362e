// The settings store: one process-wide record of every colour, display and application setting,
// its fields and their load values made from the settings' rows of routines.def. It starts at
// its load values and is never reset, saved or reloaded by the routines. Its lock makes each
// routine's reads and writes of it one step that no other thread sees half done.
#ifndef MORV_SETTINGS_STORE_H
#define MORV_SETTINGS_STORE_H

#include <atomic>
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

// The store's lock, held by every routine that reads or writes the store, for the few bytes it
// copies: an accessor's read and replace, ZCOLSTRING's decode. A thread that finds it held spins
// briefly, then gives up its time slice until it is free; nothing is ever held while the host is
// called. One atomic exchange and one store when nobody else holds it, where a mutex costs two
// read-modify-writes and a library call.
class Lock {
public:
    void lock() {
        if (held_.exchange(true, std::memory_order_acquire)) wait();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    void wait();
    std::atomic<bool> held_{false};
};

extern constinit Lock store_lock;

}  // namespace morv::settings

#endif
