// For programs built with LeakSanitizer: fontconfig leaves unreachable a few bytes it allocates
// while it reads its configuration. The leak is fontconfig's; each program that draws includes
// this header once, so that a sanitized run reports only its own leaks.
#ifndef MORV_VIEW_LSAN_SUPPRESSIONS_H
#define MORV_VIEW_LSAN_SUPPRESSIONS_H

extern "C" const char *__lsan_default_suppressions();
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char *__lsan_default_options();
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }

#endif
