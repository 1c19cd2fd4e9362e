/* host.h: what a host supplies so that the routines reach their arguments and results.
 *
 * A host is any runtime, written in C or C++, that calls the routines: it fills one morv_host
 * with its ten operations and registers it with morv_set_host (<morv/routines.h>) on the thread
 * that calls. Argument positions count from 1. Every string a host hands over has one NUL byte
 * behind its storage (a routine may read that byte, never write it); a by-reference string is
 * the variable's own storage, whose length never changes; a by-value string is storage that the
 * caller never sees changed: the host gives a private copy of it to a routine whose row in the
 * routine table marks that argument as written (morv_routine.writes), and the storage as it is
 * to every other.
 *
 * A host may also hand the arguments of each call over as data, one morv_arg a position,
 * registered with morv_set_call: a routine then reads an argument with a load and a bounds test
 * instead of calling an operation. The records are the operations' answers, not a second set of
 * rules: a host that gives them still gives the operations, with the same answers. */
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

/* One argument as data: the answers of the operations above for its position, so that a
 * routine reads them without a call. */
typedef struct morv_arg {
    char *string;    /* param_string: the storage of a character or memo value, else NULL */
    size_t length;   /* param_length: its bytes, NULs inside counted; 0 otherwise */
    int type;        /* param_type: the type flags, MORV_BY_REFERENCE included */
    int16_t number;  /* param_int: the low 16 bits as param_int takes them; 0 for a non-numeric */
    int16_t logical; /* param_logical: 1 for the logical .T., 0 otherwise */
} morv_arg;

/* A call as a host registers it with morv_set_call (<morv/routines.h>): its operations and, if
 * the host gives them, its arguments' records. Fill it with MORV_CALL, which sets the two sizes
 * by which a later version of this header, whose structures may only grow, tells this one's. The
 * records are read for the length of the call and must not change during it; a position beyond
 * count reads as NIL without asking the operations. Without records (args NULL) every argument
 * is read through the operations. */
typedef struct morv_call {
    size_t size;           /* sizeof (morv_call) */
    const morv_host *host; /* the operations: the results, and the arguments where args is NULL */
    const morv_arg *args;  /* args[0] is argument 1, args[count - 1] the last; or NULL */
    size_t arg_size;       /* sizeof (morv_arg) */
    int count;             /* with args, the arguments passed (param_count), each with its record */
} morv_call;

#define MORV_CALL(host, args, count) \
    { sizeof(morv_call), (host), (args), sizeof(morv_arg), (count) }

#ifdef __cplusplus
}
#endif

#endif
