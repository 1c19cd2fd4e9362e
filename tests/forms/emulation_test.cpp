// The emulation's own operations (testing/simde_avx512.h, those that SIMDe lacks) against plain
// references on random inputs, and its byte compress against the processor's where it has
// VBMI2. Compiled with the emulation forced in, as the emulated units are.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "tests/forms/emulation_native.h"

namespace {

using Bytes = std::array<unsigned char, 64>;

simde__m512i vector_of(const Bytes &bytes) {
    simde__m512i v;
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
}
Bytes bytes_of(simde__m512i v) {
    Bytes bytes;
    std::memcpy(bytes.data(), &v, sizeof v);
    return bytes;
}

// Bytes and masks drawn at random, the masks as often sparse, dense, empty or full.
struct Draws {
    std::mt19937_64 rng{20270104};
    Bytes bytes() {
        Bytes b;
        for (auto &byte : b) byte = static_cast<unsigned char>(rng());
        return b;
    }
    uint64_t mask() {
        switch (rng() % 6) {
            case 0:
                return 0;
            case 1:
                return ~uint64_t{0};
            case 2:
                return rng() & rng() & rng();
            case 3:
                return rng() | rng() | rng();
            default:
                return rng();
        }
    }
};

constexpr int draws = 20000;

TEST(Emulation, CompressPacksTheBytesChosenInOrderAndZeroesTheRest) {
    Draws draw;
    const bool native = morv::testing::native_compress_runs();
    for (int i = 0; i < draws; ++i) {
        const Bytes in = draw.bytes();
        const uint64_t mask = draw.mask();
        // The reference: each chosen byte in turn, by its position.
        Bytes expected{};
        size_t n = 0;
        for (uint64_t m = mask; m != 0; m &= m - 1)
            expected[n++] = in[static_cast<size_t>(__builtin_ctzll(m))];
        const Bytes got = bytes_of(_mm512_maskz_compress_epi8(mask, vector_of(in)));
        ASSERT_EQ(got, expected) << "mask " << std::hex << mask;
        if (native) {
            Bytes hardware;
            morv::testing::native_compress(in.data(), mask, hardware.data());
            ASSERT_EQ(got, hardware) << "mask " << std::hex << mask;
        }
    }
    if (!native) GTEST_LOG_(INFO) << "no VBMI2 here: against the reference alone";
}

TEST(Emulation, MaskedStoreWritesOnlyTheBytesChosen) {
    Draws draw;
    for (int i = 0; i < draws; ++i) {
        const Bytes in = draw.bytes(), before = draw.bytes();
        const uint64_t mask = draw.mask();
        Bytes expected = before, got = before;
        for (int b = 0; b < 64; ++b)
            if (mask >> b & 1) expected[static_cast<size_t>(b)] = in[static_cast<size_t>(b)];
        _mm512_mask_storeu_epi8(got.data(), mask, vector_of(in));
        ASSERT_EQ(got, expected) << "mask " << std::hex << mask;
    }
}

TEST(Emulation, MaskedLoadReadsOnlyTheBytesChosenAndZeroesTheRest) {
    Draws draw;
    for (int i = 0; i < draws; ++i) {
        const Bytes in = draw.bytes();
        const uint64_t mask = draw.mask();
        Bytes expected{};
        for (int b = 0; b < 64; ++b)
            if (mask >> b & 1) expected[static_cast<size_t>(b)] = in[static_cast<size_t>(b)];
        ASSERT_EQ(bytes_of(_mm512_maskz_loadu_epi8(mask, in.data())), expected)
            << "mask " << std::hex << mask;
    }
}

}  // namespace
