/* A host of its own: the model for hosting the routines in another runtime. It is written in C
 * against <morv/host.h> and <morv/routines.h> alone, linked against the routine library without
 * the embedded runtime, and keeps the rules every host keeps:
 * - a number reaches a routine with its fraction dropped toward zero and its low 16 bits taken
 *   through a wide integer (65543 is 7, -1 is -1); NaN and the infinities are 0;
 * - every string has one NUL byte behind its storage; a by-reference string is the variable's
 *   own storage, whose length never changes; a by-value string is a copy where the routine's row
 *   of the routine table marks it as written, and the caller's own storage, only read, where it
 *   does not, so that the caller never sees it changed;
 * - a text result is copied whole at the call, however long; a call that sets none yields NIL.
 * It registers its operations around each call, either with morv_set_host alone or with
 * morv_set_call, handing the arguments over as records too (each record the operations' answers
 * for its position), then calls routines by name through morv_routines() and checks what they
 * give, the same in both forms. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <morv/host.h>
#include <morv/routines.h>

/* An xBase value. A string's storage is `length` bytes and one NUL. */
typedef struct {
    int type; /* MORV_NIL, MORV_CHARACTER, MORV_NUMERIC or MORV_LOGICAL */
    char *text;
    size_t length;
    double number;
    int truth;
} value;

/* An argument: a value passed by value, or a variable passed by reference. */
typedef struct {
    value *variable;
    int by_reference;
} argument;

enum { max_arguments = 8 };

/* The call in progress: its arguments (a by-value string is the host's own copy) and result. */
static argument args[max_arguments];
static value copies[max_arguments];
static int arg_count;
static value result;

static void *checked(void *p) {
    if (p == NULL) {
        fputs("own host: out of memory\n", stderr);
        exit(2);
    }
    return p;
}

static char *copy_bytes(const char *s, size_t n) {
    char *copy = checked(malloc(n + 1));
    memcpy(copy, s, n);
    copy[n] = '\0';
    return copy;
}

static value text(const char *s) {
    value v = {MORV_CHARACTER, copy_bytes(s, strlen(s)), strlen(s), 0, 0};
    return v;
}
static value number(double n) {
    value v = {MORV_NUMERIC, NULL, 0, n, 0};
    return v;
}
static value logical(int truth) {
    value v = {MORV_LOGICAL, NULL, 0, 0, truth != 0};
    return v;
}
static void release(value *v) {
    free(v->text);
    v->text = NULL;
    v->type = MORV_NIL;
}

static int param_count(void) { return arg_count; }

static int param_type(int n) {
    if (n < 1 || n > arg_count) return MORV_NIL;
    return args[n - 1].variable->type | (args[n - 1].by_reference ? MORV_BY_REFERENCE : 0);
}

/* Argument n, which the caller has checked to be there. */
static const value *param(int n) { return args[n - 1].variable; }

static char *param_string(int n) {
    return (param_type(n) & MORV_CHARACTER) != 0 ? param(n)->text : NULL;
}

static size_t param_length(int n) {
    return (param_type(n) & MORV_CHARACTER) != 0 ? param(n)->length : 0;
}

static int16_t param_int(int n) {
    if ((param_type(n) & MORV_NUMERIC) == 0 || !isfinite(param(n)->number)) return 0;
    /* fmod is exact: the low 16 bits of the whole part, even beyond 64 bits, in a wide integer. */
    const long wide = (long)fmod(trunc(param(n)->number), 65536.0);
    const unsigned low = (unsigned)(wide & 0xFFFF);
    return (int16_t)(low >= 0x8000 ? (long)low - 0x10000 : (long)low);
}

static int param_logical(int n) {
    return (param_type(n) & MORV_LOGICAL) != 0 ? param(n)->truth : 0;
}

static void return_nil(void) {}

static void return_int(int16_t v) {
    release(&result);
    result = number(v);
}

static void return_logical(int v) {
    release(&result);
    result = logical(v);
}

static void return_string(const char *p) {
    /* Copied before the old result goes: p may point into it. */
    value copy = text(p);
    release(&result);
    result = copy;
}

static const morv_host own_host = {param_count,   param_type,    param_string, param_length,
                                   param_int,     param_logical, return_nil,   return_int,
                                   return_string, return_logical};

/* Whether calls hand their arguments over as records as well as through the operations. */
static int with_records;

/* Calls the routine named `name` with `count` arguments; its result stays in `result`. */
static int call(const char *name, int count, const argument *given) {
    size_t routines = 0;
    const morv_routine *table = morv_routines(&routines);
    const morv_routine *routine = NULL;
    for (size_t i = 0; i < routines && routine == NULL; ++i)
        if (strcmp(table[i].name, name) == 0) routine = &table[i];
    if (routine == NULL || count > max_arguments) return 0;

    /* A by-value string that the routine writes is a copy; every other argument is the caller's. */
    int copied[max_arguments] = {0};
    for (int i = 0; i < count; ++i) {
        args[i] = given[i];
        if (!given[i].by_reference && given[i].variable->text != NULL &&
            (routine->writes & MORV_ARG(i + 1)) != 0) {
            copies[i] = *given[i].variable;
            copies[i].text = copy_bytes(copies[i].text, copies[i].length);
            args[i].variable = &copies[i];
            copied[i] = 1;
        }
    }
    arg_count = count;
    release(&result);
    if (with_records) {
        morv_arg records[max_arguments];
        for (int n = 1; n <= count; ++n) {
            const morv_arg record = {param_string(n), param_length(n), param_type(n), param_int(n),
                                     (int16_t)param_logical(n)};
            records[n - 1] = record;
        }
        const morv_call registered = MORV_CALL(&own_host, records, count);
        morv_call outer;
        morv_set_call(&registered, &outer);
        routine->fn();
        morv_set_call(&outer, NULL);
    } else {
        const morv_host *outer = morv_set_host(&own_host);
        routine->fn();
        morv_set_host(outer);
    }
    for (int i = 0; i < count; ++i)
        if (copied[i]) release(&copies[i]);
    arg_count = 0;
    return 1;
}

static int failures;
static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}
static int result_is_text(const char *expected) {
    return result.type == MORV_CHARACTER && strcmp(result.text, expected) == 0;
}
static int result_is_number(double expected) {
    return result.type == MORV_NUMERIC && result.number == expected;
}

/* Every check, in the form with_records names. */
static void checks(void) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);

    /* Every routine runs without arguments. */
    for (size_t i = 0; i < count; ++i) expect(call(table[i].name, 0, NULL), table[i].name);

    value colour = logical(1);
    call("ZISCOLOR", 1, (argument[]){{&colour, 0}});
    value code = text("PA1234Y");
    expect(call("ZCOLSTRING", 1, (argument[]){{&code, 1}}) && result_is_text("4>3>10Y"),
           "ZCOLSTRING returns the code before it");
    expect(strcmp(code.text, "P11334Y") == 0 && code.length == 7,
           "ZCOLSTRING rewrites a by-reference code in place");
    call("ZCDEFAULT", 0, NULL);
    expect(result_is_text("B  /B  ,BG /BG "), "ZCDEFAULT after the colour decode");
    call("ZEXPLODE", 0, NULL);
    expect(result.type == MORV_LOGICAL && result.truth == 1, "ZEXPLODE after the colour decode");

    value by_value = text("PA1234Y");
    call("ZCOLSTRING", 1, (argument[]){{&by_value, 0}});
    expect(strcmp(by_value.text, "PA1234Y") == 0, "a by-value code stays as the caller has it");

    /* The number rules, through an accessor that keeps param_int's value: ZADEFAULT. */
    const struct {
        double given;
        double kept;
        const char *why;
    } numbers[] = {
        {2.9, 2, "fraction dropped"},
        {-2.9, -2, "toward zero"},
        {65536 + 7.5, 7, "low 16 bits"},
        {32768, -32768, "read as signed"},
        {-32769, 32767, "negative wrap"},
        {ldexp(1, 64) + 40960, -24576, "beyond 64 bits"},
        {NAN, 0, "NaN"},
        {-INFINITY, 0, "infinity"},
    };
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i) {
        value given = number(numbers[i].given);
        call("ZADEFAULT", 1, (argument[]){{&given, 0}});
        call("ZADEFAULT", 0, NULL);
        expect(result_is_number(numbers[i].kept), numbers[i].why);
    }

    /* A long string passed by reference is edited in its own storage; its length stays. */
    value long_text = text(
        "AxxB...................................................................................."
        "C");
    const size_t length = long_text.length;
    value x = number('x'), none_after = number(0);
    call("ZSTRRCHAR", 3, (argument[]){{&long_text, 1}, {&x, 0}, {&none_after, 0}});
    expect(long_text.length == length && strlen(long_text.text) == length &&
               strncmp(long_text.text, "AB...", 5) == 0 &&
               strcmp(long_text.text + length - 3, "C  ") == 0,
           "ZSTRRCHAR removes in place and refills the end with spaces");

    /* A routine's text result, from a buffer of its own, and a number from its table: the arm
     * code of the cell where a single vertical line crosses a double horizontal one, from the
     * 3 x 3 cells around it (character and attribute, row by row), and the character for it. */
    value cells = text(
        " \x07\xb3\x07 \x07"
        "\xcd\x07 \x07\xcd\x07"
        " \x07\xb3\x07 \x07");
    expect(call("ZCALCGRAPH", 1, (argument[]){{&cells, 0}}) && result_is_text("1212"),
           "ZCALCGRAPH returns the arm code of the neighbours' strokes");
    value arms = number(1212);
    expect(call("QURGG", 1, (argument[]){{&arms, 0}}) && result_is_number(-40),
           "QURGG returns the junction character, as a signed byte");

    release(&result);
    release(&colour);
    release(&code);
    release(&by_value);
    release(&long_text);
    release(&cells);
}

/* Through the operations alone, or with --records as records too: one form a run, as each starts
 * from the settings at load. */
int main(int argc, char **argv) {
    with_records = argc > 1 && strcmp(argv[1], "--records") == 0;
    checks();
    size_t count = 0;
    morv_routines(&count);
    if (failures == 0)
        printf("own host: %zu routines, all checks passed through %s\n", count,
               with_records ? "records" : "operations");
    return failures == 0 ? 0 : 1;
}
