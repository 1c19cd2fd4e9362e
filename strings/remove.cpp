// In-place removal: ZSTRRCHAR removes every occurrence of a character with a fixed number of
// characters after it, ZSTRRSTR every span from a two-character marker to its next occurrence.
// The text keeps its length: spaces make up the end. The edits are in remove.inl.
#include "strings/remove.h"

#include <morv/host.h>
#include <morv/routines.h>

#include "core/text.h"

namespace morv::strings {

MORV_FORM_TABLES(Removals, removal_table, removal_forms, form_removals)

const Removals &removals() { return current_table(form_removals); }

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
