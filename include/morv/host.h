/* host.h: the one interface through which every routine reaches its arguments and results.
 *
 * Any runtime written in C or C++ can host the routines by implementing these operations.
 * Argument positions count from 1. Every string a host hands over has one NUL byte behind its
 * storage (a routine may read that byte, never write it); a by-reference string is the
 * variable's own storage, whose length never changes; a by-value string is storage that the
 * caller never sees changed. */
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

int morv_param_count(void);
int morv_param_type(
    int n); /* 0 NIL, 1 character, 2 numeric, 4 logical, 8 date, 16 alias, 65 memo, 512 array; +32 by reference */
char *morv_param_string(int n); /* NULL unless argument n is a character or memo value */
size_t morv_param_length(
    int n); /* bytes of that string's storage, NULs inside counted; 0 otherwise */
int16_t morv_param_int(
    int n); /* trunc toward zero, low 16 bits; 0 for non-numerics, NaN, infinities */
int morv_param_logical(int n); /* 1 or 0; 0 unless argument n is a logical */
void morv_return_nil(void);
void morv_return_int(int16_t v);
void morv_return_string(const char *p); /* copies the bytes before the first NUL */
void morv_return_logical(int v);
void morv_copy_string(char *d, const char *s);
void morv_copy_bounded(char *d, const char *s, uint16_t n);
size_t morv_string_length(const char *p);

#ifdef __cplusplus
}
#endif

#endif
