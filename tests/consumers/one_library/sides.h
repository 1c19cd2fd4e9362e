/* The two sides of one program, each reaching the settings store its own way: C through the
 * routine table and a host of its own (c_side.c), C++ through the embedded runtime
 * (cpp_side.cpp). Each stores the application name, and reads it back as a string that lives
 * until its next call. */
#ifndef SIDES_H
#define SIDES_H

#ifdef __cplusplus
extern "C" {
#endif

void c_store_name(const char *name);
const char *c_read_name(void);
void cpp_store_name(const char *name);
const char *cpp_read_name(void);

/* Each side stores a name that the other reads; 0 when both read what the other stored, else
 * what went wrong on stderr and 1. The functions are the sides' own, or those of libraries that
 * the caller loaded. */
typedef void (*store_fn)(const char *);
typedef const char *(*read_fn)(void);
int check_sides(store_fn c_store, read_fn c_read, store_fn cpp_store, read_fn cpp_read);

#ifdef __cplusplus
}
#endif

#endif
