// In-place removal: ZSTRRCHAR removes every occurrence of a character with a fixed number of
// characters after it, ZSTRRSTR every span from a two-character marker to its next occurrence.
// The text keeps its length: spaces make up the end.
#include <cstdint>
#include <cstring>

#include <morv/host.h>
#include <morv/routines.h>

#include "host/text.h"

namespace morv::strings {
namespace {

using morv::Text;

// A byte matches a code when, read as a signed byte, it equals it: 196 matches nothing, -60
// matches 0xC4.
bool matches(uint8_t byte, int code) { return static_cast<int8_t>(byte) == code; }

// The edit as one pass from front to back: the bytes kept move down to the write position,
// those removed are skipped. Removing one span at a time would move the rest of the text at
// every removal; the scan sees the same bytes here, because the spaces that each removal owes
// the end stand virtually behind the unread text until `finish` writes them.
class Compaction {
public:
    // The text is the bytes before the first NUL, held to the string's storage; nothing behind
    // an embedded NUL is scanned or moved.
    explicit Compaction(const Text &text) : data_(text.data()), length_(text.text_length()) {}

    // The scan ends when no unread text is left. Only the spaces owed to the end follow then,
    // which ZSTRRCHAR with the code of the space, or ZSTRRSTR with both codes the space, would
    // match and rewrite forever without changing a byte: that text is the result.
    bool done() const { return read_ >= length_; }

    // Bytes from the scan position to the end of the text as the scan sees it.
    int64_t remaining() const { return length_ - written_; }

    // The byte `ahead` places past the scan position: the unread text, then the spaces owed to
    // the end, then the terminator.
    uint8_t peek(int64_t ahead) const {
        int64_t at = read_ + ahead;
        if (at < length_) return static_cast<uint8_t>(data_[at]);
        return at < length_ + (read_ - written_) ? ' ' : 0;
    }

    void keep() { data_[written_++] = data_[read_++]; }

    // `count` may pass the end of the text: then the rest of it goes.
    void drop(int64_t count) { read_ += count; }

    void finish() const {
        if (written_ < length_)
            std::memset(data_ + written_, ' ', static_cast<size_t>(length_ - written_));
    }

private:
    char *data_;
    int64_t length_;
    int64_t read_ = 0;
    int64_t written_ = 0;
};

void remove_characters(const Text &text, int code, int count) {
    // A count below 0 removes nothing: the removal would take no characters, or move the text
    // backwards over its own end.
    if (count < 0) return;
    // An occurrence takes `count` characters after it, as many as there are, and the end is made
    // up with spaces: for a count of 10 or more as well, and for an occurrence too near the end
    // for its count, which takes the rest of the text with it.
    const int64_t width = int64_t{count} + 1;
    Compaction edit(text);
    while (!edit.done()) {
        if (matches(edit.peek(0), code))
            edit.drop(width);
        else
            edit.keep();
    }
    edit.finish();
}

void remove_spans(const Text &text, int code1, int code2) {
    Compaction edit(text);
    auto marker_at = [&](int64_t ahead) {
        return matches(edit.peek(ahead), code1) && matches(edit.peek(ahead + 1), code2);
    };
    // Once an opening marker finds no closing one, no later marker can: the text after it is
    // only scanned further, so the search is made once and each byte is looked at a few times.
    bool closing_ahead = true;
    while (!edit.done()) {
        if (closing_ahead && marker_at(0)) {
            int64_t closing = 2;
            while (closing < edit.remaining() && !marker_at(closing)) ++closing;
            if (closing < edit.remaining()) {
                edit.drop(closing + 2);
                continue;
            }
            closing_ahead = false;
        }
        edit.keep();
    }
    edit.finish();
}

}  // namespace
}  // namespace morv::strings

extern "C" void morv_zstrrchar(void) {
    morv::Text text = morv::Text::argument(1);
    int16_t code = morv_param_int(2);
    int16_t count = morv_param_int(3);
    morv::strings::remove_characters(text, code, count);
    morv_return_nil();
}

extern "C" void morv_zstrrstr(void) {
    morv::Text text = morv::Text::argument(1);
    int16_t code1 = morv_param_int(2);
    int16_t code2 = morv_param_int(3);
    morv::strings::remove_spans(text, code1, code2);
    morv_return_nil();
}
