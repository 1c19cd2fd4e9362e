/* A host of its own, written in C against host.h and routines.h alone, linked against the
 * routine library without the embedded runtime: it calls routines through morv_routines(). */
#include <stdio.h>
#include <string.h>

#include <morv/host.h>
#include <morv/routines.h>

typedef struct {
    int type;
    char *text;
    size_t length;
    double number;
    int truth;
} arg;

static arg args[4];
static int arg_count;
static char result_text[64];
static int result_type;
static double result_number;

int morv_param_count(void) { return arg_count; }
int morv_param_type(int n) { return n >= 1 && n <= arg_count ? args[n - 1].type : 0; }
char *morv_param_string(int n) { return morv_param_type(n) & 1 ? args[n - 1].text : NULL; }
size_t morv_param_length(int n) { return morv_param_type(n) & 1 ? args[n - 1].length : 0; }
int16_t morv_param_int(int n) { return morv_param_type(n) & 2 ? (int16_t)args[n - 1].number : 0; }
int morv_param_logical(int n) { return morv_param_type(n) & 4 ? args[n - 1].truth : 0; }
void morv_return_nil(void) {}
void morv_return_int(int16_t v) {
    result_type = 2;
    result_number = v;
}
void morv_return_logical(int v) {
    result_type = 4;
    result_number = v;
}
void morv_return_string(const char *p) {
    result_type = 1;
    strncpy(result_text, p, sizeof result_text - 1);
}
void morv_copy_string(char *d, const char *s) {
    while ((*d++ = *s++) != '\0') {}
}
void morv_copy_bounded(char *d, const char *s, uint16_t n) {
    uint16_t i = 0;
    for (; i < n && s[i] != '\0'; ++i) d[i] = s[i];
    for (; i < n; ++i) d[i] = '\0';
}
size_t morv_string_length(const char *p) { return strlen(p); }

static morv_routine_fn find(const char *name) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    for (size_t i = 0; i < count; ++i)
        if (strcmp(table[i].name, name) == 0) return table[i].fn;
    return NULL;
}

static int failures;
static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    static char code[] = "4>3>10Y";
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);

    /* Every routine runs without arguments. */
    for (size_t i = 0; i < count; ++i) {
        arg_count = 0;
        table[i].fn();
    }

    arg_count = 1;
    args[0] = (arg){4, NULL, 0, 0, 1};
    find("ZISCOLOR")();
    args[0] = (arg){1 + 32, code, 7, 0, 0};
    find("ZCOLSTRING")();
    expect(result_type == 1 && strcmp(result_text, "4>3>10Y") == 0,
           "ZCOLSTRING returns the old code");

    arg_count = 0;
    find("ZCDEFAULT")();
    expect(strcmp(result_text, "GR+/BG ,GR+/B  ") == 0, "ZCDEFAULT after the colour decode");
    find("ZASCRBACK")();
    expect(result_type == 2 && result_number == 65, "ZASCRBACK after the colour decode");
    find("ZEXPLODE")();
    expect(result_type == 4 && result_number == 1, "ZEXPLODE after the colour decode");

    if (failures == 0) printf("own host: %zu routines, all checks passed\n", count);
    return failures == 0 ? 0 : 1;
}
