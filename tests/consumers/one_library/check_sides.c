/* What both sides of one program see of one settings store. */
#include <stdio.h>
#include <string.h>

#include "sides.h"

static int expect_name(const char *what, const char *read, const char *expected) {
    if (strcmp(read, expected) == 0) return 0;
    fprintf(stderr, "%s: read \"%s\", expected \"%s\"\n", what, read, expected);
    return 1;
}

int check_sides(store_fn c_store, read_fn c_read, store_fn cpp_store, read_fn cpp_read) {
    int failures = 0;
    c_store("FROM C");
    failures += expect_name("stored from C, read through morv::call", cpp_read(), "FROM C");
    cpp_store("FROM C++");
    failures += expect_name("stored through morv::call, read from C", c_read(), "FROM C++");
    return failures == 0 ? 0 : 1;
}
