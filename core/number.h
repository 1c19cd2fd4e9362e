/* number.h: a number as the routines receive it, for the project's hosts (the embedded runtime in
 * C++ and the Harbour adapter in C): the fraction dropped toward zero, the low 16 bits of the
 * whole part, 0 for NaN and the infinities. A header of C that C++ includes as it is. */
#ifndef MORV_CORE_NUMBER_H
#define MORV_CORE_NUMBER_H

#include <math.h>
#include <stdint.h>

#ifdef __cplusplus
#define MORV_NUMBER_CAST(type, x) static_cast<type>(x)
#else
#define MORV_NUMBER_CAST(type, x) ((type)(x))
#endif

/* Within 64 bits the conversion to a wide integer drops the fraction toward zero and keeps every
 * bit; beyond them fmod, which is exact, finds the same low 16 bits. */
static inline int16_t morv_low_16_bits(double x) {
    if (x > -0x1p63 && x < 0x1p63)
        return MORV_NUMBER_CAST(int16_t,
                                MORV_NUMBER_CAST(uint16_t, MORV_NUMBER_CAST(int64_t, x)));
    if (!isfinite(x)) return 0;
    const double low = fmod(trunc(x), 65536.0);
    return MORV_NUMBER_CAST(int16_t, MORV_NUMBER_CAST(uint16_t, MORV_NUMBER_CAST(int32_t, low)));
}

#undef MORV_NUMBER_CAST

#endif
