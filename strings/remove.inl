// The removal routines' edits, compiled once for each form (remove.h, core/forms.h): included
// by remove_baseline.cpp, remove_avx2.cpp and remove_avx512.cpp, each of which defines MORV_FORM
// first. The baseline finds the marks and the text's NUL 64 bytes at a time with SSE2 and moves
// the runs kept; the AVX2 form edits the text 64 bytes at a time, writing what a block keeps with
// a blend or a byte shuffle, and leaves the last bytes to a scan like the baseline's; the AVX-512
// form's ZSTRRCHAR writes what a block keeps by one compress, its ZSTRRSTR is the AVX2 form's.
// The vectors are the vector layer's (core/vectors.h). Inside the target region nothing calls a function of a template or
// class defined outside it.

#include <cstdint>
#include <cstring>

#include "core/forms.h"
#include "strings/remove.h"

#if MORV_FORM_MADE
#include "core/form_begin.h"
#include "core/vectors.h"

namespace morv::strings {
inline namespace MORV_FORM {
#if MORV_VECTORS
using namespace ::morv::vectors::MORV_FORM;
#endif
namespace {

// A byte matches a code when, read as a signed byte, it equals it: 196 matches nothing, -60
// matches 0xC4. Whether a code matches a byte at all, and the byte.
constexpr bool matches_a_byte(int code) { return code >= INT8_MIN && code <= INT8_MAX; }
constexpr char byte_matching(int code) { return static_cast<char>(static_cast<int8_t>(code)); }

constexpr int64_t smaller(int64_t a, int64_t b) { return a < b ? a : b; }
constexpr int64_t larger(int64_t a, int64_t b) { return a < b ? b : a; }

// The position of the lowest bit set in a nonzero mask.
MORV_ALWAYS_INLINE int lowest_bit(uint32_t mask) {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long at;
    _BitScanForward(&at, mask);
    return static_cast<int>(at);
#else
    return __builtin_ctz(mask);
#endif
}

MORV_ALWAYS_INLINE int lowest_bit(uint64_t mask) {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long at;
#if defined(_M_X64)
    _BitScanForward64(&at, mask);
#else
    if (!_BitScanForward(&at, static_cast<uint32_t>(mask))) {
        _BitScanForward(&at, static_cast<uint32_t>(mask >> 32));
        at += 32;
    }
#endif
    return static_cast<int>(at);
#elif defined(__i386__)
    // Two 32-bit searches, not libgcc's 64-bit one.
    const auto low = static_cast<uint32_t>(mask);
    return low != 0 ? __builtin_ctz(low) : 32 + __builtin_ctz(static_cast<uint32_t>(mask >> 32));
#else
    return __builtin_ctzll(mask);
#endif
}

bool matches(char byte, int code) { return static_cast<int8_t>(byte) == code; }

// The edit as one pass from front to back: each run of bytes kept moves down to the write
// position once, the bytes removed are skipped. Removing one span at a time, as the steps of
// the routines say, would move the rest of the text at every removal; the pass sees the same
// bytes, because the spaces that each removal owes the end stand virtually behind the unread
// text until `finish` writes them.
class Writer {
public:
    Writer(char *text, int64_t length, int64_t written = 0)
        : text_(text), length_(length), written_(written) {}

    int64_t written() const { return written_; }

    // Keeps the bytes from `from` up to `to`, which lie at or after the write position and
    // before any byte still to be read.
    void keep(int64_t from, int64_t to) {
        const int64_t count = to - from;
        if (count <= 0) return;
        char *destination = text_ + written_;
        const char *source = text_ + from;
        const int64_t chunks = (count + chunk - 1) / chunk * chunk;
        if (from - written_ >= chunk && count <= short_run && from + chunks <= length_) {
            // A short run a chunk at a time: with the write position a chunk or more behind,
            // each chunk lands on bytes already read, and the last, passing the run's end, on
            // bytes removed, never on the bytes after them. It reads past the run's end too,
            // within the text.
            for (int64_t i = 0; i < chunks; i += chunk)
                std::memcpy(destination + i, source + i, static_cast<size_t>(chunk));
        } else if (from != written_) {
            std::memmove(destination, source, static_cast<size_t>(count));
        }
        written_ += count;
    }

    // The spaces owed to the end of the text.
    void finish() const {
        if (written_ < length_)
            std::memset(text_ + written_, ' ', static_cast<size_t>(length_ - written_));
    }

private:
    // Runs up to `short_run` bytes are copied here, longer ones by memmove, whose start costs
    // more than a few chunks.
    static constexpr int64_t chunk = 32;
    static constexpr int64_t short_run = 256;

    char *text_;
    int64_t length_;
    int64_t written_;
};

// Every position of `byte` in [from, end), in order, handed to `visit`, which may rewrite the
// text before the position it is given. `visit` is taken and given back by value, so that its
// state stays in registers: the text's bytes, written through a char pointer, could otherwise
// be any object's.
template <class Visit>
Visit scan_portable(const char *text, int64_t from, int64_t end, char byte, Visit visit) {
    while (from < end) {
        const void *found = std::memchr(text + from, byte, static_cast<size_t>(end - from));
        if (found == nullptr) break;
        const int64_t at = static_cast<const char *>(found) - text;
        visit(at);
        from = at + 1;
    }
    return visit;
}

#if MORV_AVX2
// The same, 32 bytes a step: every block is read before `visit` rewrites anything in it, and
// the next block's address never waits for the bytes found in this one.
template <class Visit>
Visit scan(const char *text, int64_t from, int64_t end, char byte, Visit visit) {
    const __m256i pattern = bytes_256(static_cast<uint8_t>(byte));
    int64_t block = from;
    for (; block + 32 <= end; block += 32) {
        // Texts larger than the caches stream in faster when asked for well ahead; the address
        // asked for stays inside the text.
        prefetch(text + smaller(block + 2048, end - 1));
        uint32_t hits = top_bits(equal_bytes(load_256(text + block), pattern));
        for (; hits != 0; hits &= hits - 1) visit(block + lowest_bit(hits));
    }
    return scan_portable(text, block, end, byte, visit);
}
#else
template <class Visit>
Visit scan(const char *text, int64_t from, int64_t end, char byte, Visit visit) {
    return scan_portable(text, from, end, byte, visit);
}
#endif

#if MORV_SSE2 && !MORV_AVX2
// The baseline's scan from `from` on, 64 bytes a step with SSE2, while the block and the
// `beyond` bytes after it (0 or 1) lie within `size` and hold no NUL: so the text's end need not
// be known first, and no byte at or behind it is looked at for a match. Gives in `from` where it
// stopped.
template <int beyond, class Visit>
Visit scan_blocks(const char *text, int64_t &from, int64_t size, char byte, Visit visit) {
    const __m128i pattern = bytes_128(static_cast<uint8_t>(byte));
    int64_t block = from;
    for (; block + 64 + beyond <= size; block += 64) {
        const char *at = text + block;
        const __m128i a = load_128(at), b = load_128(at + 16), c = load_128(at + 32),
                      d = load_128(at + 48);
        // A byte that matches or is NUL: 0 in the least of each byte and its difference from
        // the pattern. Most blocks hold neither.
        auto either = [&](__m128i v) { return min_bytes(v, xor_of(v, pattern)); };
        __m128i least = min_bytes(min_bytes(either(a), either(b)), min_bytes(either(c), either(d)));
        const __m128i last = load_128(at + 48 + beyond);
        if constexpr (beyond != 0) least = min_bytes(least, last);
        if (!any_zero(least)) continue;
        __m128i nul = min_bytes(min_bytes(a, b), min_bytes(c, d));
        if constexpr (beyond != 0) nul = min_bytes(nul, last);
        if (any_zero(nul)) break;
        auto mask = [&](__m128i v) { return uint64_t{top_bits(equal_bytes(v, pattern))}; };
        for (uint64_t hits = mask(a) | mask(b) << 16 | mask(c) << 32 | mask(d) << 48; hits != 0;
             hits &= hits - 1)
            visit(block + lowest_bit(hits));
    }
    from = block;
    return visit;
}
#else
// The wide forms' own block passes have looked at the text up to near its end.
template <int beyond, class Visit>
Visit scan_blocks(const char *, int64_t &, int64_t, char, Visit visit) {
    return visit;
}
#endif

// ZSTRRCHAR's edit, given each occurrence of the code's byte in turn.
struct CharacterRemoval {
    Writer out;
    int64_t width;     // the occurrence and the characters it takes
    int64_t keep = 0;  // the first byte neither kept nor removed yet

    void operator()(int64_t at) {
        if (at < keep) return;  // one of the characters that an earlier occurrence takes
        out.keep(keep, at);
        keep = at + width;
    }
};

// ZSTRRSTR's edit, given each byte inside the text that matches code1 (but its last) in turn.
// The closing marker shares no byte with the opening one.
struct SpanRemoval {
    Writer out;
    const char *text;
    int code2;
    int64_t keep = 0;      // the first byte neither kept nor removed yet
    int64_t opening = -1;  // the opening marker whose closing one is sought

    void operator()(int64_t at) {
        if (!matches(text[at + 1], code2)) return;
        if (opening < 0) {
            if (at >= keep) opening = at;
        } else if (at >= opening + 2) {
            out.keep(keep, opening);
            keep = at + 2;
            opening = -1;
        }
    }
};

// Where the block pass leaves the edit: the bytes before `read` are decided (but those from an
// opening marker still open, which stand untouched), the first `written` bytes hold those kept.
struct Progress {
    int64_t read = 0;
    int64_t written = 0;
    int64_t keep = 0;  // as the edits' own: at or after `read` unless a marker is open
    int64_t opening = -1;
};

#if MORV_AVX2
// The bits below `count`, for a count of 1 to 64, and the bits from `count` on, for 0 to 63.
MORV_ALWAYS_INLINE uint64_t below(int64_t count) { return ~uint64_t{0} >> (64 - count); }
MORV_ALWAYS_INLINE uint64_t from(int at) { return ~uint64_t{0} << at; }

// The number of bits set.
MORV_ALWAYS_INLINE int ones(uint64_t mask) {
#if defined(_MSC_VER) && !defined(__clang__)
    return static_cast<int>(__popcnt(static_cast<uint32_t>(mask)) +
                            __popcnt(static_cast<uint32_t>(mask >> 32)));
#else
    return __builtin_popcountll(mask);
#endif
}

// For each pattern of kept bytes among 8, the shuffle that packs them to the front.
struct Packs {
    uint64_t shuffle[256];
};
constexpr Packs make_packs() {
    Packs packs{};
    for (int kept = 0; kept < 256; ++kept) {
        int n = 0;
        uint64_t shuffle = 0;
        for (int i = 0; i < 8; ++i)
            if (kept >> i & 1) shuffle |= uint64_t(i) << (8 * n++);
        packs.shuffle[kept] = shuffle;
    }
    return packs;
}
constexpr Packs packs = make_packs();

// The 64 bytes at `block` as two 256-bit vectors, read before anything in them is written; a byte
// to match, in every byte of a vector.
struct Block256 {
    __m256i low, high;
    MORV_ALWAYS_INLINE Block256(const char *text, int64_t block)
        : low(load_256(text + block)), high(load_256(text + block + 32)) {}
    using Pattern = __m256i;
    MORV_ALWAYS_INLINE static Pattern pattern(char byte) {
        return bytes_256(static_cast<uint8_t>(byte));
    }
};
MORV_ALWAYS_INLINE uint64_t mask_of(__m256i low, __m256i high) {
    return top_bits(low) | uint64_t{top_bits(high)} << 32;
}

// Which of the block's bytes are the pattern's; which are `first`'s with the byte after them (in
// `next`, the block one byte on) `second`'s.
MORV_ALWAYS_INLINE uint64_t hits_of(const Block256 &bytes, __m256i pattern) {
    return mask_of(equal_bytes(bytes.low, pattern), equal_bytes(bytes.high, pattern));
}
MORV_ALWAYS_INLINE uint64_t pairs_of(const Block256 &bytes, const Block256 &next, __m256i first,
                                     __m256i second) {
    return mask_of(and_of(equal_bytes(bytes.low, first), equal_bytes(next.low, second)),
                   and_of(equal_bytes(bytes.high, first), equal_bytes(next.high, second)));
}

// Writes the bytes of a block whose bits are set in `kept` from `out` on, and gives the new
// write position. Each 8 go in one 8-byte store whose bytes past those kept are garbage, on
// bytes already read (the write position is never ahead of the read one) that later ones or the
// spaces at the end overwrite. Each store's place is counted from `out` alone, so that the stores
// wait on no other. With `careful`, 8 with none kept store nothing, and the stores stay off an
// open span's bytes: the caller asks for it only with 8 bytes or more removed before the block.
template <bool careful>
MORV_ALWAYS_INLINE int64_t pack(char *text, int64_t out, const Block256 &bytes, uint64_t kept) {
    const __m256i halves[2] = {bytes.low, bytes.high};
    for (int h = 0; h < 2; ++h) {
        const auto half = static_cast<uint32_t>(kept >> (32 * h));
        const int64_t at = h == 0 ? out : out + ones(kept & 0xFFFFFFFF);
        if (half == ~uint32_t{0}) {
            // A half wholly kept goes in one store of its own bytes.
            store_vector(text + at, halves[h]);
            continue;
        }
        const __m128i quarters[2] = {low_half(halves[h]), high_half(halves[h])};
        for (int k = 0; k < 4; ++k) {
            const uint32_t some = half >> (8 * k) & 0xFF;
            if (careful && some == 0) continue;
            const __m128i eight = k % 2 == 0 ? quarters[k / 2] : high_half_down(quarters[k / 2]);
            const __m128i shuffle = load_8(&packs.shuffle[some]);
            const int64_t place = at + (k == 0 ? 0 : ones(half & (~uint32_t{0} >> (32 - 8 * k))));
            store_low_8(text + place, shuffle_bytes(eight, shuffle));
        }
    }
    return out + ones(kept);
}

// A whole block kept.
MORV_ALWAYS_INLINE int64_t keep_all(char *text, int64_t out, int64_t block, const Block256 &bytes) {
    if (out != block) {
        store_vector(text + out, bytes.low);
        store_vector(text + out + 32, bytes.high);
    }
    return out + 64;
}

// Whether any of the block's bytes, or the byte after it (the last of `next`) too, is NUL: the
// text ends before it.
MORV_ALWAYS_INLINE bool holds_nul(const Block256 &bytes) {
    return any_zero(min_bytes(bytes.low, bytes.high));
}
MORV_ALWAYS_INLINE bool holds_nul(const Block256 &bytes, const Block256 &next) {
    return any_zero(min_bytes(min_bytes(bytes.low, bytes.high), next.high));
}

// Writes the bytes of a block whose bits are set in `kept` (some, not all) from `out` on and
// gives the new write position. Where one run of bytes is removed, the bytes after it are read
// again from the text, shifted down by the run's length (the block and the 64 bytes behind it
// still hold the bytes first there: every store so far ends at or before the block's start), and
// blended with the bytes before it: two stores, whose last bytes past those kept are garbage on
// bytes already read. With `careful` (an open span's bytes must stay untouched) this needs 64
// bytes or more removed before the block. Otherwise the bytes are packed (pack); with `careful`
// and fewer than 8 bytes removed before the block, too few for a store past the bytes kept, they
// are moved one at a time.
template <bool careful>
MORV_ALWAYS_INLINE int64_t write_kept(char *text, int64_t size, int64_t out, int64_t block,
                                      const Block256 &bytes, uint64_t kept) {
    if (careful && block - out < 8) {
        for (; kept != 0; kept &= kept - 1) text[out++] = text[block + lowest_bit(kept)];
        return out;
    }
    const uint64_t removed = ~kept;
    if ((removed & (removed + (removed & (0 - removed)))) == 0 && block + 128 <= size &&
        (!careful || block - out >= 64)) {
        const int start = lowest_bit(removed);
        const int count = ones(removed);
        const char *after = text + block + count;
        const __m256i low = load_256(after), high = load_256(after + 32);
        const __m256i edge = bytes_256(static_cast<uint8_t>(start));
        const __m256i places = byte_offsets_256();
        const __m256i upper = add_bytes(places, bytes_256(32));
        store_vector(text + out, select_bytes(greater_bytes(edge, places), bytes.low, low));
        store_vector(text + out + 32, select_bytes(greater_bytes(edge, upper), bytes.high, high));
        return out + 64 - count;
    }
    return pack<careful>(text, out, bytes, kept);
}
#if MORV_AVX512
// The 64 bytes at `block` in one 512-bit vector, read before anything in them is written.
struct Block512 {
    __m512i bytes;
    MORV_ALWAYS_INLINE Block512(const char *text, int64_t block) : bytes(load_512(text + block)) {}
    using Pattern = __m512i;
    MORV_ALWAYS_INLINE static Pattern pattern(char byte) {
        return bytes_512(static_cast<uint8_t>(byte));
    }
};
MORV_ALWAYS_INLINE uint64_t hits_of(const Block512 &bytes, __m512i pattern) {
    return equal_bytes(bytes.bytes, pattern);
}
MORV_ALWAYS_INLINE bool holds_nul(const Block512 &bytes) { return any_zero(bytes.bytes); }
MORV_ALWAYS_INLINE int64_t keep_all(char *text, int64_t out, int64_t block,
                                    const Block512 &bytes) {
    if (out != block) store_vector(text + out, bytes.bytes);
    return out + 64;
}

// Writes the bytes of a block whose bits are set in `kept` (some, not all) from `out` on and
// gives the new write position: packed to the front of a register (a compress straight to memory
// is slow on some processors) and stored whole, its bytes past those kept garbage on bytes
// already read (the write position is never ahead of the read one) that later stores or the
// spaces at the end overwrite. Never `careful`: ZSTRRCHAR's edit leaves no open span ahead.
template <bool careful>
MORV_ALWAYS_INLINE int64_t write_kept(char *text, int64_t, int64_t out, int64_t,
                                      const Block512 &bytes, uint64_t kept) {
    static_assert(!careful, "ZSTRRSTR's edit keeps the 256-bit blocks");
    store_vector(text + out, compress_bytes(kept, bytes.bytes));
    return out + ones(kept);
}
#endif

// The blocks of each edit. The AVX-512 form's ZSTRRCHAR packs a block's bytes by one compress
// (VBMI2); its ZSTRRSTR keeps the 256-bit blocks, because the compress was not clearly worth it
// there: at 64 KiB, as llvm-mca models Ice Lake and Sapphire Rapids (an estimate, not a
// measurement), the compress made ZSTRRCHAR's blocks 1.6-1.8 times as fast as AVX2's, ZSTRRSTR's
// only 1.3-1.4 times, most of their time the span markers' bookkeeping that both forms share.
#if MORV_AVX512
using CharacterBlock = Block512;
#else
using CharacterBlock = Block256;
#endif
using SpanBlock = Block256;

// The bytes that one occurrence (the bit set in `hit`, if any) takes in its block, `takes` shifted
// to it, and in `over` those it takes in the next block.
MORV_ALWAYS_INLINE uint64_t taken_by(uint64_t hit, uint64_t takes, uint64_t &over) {
#if defined(__SIZEOF_INT128__)
    __extension__ using product = unsigned __int128;
    const product both = static_cast<product>(hit) * takes;
    over = static_cast<uint64_t>(both >> 64);
    return static_cast<uint64_t>(both);
#else
    const int at = lowest_bit(hit | uint64_t{1} << 63);
    over = hit != 0 && at != 0 ? takes >> (64 - at) : 0;
    return hit * takes;
#endif
}

// ZSTRRCHAR's edit 64 bytes at a time, up to the last whole block or the block that holds the
// text's NUL among the first `size` bytes. With `narrow` (occurrences that take 64 bytes or
// fewer) what earlier occurrences take of a block is carried as a mask, and one occurrence
// alone in a block, outside those bytes, takes its own with no branch on where it stands.
template <bool narrow>
Progress remove_characters_blocks(char *text, int64_t size, char byte, int64_t width) {
    const CharacterBlock::Pattern pattern = CharacterBlock::pattern(byte);
    const uint64_t takes = narrow ? below(width) : 0;
    int64_t block = 0, out = 0, keep = 0;
    uint64_t taken = 0;  // narrow: the bytes of the block that occurrences before it take
    for (; block + 64 <= size; block += 64) {
        // No prefetch: the processor's own keeps up with one stream read in order, and the
        // instruction costs more in the caches than it gains past them.
        const CharacterBlock bytes(text, block);
        if (holds_nul(bytes)) break;
        uint64_t hits = hits_of(bytes, pattern);
        // The bytes that an earlier occurrence takes, then each occurrence's own, which take any
        // occurrence among them.
        uint64_t removed = narrow ? taken : keep > block ? below(smaller(keep - block, 64)) : 0;
        if (narrow && ((hits & (hits - 1)) | (hits & taken)) == 0) {
            removed |= taken_by(hits, takes, taken);
        } else {
            hits &= ~removed;
            int64_t end = 0;
            while (hits != 0) {
                const int at = lowest_bit(hits);
                end = at + width;
                const uint64_t upto = below(smaller(end, 64));
                removed |= upto & from(at);
                hits &= ~upto;
                keep = block + end;
            }
            if (narrow) taken = end > 64 ? below(end - 64) : 0;
        }
        if (removed == 0)
            out = keep_all(text, out, block, bytes);
        else if (removed != ~uint64_t{0})
            out = write_kept<false>(text, size, out, block, bytes, ~removed);
    }
    if (narrow) keep = block + (taken != 0 ? lowest_bit(~taken) : 0);
    return Progress{block, out, larger(keep, block), -1};
}

Progress remove_characters_blocks(char *text, int64_t size, char byte, int64_t width) {
    return width <= 64 ? remove_characters_blocks<true>(text, size, byte, width)
                       : remove_characters_blocks<false>(text, size, byte, width);
}

// ZSTRRSTR's edit 64 bytes at a time, while the byte after the block lies inside the text,
// before its NUL among the first `size` bytes.
Progress remove_spans_blocks(char *text, int64_t size, char byte1, char byte2) {
    const SpanBlock::Pattern pattern1 = SpanBlock::pattern(byte1),
                             pattern2 = SpanBlock::pattern(byte2);
    int64_t block = 0, out = 0, keep = 0, opening = -1;
    for (; block + 65 <= size; block += 64) {
        const SpanBlock bytes(text, block), next(text, block + 1);
        if (holds_nul(bytes, next)) break;
        uint64_t hits = pairs_of(bytes, next, pattern1, pattern2);
        // An open span's bytes count as removed until the end decides otherwise.
        uint64_t removed = opening >= 0   ? ~uint64_t{0}
                           : keep > block ? below(smaller(keep - block, 64))
                                          : 0;
        for (; hits != 0; hits &= hits - 1) {
            const int at = lowest_bit(hits);
            if (opening < 0) {
                if (block + at >= keep) {
                    opening = block + at;
                    removed |= from(at);
                }
            } else if (block + at >= opening + 2) {
                removed &= below(smaller(at + 2, 64));
                keep = block + at + 2;
                opening = -1;
            }
        }
        if (removed == 0) {
            out = keep_all(text, out, block, bytes);
        } else if (removed != ~uint64_t{0}) {
            out = write_kept<true>(text, size, out, block, bytes, ~removed);
        }
    }
    return Progress{block, out, opening >= 0 ? opening : larger(keep, block), opening};
}
#else
Progress remove_characters_blocks(char *, int64_t, char, int64_t) { return Progress{}; }
Progress remove_spans_blocks(char *, int64_t, char, char) { return Progress{}; }
#endif

// The length of the text from `read` on: up to its NUL among the first `size` bytes.
int64_t text_end(const char *text, int64_t read, int64_t size) {
    if (read >= size) return size;
    const void *nul = std::memchr(text + read, '\0', static_cast<size_t>(size - read));
    return nul == nullptr ? size : static_cast<const char *>(nul) - text;
}

void remove_characters(char *text, int64_t size, int code, int count) {
    // A count below 0 removes nothing: the removal would take no characters, or move the text
    // backwards over its own end.
    if (count < 0 || size <= 0) return;
    if (!matches_a_byte(code)) return;
    // An occurrence takes `count` characters after it, as many as there are, and the end is made
    // up with spaces: for a count of 10 or more as well, and for an occurrence too near the end
    // for its count, which takes the rest of the text with it. The scan ends at the text's end:
    // the spaces owed behind it are never examined.
    const int64_t width = int64_t{count} + 1;
    const char byte = byte_matching(code);
    const Progress done = remove_characters_blocks(text, size, byte, width);
    // Until the text's end is known, the runs kept are read within the string's storage.
    int64_t read = done.read;
    CharacterRemoval edit =
        scan_blocks<0>(text, read, size, byte,
                       CharacterRemoval{Writer(text, size, done.written), width, done.keep});
    const int64_t length = text_end(text, read, size);
    edit.out = Writer(text, length, edit.out.written());
    edit = scan(text, read, length, byte, edit);
    edit.out.keep(edit.keep, length);
    edit.out.finish();
}

void remove_spans(char *text, int64_t size, int code1, int code2) {
    if (!matches_a_byte(code1) || !matches_a_byte(code2) || size <= 0) return;
    // Markers wholly inside the text.
    const char byte1 = byte_matching(code1);
    const Progress done = remove_spans_blocks(text, size, byte1, byte_matching(code2));
    int64_t read = done.read;
    SpanRemoval edit = scan_blocks<1>(
        text, read, size, byte1,
        SpanRemoval{Writer(text, size, done.written), text, code2, done.keep, done.opening});
    const int64_t length = text_end(text, read, size);
    if (length <= 0) return;
    edit.out = Writer(text, length, edit.out.written());
    edit = scan(text, read, length - 1, byte1, edit);
    Writer &out = edit.out;
    int64_t keep = edit.keep, opening = edit.opening;

    // A marker at the text's last byte, or among the spaces owed behind it: the byte after the
    // last is an owed space, or the terminator when nothing has been removed.
    const int64_t gap = keep - out.written();
    auto seen = [&](int64_t at) -> char {
        if (at < length) return text[at];
        return at < length + gap ? ' ' : '\0';
    };
    auto marker_at = [&](int64_t at) {
        return matches(seen(at), code1) && matches(seen(at + 1), code2);
    };
    if (opening < 0 && length - 1 >= keep && marker_at(length - 1)) opening = length - 1;
    if (opening >= 0) {
        // The owed spaces all look alike but for the last, before the terminator: the first of
        // them that the search reaches and the last need a look.
        const int64_t from = opening + 2, limit = length + gap;
        const int64_t looks[] = {length - 1, larger(from, length), limit - 1};
        for (int64_t at : looks) {
            if (at >= from && at < limit && marker_at(at)) {
                out.keep(keep, opening);
                keep = limit;  // the closing marker ends at or past the text's end
                break;
            }
        }
    }
    // Once an opening marker finds no closing one, no later marker can: the rest stays.
    out.keep(keep, length);
    out.finish();
}

constexpr Removals forms = {remove_characters, remove_spans};

}  // namespace

extern const Removals *const removal_table;
const Removals *const removal_table = &forms;

}  // namespace MORV_FORM
}  // namespace morv::strings

#include "core/form_end.h"

#else
// A form the compiler cannot make: no table.
namespace morv::strings {
inline namespace MORV_FORM {
extern const Removals *const removal_table;
const Removals *const removal_table = nullptr;
}  // namespace MORV_FORM
}  // namespace morv::strings
#endif
