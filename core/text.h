// text.h: a string argument as the host hands it over, with every read and write held inside it.
//
// Routines reach their strings through Text so that no argument, however short, missing or
// wrongly typed, makes them read or write outside the caller's storage. Offsets are 64-bit:
// a routine computes them in wide integers and never wraps at 16 bits.
#ifndef MORV_TEXT_H
#define MORV_TEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <morv/host.h>

#include "core/bytes.h"
#include "core/host_calls.h"

namespace morv {

class Text {
public:
    Text() = default;

    // Argument n when it is a character or memo value; otherwise an empty text, so that a
    // missing string or one of another type reads as missing. So does a character value that
    // the host hands over without storage (NULL), whatever length it gives: an empty text,
    // which every routine reads as it reads the empty string.
    static Text argument(int n) {
        if (const morv_arg *a = host::record(n)) [[likely]]
            return (a->type & MORV_CHARACTER) != 0 ? of_storage(a->string, a->length) : Text();
        if ((morv_param_type(n) & MORV_CHARACTER) == 0) return Text();
        char *const data = morv_param_string(n);
        return of_storage(data, data != nullptr ? morv_param_length(n) : 0);
    }

    // `size` bytes at `data`, with a NUL behind them, as a host hands a string over.
    static Text of(char *data, int64_t size) {
        Text t;
        t.data_ = data;
        t.size_ = size;
        return t;
    }

    char *data() const { return data_; }
    int64_t size() const { return size_; }

    // The bytes before the first NUL, as string_length counts them, never past the storage.
    int64_t text_length() const {
        const void *nul =
            size_ > 0 ? std::memchr(data_, '\0', static_cast<size_t>(size_)) : nullptr;
        return nul == nullptr ? size_ : static_cast<const char *>(nul) - data_;
    }
    bool contains(int64_t offset) const { return offset >= 0 && offset < size_; }

    // The byte at offset; the NUL behind the string, or anything outside it, reads as 0.
    uint8_t at(int64_t offset) const {
        return contains(offset) ? static_cast<uint8_t>(data_[offset]) : 0;
    }

    // Writes the byte when offset lies inside the string; a write outside it is dropped.
    void put(int64_t offset, uint8_t byte) const {
        if (contains(offset)) data_[offset] = static_cast<char>(byte);
    }

    // copy_bounded held inside both strings: n bytes of `source` from `source_offset` up to and
    // including its first NUL, then NULs up to n, written from `offset` on. Source bytes past its
    // end read as NUL; a write that would pass the end of this string stops at its end. Bytes
    // that would land before this string's start are not written, but a NUL among them still
    // ends the copy.
    void copy_bounded(int64_t offset, const Text &source, int64_t source_offset, int64_t n) const {
        const int64_t first = offset < 0 ? -offset : 0;
        const int64_t end = n < size_ - offset ? n : size_ - offset;
        if (first >= end) return;
        char *const to = data_ + (offset + first);  // inside this string: offset + first >= 0
        const int64_t from = source_offset + first;
        // Whether the bytes before `first` hold a NUL, one outside the source counted as NUL.
        const bool ended = first > 0 && (source_offset < 0 || from > source.size_ ||
                                         std::memchr(source.data_ + source_offset, '\0',
                                                     static_cast<size_t>(first)) != nullptr);
        if (ended || from < 0 || from >= source.size_) {
            std::memset(to, 0, static_cast<size_t>(end - first));
            return;
        }
        morv::copy_bounded(to, source.data_ + from, static_cast<size_t>(source.size_ - from),
                           static_cast<size_t>(end - first));
    }

private:
    // The storage a host gave, empty where it gave none.
    static Text of_storage(char *data, size_t length) {
        return data != nullptr ? of(data, static_cast<int64_t>(length)) : Text();
    }

    char *data_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace morv

#endif
