/* host.h: what a host supplies so that the routines reach their arguments and results.
 *
 * A host is any runtime, written in C or C++, that calls the routines: it fills one morv_host
 * with its ten operations and registers it with morv_set_host (<morv/routines.h>) on the thread
 * that calls. Argument positions count from 1. Every string a host hands over has one NUL byte
 * behind its storage (a routine may read that byte, never write it); a by-reference string is
 * the variable's own storage, whose length never changes; a by-value string is storage that the
 * caller never sees changed: the host gives a private copy of it to a routine whose row in the
 * routine table marks that argument as written (morv_routine.writes), and the storage as it is
 * to every other. */
#ifndef MORV_HOST_H
#define MORV_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Type flags of param_type. A by-reference argument carries MORV_BY_REFERENCE as well. */
enum {
    MORV_NIL = 0,
    MORV_CHARACTER = 1,
    MORV_NUMERIC = 2,
    MORV_LOGICAL = 4,
    MORV_DATE = 8,
    MORV_ALIAS = 16,
    MORV_BY_REFERENCE = 32,
    MORV_MEMO = 65,
    MORV_ARRAY = 512
};

/* The operations of a host, each about the call under way. An operation that a table leaves
 * NULL is the default's, that of a thread without a host: no arguments (a count of 0, NIL, no
 * string, 0 and .F. for every position) and the result dropped. */
typedef struct morv_host {
    /* The number of arguments passed. */
    int (*param_count)(void);

    /* The type flags of argument n: 0 NIL, 1 character, 2 numeric, 4 logical, 8 date,
     * 16 alias, 65 memo, 512 array, +32 by reference; 0 for a position beyond the last. */
    int (*param_type)(int n);

    /* The storage of argument n when it is a character or memo value; NULL otherwise. */
    char *(*param_string)(int n);

    /* The bytes of that string's storage, NULs inside counted, the NUL behind not; 0 otherwise. */
    size_t (*param_length)(int n);

    /* Argument n as a number: its fraction dropped toward zero, its low 16 bits taken through
     * a wide integer (65543 is 7, 32768 is -32768); 0 for a non-numeric, NaN or an infinity. */
    int16_t (*param_int)(int n);

    /* 1 when argument n is the logical .T.; 0 otherwise, whatever its type. */
    int (*param_logical)(int n);

    /* The call's result: a number, the bytes of p before its first NUL (copied at once; NULL
     * reads as ""), or a logical (nonzero is .T.). A call that sets none yields NIL, and
     * return_nil may leave the result as it is. */
    void (*return_nil)(void);
    void (*return_int)(int16_t v);
    void (*return_string)(const char *p);
    void (*return_logical)(int v);
} morv_host;

#ifdef __cplusplus
}
#endif

#endif
