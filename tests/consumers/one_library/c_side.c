/* The C side of one program: the application name stored and read through the routine table
 * under a host of its own, which knows one argument, a string passed by value, and a text
 * result. */
#include <stddef.h>
#include <string.h>

#include <morv/host.h>
#include <morv/routines.h>

#include "sides.h"

static const char *given; /* the argument, or NULL for none */
static char result[64];

static int param_count(void) { return given != NULL ? 1 : 0; }
static int param_type(int n) { return n == 1 && given != NULL ? MORV_CHARACTER : MORV_NIL; }
/* ZAPPNAME's row marks no argument as written: the storage is handed over as it is. */
static char *param_string(int n) { return n == 1 ? (char *)given : NULL; }
static size_t param_length(int n) { return n == 1 && given != NULL ? strlen(given) : 0; }
static int16_t param_int(int n) {
    (void)n;
    return 0;
}
static int param_logical(int n) {
    (void)n;
    return 0;
}
static void return_nil(void) {}
static void return_int(int16_t v) { (void)v; }
static void return_string(const char *p) {
    strncpy(result, p != NULL ? p : "", sizeof result - 1);
    result[sizeof result - 1] = '\0';
}
static void return_logical(int v) { (void)v; }

static const morv_host host = {param_count,   param_type,    param_string, param_length,
                               param_int,     param_logical, return_nil,   return_int,
                               return_string, return_logical};

static const char *application_name(const char *name) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    result[0] = '\0';
    for (size_t i = 0; i < count; ++i) {
        if (strcmp(table[i].name, "ZAPPNAME") != 0) continue;
        given = name;
        const morv_host *outer = morv_set_host(&host);
        table[i].fn();
        morv_set_host(outer);
        given = NULL;
    }
    return result;
}

void c_store_name(const char *name) { application_name(name); }
const char *c_read_name(void) { return application_name(NULL); }
