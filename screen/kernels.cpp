// The choice among the forms of the screen kernels (kernels.h) at run time.
#include "screen/kernels.h"

namespace morv::screen {
// Each form's table, from its unit (kernels.inl); null where the compiler cannot make the form.
inline namespace baseline {
extern const Kernels *const form_kernels;
}
inline namespace ssse3 {
extern const Kernels *const form_kernels;
}
inline namespace avx2 {
extern const Kernels *const form_kernels;
}
inline namespace avx512 {
extern const Kernels *const form_kernels;
}

// Read at each call, not copied into a table of this unit, so that a call during another
// unit's static initialisation finds them too.
const Kernels *form_kernels(Isa isa) {
    switch (isa) {
        case Isa::ssse3:
            return ssse3::form_kernels;
        case Isa::avx2:
            return avx2::form_kernels;
        case Isa::avx512:
            return avx512::form_kernels;
        default:
            return baseline::form_kernels;
    }
}

const Kernels &kernels() {
    const Kernels *const tables[isa_count] = {baseline::form_kernels, ssse3::form_kernels,
                                              avx2::form_kernels, avx512::form_kernels};
    return current_forms(tables);
}

}  // namespace morv::screen
