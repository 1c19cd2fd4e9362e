// The choice among the forms of the screen kernels (kernels.h) at run time: each form's table
// from its unit (kernels.inl), null where the compiler cannot make the form.
#include "screen/kernels.h"

namespace morv::screen {

MORV_FORM_TABLES(Kernels, kernel_table, kernel_forms, form_kernels)

const Kernels &kernels() { return current_table(form_kernels); }

}  // namespace morv::screen
