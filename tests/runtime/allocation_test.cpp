// The heap allocations of a call through the embedded runtime by handle: none once a thread has
// made its first calls, a short text passed by reference included, which reaches the routine in
// storage of exactly its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <morv/host.h>
#include <morv/runtime.h>

#include "core/host_calls.h"
#include "testing/allocations.h"

namespace {

using morv::Argument;
using morv::Value;

// Writes 'A' at the start of every string argument, and sees that a NUL ends each where its
// length says.
bool ends_at_nul = true;
void mark_each() {
    for (int i = 1; i <= morv_param_count(); ++i) {
        char *s = morv_param_string(i);
        if (s == nullptr) continue;
        ends_at_nul = ends_at_nul && s[morv_param_length(i)] == '\0';
        if (morv_param_length(i) > 0) s[0] = 'A';
    }
}

void mark_then_throw() {
    mark_each();
    throw std::runtime_error("stopped");
}

// Marks its arguments, then calls mark_each again on a short variable of its own, by reference.
Value *inner_variable = nullptr;
void mark_then_nest() {
    mark_each();
    const Argument inner[] = {morv::ref(*inner_variable)};
    morv::call(mark_each, inner);
}

// The allocations that `calls` calls of `routine` with `args` make, after as many calls before
// them, which may fill the thread's spare storage.
uint64_t allocations_of(morv_routine_fn routine, const std::vector<Argument> &args,
                        int calls = 8) {
    for (int i = 0; i < calls; ++i) morv::call(routine, args);
    const uint64_t before = morv::testing::allocations();
    for (int i = 0; i < calls; ++i) morv::call(routine, args);
    return morv::testing::allocations() - before;
}

// MinGW's runtime keeps no storage between calls (its thread-locals' destructors cannot be
// trusted at thread exit): there a short copy is allocated by each call, and only what the calls
// do to their strings is checked.
#if defined(__MINGW32__)
constexpr bool calls_allocate_copies = true;
#else
constexpr bool calls_allocate_copies = false;
#endif
void expect_none(uint64_t allocations, const char *what = "") {
    if (!calls_allocate_copies) {
        EXPECT_EQ(allocations, 0u) << what;
    }
}

TEST(Allocations, NoneInACallOnceTheThreadHasCalled) {
    Value empty = Value::character(""), one = Value::character("x"),
          box = Value::character("\xDA\xC4\xBF\xB3\xD9\xC0"),
          fifteen = Value::character(std::string(15, 'y')),
          image = Value::character(std::string(4000, ' '));
    const struct {
        const char *what;
        std::vector<Argument> args;
    } cases[] = {
        {"numbers only", {Value::numeric(1), Value::numeric(2)}},
        {"an empty variable", {morv::ref(empty)}},
        {"a one-byte variable", {morv::ref(one)}},
        {"a short variable among others", {morv::ref(image), Value::numeric(3), morv::ref(box)}},
        {"short variables of one length and another",
         {morv::ref(box), morv::ref(one), morv::ref(fifteen), morv::ref(box)}},
        {"a long variable", {morv::ref(image)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ends_at_nul = true;
        expect_none(allocations_of(mark_each, c.args));
        EXPECT_TRUE(ends_at_nul);
    }
    EXPECT_EQ(box.text(), "A\xC4\xBF\xB3\xD9\xC0");
    EXPECT_EQ(fifteen.text(), "A" + std::string(14, 'y'));
    EXPECT_EQ(empty.text(), "");
}

TEST(Allocations, NoneInNestedCallsOfShortVariables) {
    Value outer = Value::character("outer"), inner = Value::character("inner");
    inner_variable = &inner;
    expect_none(allocations_of(mark_then_nest, {morv::ref(outer)}));
    EXPECT_EQ(outer.text(), "Auter");
    EXPECT_EQ(inner.text(), "Anner");
    // The same variable outside and inside: the inner call's write reaches it, and the outer's
    // copy, written back last, holds the outer call's.
    inner_variable = &outer;
    outer = Value::character("both");
    expect_none(allocations_of(mark_then_nest, {morv::ref(outer)}));
    EXPECT_EQ(outer.text(), "Aoth");
}

TEST(Allocations, AThrowingCallWritesBackAndLeavesNoneToTheNext) {
    Value variable = Value::character("thrown");
    const std::vector<Argument> args = {morv::ref(variable)};
    EXPECT_THROW(morv::call(mark_then_throw, args), std::runtime_error);
    EXPECT_EQ(variable.text(), "Ahrown");
    EXPECT_THROW(morv::call(mark_then_throw, args), std::runtime_error);
    expect_none(allocations_of(mark_each, args), "the copy's storage came back");
}

}  // namespace
