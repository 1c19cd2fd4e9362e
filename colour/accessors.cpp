// The get-and-set accessors: one table of settings served by one generic get and set.
// Each returns the value held before the call (ZAPPNAME: after it) and stores its argument
// only when it is called with exactly one.
#include <array>
#include <string_view>

#include <morv/host.h>
#include <morv/routines.h>

#include "colour/store.h"

namespace morv::colour {
namespace {

enum class Kind { text, integer, logical };

struct Setting {
    const char *name;
    Kind kind;
    char *text;        // Kind::text: the field
    uint16_t width;    // Kind::text: characters kept
    int16_t *number;   // Kind::integer and Kind::logical: the field
    bool returns_new;  // returns the value after the call
};

constexpr Setting text_setting(const char *name, char *field, uint16_t width,
                               bool returns_new = false) {
    return {name, Kind::text, field, width, nullptr, returns_new};
}
constexpr Setting number_setting(const char *name, Kind kind, int16_t *field) {
    return {name, kind, nullptr, 0, field, false};
}

constexpr std::array settings = {
    text_setting("ZCDEFAULT", store.standard, colour_string_width),
    text_setting("ZCREVERSE", store.reverse, colour_string_width),
    text_setting("ZCSCRTRIM", store.screen_trim, colour_string_width),
    text_setting("ZCWINDOWSB", store.window, colour_string_width),
    text_setting("ZCQURTEXT", store.qurtext, colour_string_width),
    text_setting("ZCFLASHING", store.flashing, colour_string_width),
    number_setting("ZADEFAULT", Kind::integer, &store.standard_attribute),
    number_setting("ZAREVERSE", Kind::integer, &store.reverse_attribute),
    number_setting("ZAWBORDER", Kind::integer, &store.window_border_attribute),
    number_setting("ZASCRTRIM", Kind::integer, &store.screen_trim_attribute),
    number_setting("ZASCRBACK", Kind::integer, &store.screen_background_attribute),
    number_setting("ZAQURTEXT", Kind::integer, &store.qurtext_attribute),
    number_setting("ZISCOLOR", Kind::logical, &store.colour_flag),
    number_setting("ZEXPLODE", Kind::logical, &store.explode_flag),
    number_setting("ZSPOOLED", Kind::logical, &store.spooled_flag),
    number_setting("ZFADE", Kind::logical, &store.fade_flag),
    number_setting("ZFOUND", Kind::logical, &store.found_flag),
    number_setting("ZWSHADOW", Kind::logical, &store.shadow_flag),
    number_setting("ZNETWORK", Kind::logical, &store.network_flag),
    number_setting("ZMENUBORD", Kind::integer, &store.menu_border),
    number_setting("ZPOPBORD", Kind::integer, &store.popup_border),
    number_setting("ZLASTGET", Kind::integer, &store.last_get),
    text_setting("ZCURPROC", store.procedure_name, name_width),
    text_setting("ZAPPNAME", store.application_name, name_width, true),
};

// The index of the setting an entry point serves, found at compile time.
consteval size_t setting(std::string_view name) {
    for (size_t i = 0; i < settings.size(); ++i)
        if (name == settings[i].name) return i;
    throw "no setting of that name";
}

[[gnu::always_inline]] inline void serve(const Setting &s) {
    bool storing = morv_param_count() == 1;
    switch (s.kind) {
        case Kind::text: {
            char value[colour_string_width + 1];
            auto take = [&] {
                morv_copy_bounded(value, s.text, s.width);
                value[s.width] = '\0';
            };
            if (!s.returns_new) take();
            // A text setting given another type than character treats it as missing.
            if (storing && (morv_param_type(1) & MORV_CHARACTER) != 0)
                morv_copy_bounded(s.text, morv_param_string(1), s.width);
            if (s.returns_new) take();
            morv_return_string(value);
            break;
        }
        case Kind::integer: {
            int16_t previous = *s.number;
            if (storing)
                *s.number = morv_param_int(1);  // another type stores 0, as param_int gives it
            morv_return_int(previous);
            break;
        }
        case Kind::logical: {
            int16_t previous = *s.number;
            // A logical setting given another type than logical treats it as missing.
            if (storing && (morv_param_type(1) & MORV_LOGICAL) != 0)
                *s.number = static_cast<int16_t>(morv_param_logical(1));
            morv_return_logical(previous != 0);
            break;
        }
    }
}

// Setting `index` served with its row a constant, so that each entry point is only the few host
// calls that its kind needs.
template <size_t index>
void serve() {
    constexpr Setting s = settings[index];
    serve(s);
}

}  // namespace
}  // namespace morv::colour

using morv::colour::serve;
using morv::colour::setting;

extern "C" void morv_zcdefault(void) { serve<setting("ZCDEFAULT")>(); }
extern "C" void morv_zcreverse(void) { serve<setting("ZCREVERSE")>(); }
extern "C" void morv_zcscrtrim(void) { serve<setting("ZCSCRTRIM")>(); }
extern "C" void morv_zcwindowsb(void) { serve<setting("ZCWINDOWSB")>(); }
extern "C" void morv_zcqurtext(void) { serve<setting("ZCQURTEXT")>(); }
extern "C" void morv_zcflashing(void) { serve<setting("ZCFLASHING")>(); }
extern "C" void morv_zadefault(void) { serve<setting("ZADEFAULT")>(); }
extern "C" void morv_zareverse(void) { serve<setting("ZAREVERSE")>(); }
extern "C" void morv_zawborder(void) { serve<setting("ZAWBORDER")>(); }
extern "C" void morv_zascrtrim(void) { serve<setting("ZASCRTRIM")>(); }
extern "C" void morv_zascrback(void) { serve<setting("ZASCRBACK")>(); }
extern "C" void morv_zaqurtext(void) { serve<setting("ZAQURTEXT")>(); }
extern "C" void morv_ziscolor(void) { serve<setting("ZISCOLOR")>(); }
extern "C" void morv_zexplode(void) { serve<setting("ZEXPLODE")>(); }
extern "C" void morv_zspooled(void) { serve<setting("ZSPOOLED")>(); }
extern "C" void morv_zfade(void) { serve<setting("ZFADE")>(); }
extern "C" void morv_zfound(void) { serve<setting("ZFOUND")>(); }
extern "C" void morv_zwshadow(void) { serve<setting("ZWSHADOW")>(); }
extern "C" void morv_znetwork(void) { serve<setting("ZNETWORK")>(); }
extern "C" void morv_zmenubord(void) { serve<setting("ZMENUBORD")>(); }
extern "C" void morv_zpopbord(void) { serve<setting("ZPOPBORD")>(); }
extern "C" void morv_zlastget(void) { serve<setting("ZLASTGET")>(); }
extern "C" void morv_zcurproc(void) { serve<setting("ZCURPROC")>(); }
extern "C" void morv_zappname(void) { serve<setting("ZAPPNAME")>(); }
