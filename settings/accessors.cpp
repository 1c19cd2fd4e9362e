// The get-and-set accessors: each setting's row of routines.def (its field, kind and width)
// served by one generic get and set.
// Each returns the value held before the call (ZAPPNAME: after it) and stores its argument
// only when it is called with exactly one.
#include <cstdint>
#include <mutex>

#include <morv/host.h>
#include <morv/routines.h>

#include "core/bytes.h"
#include "core/host_calls.h"
#include "settings/store.h"

namespace morv::settings {
namespace {

struct Setting {
    Kind kind;
    char *text;       // Kind::text and Kind::text_after: the field
    uint16_t width;   // Kind::text and Kind::text_after: characters kept
    int16_t *number;  // Kind::integer and Kind::logical: the field
};

// A row of routines.def as a setting: a text setting's field holds its width and a NUL (the
// store makes it so), and the value it returns fits the buffer that serve() gives it.
template <size_t size>
consteval Setting setting(Kind kind, char (&field)[size], uint16_t width) {
    if (width == 0 || width > colour_string_width) throw "a text setting's width must fit serve()";
    return {kind, field, width, nullptr};
}
consteval Setting setting(Kind kind, int16_t &field, uint16_t width) {
    if (width != 0) throw "a number setting has no width";
    return {kind, nullptr, 0, &field};
}

// The argument is read through the host first; the store's lock is held only for the copies in
// and out of the field, and the result goes to the host after it is let go.
[[gnu::always_inline]] inline void serve(const Setting &s) {
    const bool storing = morv_param_count() == 1;
    switch (s.kind) {
        case Kind::text:
        case Kind::text_after: {
            // A text setting given another type than character treats it as missing. Only the
            // argument's own bytes are read, and one without storage reads as empty.
            const bool replacing = storing && (morv_param_type(1) & MORV_CHARACTER) != 0;
            const char *given = replacing ? morv_param_string(1) : nullptr;
            const size_t length = given != nullptr ? morv_param_length(1) : 0;
            char value[colour_string_width + 1];
            auto take = [&] {
                morv::copy_bounded(value, s.text, s.width);
                value[s.width] = '\0';
            };
            {
                std::lock_guard hold(store_lock);
                if (s.kind == Kind::text) take();
                if (replacing) morv::copy_bounded(s.text, given, length, s.width);
                if (s.kind == Kind::text_after) take();
            }
            morv_return_string(value);
            break;
        }
        case Kind::integer: {
            // Another type stores 0, as param_int gives it.
            const int16_t given = storing ? morv_param_int(1) : int16_t{0};
            int16_t previous;
            {
                std::lock_guard hold(store_lock);
                previous = *s.number;
                if (storing) *s.number = given;
            }
            morv_return_int(previous);
            break;
        }
        case Kind::logical: {
            // A logical setting given another type than logical treats it as missing.
            const bool replacing = storing && (morv_param_type(1) & MORV_LOGICAL) != 0;
            const auto given = static_cast<int16_t>(replacing ? morv_param_logical(1) : 0);
            int16_t previous;
            {
                std::lock_guard hold(store_lock);
                previous = *s.number;
                if (replacing) *s.number = given;
            }
            morv_return_logical(previous != 0);
            break;
        }
    }
}

// Each setting's entry point, its row a constant, so that it is only the few host calls that its
// kind needs.
#define MORV_ROUTINE(xbase_name, c_name, writes)
#define MORV_SETTING(xbase_name, c_name, field, kind, width, at_load) \
    constexpr Setting c_name = setting(Kind::kind, store.field, width);
#include <morv/routines.def>
#undef MORV_SETTING
#undef MORV_ROUTINE

}  // namespace
}  // namespace morv::settings

#define MORV_ROUTINE(xbase_name, c_name, writes)
#define MORV_SETTING(xbase_name, c_name, field, kind, width, at_load) \
    extern "C" void morv_##c_name(void) { morv::settings::serve(morv::settings::c_name); }
#include <morv/routines.def>
#undef MORV_SETTING
#undef MORV_ROUTINE
