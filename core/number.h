// number.h: a number as the routines receive it, for the project's hosts (the embedded runtime and
// the Harbour adapter, whose host.c is compiled as C++ too): the fraction dropped toward zero, the
// low 16 bits of the whole part, 0 for NaN and the infinities.
#ifndef MORV_CORE_NUMBER_H
#define MORV_CORE_NUMBER_H

#include <cmath>
#include <cstdint>

namespace morv {

// Within 64 bits the conversion to a wide integer drops the fraction toward zero and keeps every
// bit; beyond them fmod, which is exact, finds the same low 16 bits.
inline int16_t low_16_bits(double x) {
    if (x > -0x1p63 && x < 0x1p63) [[likely]]
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(x)));
    if (!std::isfinite(x)) return 0;
    const double low = std::fmod(std::trunc(x), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(low)));
}

}  // namespace morv

#endif
