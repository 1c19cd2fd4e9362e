// The removal's edits for the baseline instruction set.
#define MORV_FORM baseline
#include "strings/remove.inl"
