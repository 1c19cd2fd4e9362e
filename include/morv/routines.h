/* routines.h: the routine table, the library's boundary for every host, the registration of a
 * host, and the platform services that the workstation routines reach.
 *
 * morv_routines() lists every xBase-callable routine under the name xBase code spells it with,
 * and the arguments it writes. The C functions behind the names are declared here too, from the
 * same list (routines.def), so that a host may also call one directly. */
#ifndef MORV_ROUTINES_H
#define MORV_ROUTINES_H

#include <stddef.h>
#include <stdint.h>

#include <morv/export.h>
#include <morv/host.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*morv_routine_fn)(void);
typedef struct morv_routine {
    const char *name; /* as xBase code spells it: ZCOLSTRING, _SPOOL */
    morv_routine_fn fn;
    /* MORV_ARG(n) for each argument n whose string the routine may write into: a host passes a
     * private copy of such an argument when it is given by value, and the storage as it is of
     * every other argument. */
    unsigned writes;
} morv_routine;

/* Every routine, in the order of routines.def; *count receives their number when count is not NULL. */
MORV_API const morv_routine *morv_routines(size_t *count);

/* The argument position n in the `writes` column of routines.def. */
#define MORV_ARG(n) (1u << (n))

#define MORV_ROUTINE(xbase_name, c_name, writes) MORV_API void morv_##c_name(void);
#include <morv/routines.def>
#undef MORV_ROUTINE

/* Makes h the host of the routines that the calling thread runs, and returns the host it had
 * (NULL for none), as it was registered. A host registers itself around each call and restores
 * the one before, so that hosts may share a process, a thread, or even nest; a thread without a
 * host gives the routines no arguments and drops their results, and an operation that h leaves
 * NULL does the same (<morv/host.h>). */
MORV_API const morv_host *morv_set_host(const morv_host *h);

/* Makes *call the call under way on the calling thread: its host's operations, as morv_set_host
 * registers them, and its arguments' records, where it gives them (<morv/host.h>). When before
 * is not NULL, it receives the registration replaced (its host as morv_current_host() gives it),
 * to be given back to morv_set_call as the call ends, with NULL for before. Records whose sizes
 * this library does not know are not read: the arguments are then read through the operations.
 * A host registered by morv_set_host inside this call, and restored by it, leaves the operations
 * alone registered: the records, which give the same answers, are no longer read. */
MORV_API void morv_set_call(const morv_call *call, morv_call *before);

/* The calling thread's host, never NULL: for a routine of a caller's own, which reaches its
 * arguments through it as the library's routines do. It is the table as registered, so an
 * operation that the table leaves NULL is NULL here too. */
MORV_API const morv_host *morv_current_host(void);

/* The forms of the routines' kernels that this build holds, each compiled for one instruction set,
 * narrowest first and separated by spaces ("baseline ssse3 avx2 avx512" on x86, "baseline"
 * elsewhere), and the one that runs on this processor: the widest held that it runs, or a
 * narrower one that the environment variable MORV_FORM names when the program starts (a routine
 * with no kernels of that form runs its widest narrower one). Both strings are static. */
MORV_API const char *morv_built_forms(void);
MORV_API const char *morv_running_form(void);

/* The same under their earlier names, kept as aliases for one release. */
MORV_API const char *morv_forms(void);
MORV_API const char *morv_form(void);

/* STATION, ZDISPCOMB, _SETSPOOL and _SPOOL reach the network shell and the video BIOS through
 * these four operations and nothing else. The default backend is a workstation without a
 * network shell: connection number 0, display code 8 (VGA, colour), both capture services
 * failing. An operation that a backend leaves NULL is the default's. */
typedef struct morv_services {
    /* NetWare Get Connection Number */
    uint8_t (*connection_number)(void);
    /* BIOS Read Display Combination Code: the active code */
    uint8_t (*display_combination)(void);
    /* nonzero when the service reports success */
    int (*set_capture_flags)(const uint8_t *record, uint16_t length);
    /* status byte, 0 for success */
    uint8_t (*lpt_capture)(uint8_t subfunction);
} morv_services;
/* NULL restores the default. */
MORV_API void morv_set_services(const morv_services *s);

#ifdef __cplusplus
}
#endif

#endif
