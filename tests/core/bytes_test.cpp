// The library's byte operations on strings, and Text's bounded copy built on them.
#include "core/bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"

namespace {

TEST(CopyOperations, FollowTheirByteRules) {
    char d[8] = "xxxxxxx";
    morv::copy_bounded(d, "ab", 5);
    EXPECT_EQ(std::string(d, 7), std::string("ab\0\0\0xx", 7)) << "NUL-filled to n";
    morv::copy_bounded(d, "abcdefg", 3);
    EXPECT_EQ(std::string(d, 7), std::string("abc\0\0xx", 7)) << "no NUL when s is long";
    morv::copy_bounded(d, "zz", 0);
    EXPECT_EQ(d[0], 'a') << "n = 0 writes nothing";

    char overlap[] = "abcdef";
    morv::copy_string(overlap, overlap + 2);
    EXPECT_STREQ(overlap, "cdef");

    // Overlapping bounded copies give the bytes of a copy from the front, byte by byte.
    char before[] = "abcdef";
    morv::copy_bounded(before, before + 2, 5);
    EXPECT_EQ(std::string(before, 6), std::string("cdef\0f", 6)) << "d before s";
    char inside[] = "abc\0ef";
    morv::copy_bounded(inside + 1, inside, 5);
    EXPECT_EQ(std::string(inside, 6), std::string("aaaaaa", 6)) << "d inside s: reads its writes";
    EXPECT_EQ(morv::string_length("ab\0c"), 2u);
    EXPECT_EQ(morv::string_length(nullptr), 0u);

    // Past `readable` bytes the source reads as NUL.
    char bounded[6] = "xxxxx";
    morv::copy_bounded(bounded, "abcd", 2, 5);
    EXPECT_EQ(std::string(bounded, 5), std::string("ab\0\0\0", 5));
}

// Text::copy_bounded inside both strings, at the edges of each: a table of offsets, sources and
// counts against the byte-by-byte statement of the copy.
std::string bounded_by_steps(std::string target, int64_t offset, const std::string &source,
                             int64_t source_offset, int64_t n) {
    const auto at = [&](int64_t i) {
        return i >= 0 && i < static_cast<int64_t>(source.size()) ? source[static_cast<size_t>(i)]
                                                                 : '\0';
    };
    bool ended = false;
    for (int64_t i = 0; i < n; ++i) {
        const char byte = ended ? '\0' : at(source_offset + i);
        ended = byte == '\0';
        const int64_t to = offset + i;
        if (to >= 0 && to < static_cast<int64_t>(target.size()))
            target[static_cast<size_t>(to)] = byte;
    }
    return target;
}

TEST(TextCopyBounded, HoldsEveryWriteInsideTheTarget) {
    const std::string sources[] = {"", "ab", "abcdefgh", std::string("ab\0cdefg", 8)};
    for (const std::string &source_bytes : sources)
        for (int64_t offset : {-10, -3, -1, 0, 1, 5, 7, 8, 12})
            for (int64_t source_offset : {-4, -1, 0, 1, 2, 3, 8, 9})
                for (int64_t n : {-1, 0, 1, 2, 3, 4, 8, 20}) {
                    SCOPED_TRACE(testing::Message()
                                 << "source " << source_bytes.size() << " offset " << offset
                                 << " from " << source_offset << " n " << n);
                    std::string target = "TTTTTTTT", source = source_bytes;
                    const std::string expected =
                        bounded_by_steps(target, offset, source, source_offset, n);
                    morv::Text::of(target.data(), static_cast<int64_t>(target.size()))
                        .copy_bounded(
                            offset,
                            morv::Text::of(source.data(), static_cast<int64_t>(source.size())),
                            source_offset, n);
                    EXPECT_EQ(target, expected);
                }
}

TEST(TextCopyBounded, ReadsItsOwnWritesWhereTheTargetLiesInsideTheSource) {
    // One string as both target and source, as a variable passed twice: from the front, byte by
    // byte, each read after the writes before it.
    for (int64_t offset : {1, 2, 5})
        for (int64_t n : {1, 3, 6, 20}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " n " << n);
            std::string bytes("abcde\0gh", 9), expected = bytes;
            bool ended = false;
            for (int64_t i = 0; i < n && offset + i < 9; ++i) {
                const char byte = ended ? '\0' : expected[static_cast<size_t>(i)];
                ended = byte == '\0';
                expected[static_cast<size_t>(offset + i)] = byte;
            }
            const morv::Text text = morv::Text::of(bytes.data(), 9);
            text.copy_bounded(offset, text, 0, n);
            EXPECT_EQ(bytes, expected);
        }
}

}  // namespace
