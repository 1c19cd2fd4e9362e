// form_end.h: closes the target region that form_begin.h opened.
#if MORV_TARGET_REGIONS && MORV_FORM_NUMBER != MORV_FORM_NUMBER_baseline
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
