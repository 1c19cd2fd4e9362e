/* Both sides as plug-ins that the program loads while it runs, each with its own library
 * (RTLD_LOCAL, as a host loads its plug-ins), in the order the command line gives:
 *     loaded C_PLUGIN CPP_PLUGIN   or   loaded CPP_PLUGIN C_PLUGIN */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "sides.h"

static void *symbol(void *library, const char *name) {
    void *p = dlsym(library, name);
    if (p == NULL) fprintf(stderr, "no %s: %s\n", name, dlerror());
    return p;
}

int main(int argc, char **argv) {
    void *libraries[2] = {NULL, NULL};
    if (argc != 3) {
        fputs("usage: loaded PLUGIN PLUGIN\n", stderr);
        return 2;
    }
    for (int i = 0; i < 2; ++i) {
        libraries[i] = dlopen(argv[i + 1], RTLD_NOW | RTLD_LOCAL);
        if (libraries[i] == NULL) {
            fprintf(stderr, "cannot load %s: %s\n", argv[i + 1], dlerror());
            return 1;
        }
    }
    /* Whichever was loaded first, the C side is the plug-in that has c_store_name. */
    void *c = libraries[0], *cpp = libraries[1];
    if (dlsym(c, "c_store_name") == NULL) {
        c = libraries[1];
        cpp = libraries[0];
    }
    void *c_store = symbol(c, "c_store_name"), *c_read = symbol(c, "c_read_name");
    void *cpp_store = symbol(cpp, "cpp_store_name"), *cpp_read = symbol(cpp, "cpp_read_name");
    if (c_store == NULL || c_read == NULL || cpp_store == NULL || cpp_read == NULL) return 1;
    store_fn store_c, store_cpp;
    read_fn read_c, read_cpp;
    /* Object pointers to function pointers, as POSIX allows for dlsym's results. */
    memcpy(&store_c, &c_store, sizeof store_c);
    memcpy(&read_c, &c_read, sizeof read_c);
    memcpy(&store_cpp, &cpp_store, sizeof store_cpp);
    memcpy(&read_cpp, &cpp_read, sizeof read_cpp);
    if (check_sides(store_c, read_c, store_cpp, read_cpp) != 0) return 1;
    printf("one settings store, loaded in the order %s, %s\n", argv[1], argv[2]);
    return 0;
}
