// Linked into the test programs, and into the morv program in a sanitized build only: fontconfig
// leaves unreachable a few bytes it allocates while it reads its configuration, so a run under
// LeakSanitizer reports only its own leaks. The installed program carries none of this.
extern "C" const char *__lsan_default_suppressions();
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char *__lsan_default_options();
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }
