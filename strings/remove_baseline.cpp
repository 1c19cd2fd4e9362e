// The removal's edits for the baseline instruction set, and the choice among the forms at run
// time.
#define MORV_FORM baseline
#include "strings/remove.inl"

namespace morv::strings {

const Removals baseline_removals = baseline::forms;

const Removals &removals() { return current_forms(baseline_removals, avx2_removals); }

}  // namespace morv::strings
