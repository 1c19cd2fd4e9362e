// In-place removal: ZSTRRCHAR removes every occurrence of a character with a fixed number of
// characters after it, ZSTRRSTR every span from a two-character marker to its next occurrence.
// The text keeps its length: spaces make up the end. The edits are in remove.inl.
#include "strings/remove.h"

#include <morv/host.h>
#include <morv/routines.h>

#include "core/text.h"

namespace morv::strings {
// Each form's table, from its unit (remove.inl); null where the compiler cannot make the form.
// There is no SSSE3 form (even the AVX2 form gains less than 1.7 times over the baseline on a
// text dense in marks, less than 1.2 on one sparse) and no AVX-512 one.
inline namespace baseline {
extern const Removals *const form_removals;
}
inline namespace avx2 {
extern const Removals *const form_removals;
}

const Removals *form_removals(Isa isa) {
    switch (isa) {
        case Isa::baseline:
            return baseline::form_removals;
        case Isa::avx2:
            return avx2::form_removals;
        default:
            return nullptr;
    }
}

const Removals &removals() {
    const Removals *const tables[isa_count] = {baseline::form_removals, nullptr,
                                               avx2::form_removals, nullptr};
    return current_forms(tables);
}

}  // namespace morv::strings

extern "C" void morv_zstrrchar(void) {
    morv::Text text = morv::Text::argument(1);
    int16_t code = morv_param_int(2);
    int16_t count = morv_param_int(3);
    // The text is the bytes before the first NUL, held to the string's storage; nothing behind
    // an embedded NUL is moved. The edit finds the NUL itself.
    morv::strings::removals().remove_characters(text.data(), text.size(), code, count);
    morv_return_nil();
}

extern "C" void morv_zstrrstr(void) {
    morv::Text text = morv::Text::argument(1);
    int16_t code1 = morv_param_int(2);
    int16_t code2 = morv_param_int(3);
    morv::strings::removals().remove_spans(text.data(), text.size(), code1, code2);
    morv_return_nil();
}
