// The get-and-set accessors of the settings store.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/colour/colour_test_support.h"
#include "testing/load_state.h"

namespace {

using namespace colour_test;

enum class Kind { colour_string, integer, logical, name };

struct Accessor {
    const char *name;
    Kind kind;
};

const Accessor accessors[] = {
    {"ZCDEFAULT", Kind::colour_string}, {"ZCREVERSE", Kind::colour_string},
    {"ZCSCRTRIM", Kind::colour_string}, {"ZCWINDOWSB", Kind::colour_string},
    {"ZCQURTEXT", Kind::colour_string}, {"ZCFLASHING", Kind::colour_string},
    {"ZADEFAULT", Kind::integer},       {"ZAREVERSE", Kind::integer},
    {"ZAWBORDER", Kind::integer},       {"ZASCRTRIM", Kind::integer},
    {"ZASCRBACK", Kind::integer},       {"ZAQURTEXT", Kind::integer},
    {"ZISCOLOR", Kind::logical},        {"ZEXPLODE", Kind::logical},
    {"ZSPOOLED", Kind::logical},        {"ZFADE", Kind::logical},
    {"ZFOUND", Kind::logical},          {"ZWSHADOW", Kind::logical},
    {"ZNETWORK", Kind::logical},        {"ZMENUBORD", Kind::integer},
    {"ZPOPBORD", Kind::integer},        {"ZLASTGET", Kind::integer},
    {"ZCURPROC", Kind::name},           {"ZAPPNAME", Kind::name},
};

Value load_value(Kind kind) {
    switch (kind) {
        case Kind::colour_string:
            return text("   /   ,   /   ");
        case Kind::integer:
            return number(0);
        case Kind::logical:
            return logical(false);
        case Kind::name:
            return text("        ");
    }
    return {};
}

// A value to store, and one of another type that the accessor must not store.
Value new_value(Kind kind) {
    switch (kind) {
        case Kind::colour_string:
            return text("W+/B,N/W");
        case Kind::integer:
            return number(300);
        case Kind::logical:
            return logical(true);
        case Kind::name:
            return text("REPORTS");
    }
    return {};
}

class EveryAccessor : public testing::TestWithParam<Accessor> {};

TEST_P(EveryAccessor, StartsAtItsLoadValue) {
    EXPECT_EQ(get(GetParam().name), load_value(GetParam().kind));
}

TEST_P(EveryAccessor, ReturnsThePreviousValueAndStoresTheNew) {
    const Accessor &a = GetParam();
    const bool returns_new = std::string_view(a.name) == "ZAPPNAME";
    Value stored = new_value(a.kind);
    EXPECT_EQ(morv::call(a.name, {stored}), returns_new ? stored : load_value(a.kind));
    EXPECT_EQ(get(a.name), stored);

    // Passing the returned value back restores the field exactly (ZAPPNAME returns the new one).
    if (returns_new) return;
    Value previous = morv::call(a.name, {load_value(a.kind)});
    morv::call(a.name, {previous});
    EXPECT_EQ(get(a.name), stored);
}

TEST_P(EveryAccessor, TwoArgumentsStoreNothing) {
    const Accessor &a = GetParam();
    Value v = new_value(a.kind);
    EXPECT_EQ(morv::call(a.name, {v, v}), load_value(a.kind));
    EXPECT_EQ(get(a.name), load_value(a.kind));
}

TEST_P(EveryAccessor, ArgumentsOfAnotherType) {
    const Accessor &a = GetParam();
    morv::call(a.name, {new_value(a.kind)});
    const Value others[] = {Value(), Value::date(), Value::array(),
                            a.kind == Kind::integer ? logical(true) : number(5)};
    for (const Value &other : others) {
        SCOPED_TRACE(static_cast<int>(other.type()));
        morv::call(a.name, {other});
        // An integer setting stores what a non-numeric reads as (0); the others ignore it.
        EXPECT_EQ(get(a.name), a.kind == Kind::integer ? number(0) : new_value(a.kind));
        morv::call(a.name, {new_value(a.kind)});
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, EveryAccessor, testing::ValuesIn(accessors),
                         [](const testing::TestParamInfo<Accessor> &instance) {
                             return instance.param.name;
                         });

TEST(TextAccessors, AreCutToTheirWidth) {
    struct Case {
        const char *name;
        const char *given, *stored;
    } cases[] = {
        {"ZCDEFAULT", "12345678901234567890", "123456789012345"},
        {"ZCFLASHING", "12345678901234567890", "123456789012345"},
        {"ZCURPROC", "ABCDEFGHIJ", "ABCDEFGH"},
        {"ZAPPNAME", "ABCDEFGHIJ", "ABCDEFGH"},
        {"ZCQURTEXT", "", ""},
        {"ZCURPROC", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        morv::call(c.name, {text(c.given)});
        EXPECT_EQ(get_text(c.name), c.stored);
    }
}

TEST(TextAccessors, ReturnAtMostTheirWidth) {
    morv::call("ZCURPROC", {text("FULLNAME")});
    EXPECT_EQ(morv::call("ZCURPROC", {text("X")}).text(), "FULLNAME");
    EXPECT_EQ(morv::call("ZAPPNAME", {text("LONGNAME+")}).text(), "LONGNAME")
        << "the value after the call";
    EXPECT_EQ(get_text("ZAPPNAME"), "LONGNAME");
}

TEST(TextAccessors, StopAtANulInsideTheText) {
    morv::call("ZCDEFAULT", {text(std::string_view("W/N\0GARBAGE", 11))});
    EXPECT_EQ(get_text("ZCDEFAULT"), "W/N");
}

TEST(IntegerAccessors, KeepEvery16BitValue) {
    struct Case {
        double given, stored;
    } cases[] = {{300, 300}, {-1, -1}, {32767, 32767}, {65536 + 7, 7}, {2.9, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        morv::call("ZADEFAULT", {number(c.given)});
        EXPECT_EQ(get_number("ZADEFAULT"), c.stored);
    }
}

TEST(ExplodeFlag, FollowsTheDecodeUntilOverridden) {
    morv::call("ZISCOLOR", {logical(true)});
    morv::call("ZCOLSTRING", {text("4>3>10Y")});
    EXPECT_EQ(get("ZEXPLODE"), logical(true));
    EXPECT_EQ(morv::call("ZEXPLODE", {logical(false)}), logical(true));
    EXPECT_EQ(get("ZEXPLODE"), logical(false));
    morv::call("ZCOLSTRING", {text("4>3>10Y")});
    EXPECT_EQ(get("ZEXPLODE"), logical(true));
}

TEST(ColourAccessors, ReplaceWhatTheDecodeDerived) {
    morv::call("ZISCOLOR", {logical(true)});
    morv::call("ZCOLSTRING", {text("4>3>10Y")});
    EXPECT_EQ(morv::call("ZAREVERSE", {number(7)}), number(30));
    EXPECT_EQ(morv::call("ZCREVERSE", {text("W/N")}).text(), "GR+/B  ,GR+/BG ");
    EXPECT_EQ(get_text("ZCFLASHING"), "GR+/B  ,GR+/BG ")
        << "the flashing string is a field of its own";
}

TEST(TextAccessors, ReadNoFurtherThanTheArgumentsLength) {
    struct Case {
        const char *name;
        size_t length;  // of "ABCDEFGHIJKLMNOPQRSTUVWXYZ", whose NUL lies further on
        const char *stored, *returned;
    } cases[] = {
        {"ZCDEFAULT", 3, "ABC", "   /   ,   /   "},
        {"ZCFLASHING", 15, "ABCDEFGHIJKLMNO", "   /   ,   /   "},
        {"ZCURPROC", 5, "ABCDE", "        "},
        {"ZCURPROC", 0, "", "        "},
        {"ZAPPNAME", 4, "ABCD", "ABCD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.length));
        morv::load_state::restore_load_state();
        std::string storage = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        EXPECT_EQ(call_with(c.name, storage.data(), c.length), c.returned);
        EXPECT_EQ(get_text(c.name), c.stored);
    }
}

TEST(TextAccessors, ReadACharacterArgumentWithoutStorageAsEmpty) {
    for (const char *name : {"ZCDEFAULT", "ZCQURTEXT", "ZCURPROC", "ZAPPNAME"}) {
        for (size_t length : {size_t{0}, size_t{5}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(length));
            morv::call(name, {text("OLD")});
            EXPECT_EQ(call_with(name, nullptr, length),
                      std::string_view(name) == "ZAPPNAME" ? "" : "OLD");
            EXPECT_EQ(get_text(name), "");
        }
    }
}

}  // namespace
