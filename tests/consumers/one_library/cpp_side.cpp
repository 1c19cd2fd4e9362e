// The C++ side of one program: the application name stored and read through the embedded
// runtime.
#include <string>

#include <morv/runtime.h>

#include "sides.h"

void cpp_store_name(const char *name) { morv::call("ZAPPNAME", {morv::Value::character(name)}); }

const char *cpp_read_name() {
    static std::string name;
    name = std::string(morv::call("ZAPPNAME").text());
    return name.c_str();
}
