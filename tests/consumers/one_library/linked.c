/* Both sides linked into the program, with the libraries in the order the link line gives. */
#include <stdio.h>

#include "sides.h"

int main(void) {
    if (check_sides(c_store_name, c_read_name, cpp_store_name, cpp_read_name) != 0) return 1;
    puts("one settings store, linked");
    return 0;
}
