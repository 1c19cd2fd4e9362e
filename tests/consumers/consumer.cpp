// A program that uses morv as any user's program does: <morv/runtime.h> and <morv/routines.h>,
// linked against libmorv, nothing else of the source tree. The consumer tests build it through
// find_package, pkg-config and add_subdirectory.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include <morv/routines.h>
#include <morv/runtime.h>

int main() {
    int failures = 0;
    auto expect = [&](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stderr, "consumer: failed: %s\n", what);
            ++failures;
        }
    };

    morv::call("ZISCOLOR", {morv::Value::logical(true)});
    morv::Value code = morv::Value::character("PA1234Y");
    morv::Value previous = morv::call("ZCOLSTRING", {morv::ref(code)});
    expect(previous.text() == "4>3>10Y", "ZCOLSTRING returns the code before it");
    expect(code.text() == "P11334Y", "the code passed by reference is rewritten");
    expect(morv::call("ZCDEFAULT").text() == "B  /B  ,BG /BG ", "ZCDEFAULT after the decode");

    // A backend of one's own, through the C interface.
    const morv_services network = {[]() -> uint8_t { return 7; }, nullptr, nullptr, nullptr};
    morv_set_services(&network);
    expect(morv::call("STATION").number() == 7, "STATION asks the installed backend");
    morv_set_services(nullptr);

    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    bool listed = false;
    for (size_t i = 0; i < count; ++i)
        listed = listed || std::string_view(table[i].name) == "_SPOOL";
    expect(listed, "the routine table lists _SPOOL");

    if (failures == 0) std::printf("consumer: %zu routines, all checks passed\n", count);
    return failures == 0 ? 0 : 1;
}
