/* routines.h: the routine table, the library's boundary for every host.
 *
 * morv_routines() lists every xBase-callable routine under the name xBase code spells it with.
 * The C functions behind the names are declared here too, from the same list (routines.def),
 * so that a host may also call one directly. */
#ifndef MORV_ROUTINES_H
#define MORV_ROUTINES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*morv_routine_fn)(void);
typedef struct morv_routine {
    const char *name;
    morv_routine_fn fn;
} morv_routine;

/* Every routine, in the order of routines.def; *count receives their number when count is not NULL. */
const morv_routine *morv_routines(size_t *count);

/* The argument position n in the `writes` column of routines.def. */
#define MORV_ARG(n) (1u << (n))

#define MORV_ROUTINE(xbase_name, c_name, writes) void morv_##c_name(void);
#include <morv/routines.def>
#undef MORV_ROUTINE

#ifdef __cplusplus
}
#endif

#endif
