// STATION, ZDISPCOMB, _SETSPOOL and _SPOOL against a backend that records what it was given and
// answers as told, and the default backend's answers. Each test starts with the capture-flags
// record at its load values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <morv/routines.h>
#include <morv/runtime.h>

namespace {

using namespace std::literals;
using morv::Value;
using Record = std::array<uint8_t, 24>;

// What the recording backend saw, and what it answers.
struct Backend {
    // One entry for each call of the third service, in step with lengths. The bytes are copied, so
    // an entry keeps what that call was given even when a later call changes the routine's record.
    std::vector<Record> records;
    std::vector<uint16_t> lengths;
    std::vector<uint8_t> subfunctions;
    // The two spool answers read in opposite senses: a capture_status of 0 makes _SPOOL true,
    // while a flags_result of 0 makes _SETSPOOL false. With these defaults both routines succeed.
    uint8_t connection = 0, display = 0, capture_status = 0;
    int flags_result = 1;
};
// Global because the lambdas in recording capture nothing. They read it at each call, so a test
// may change an answer after the services are installed.
Backend backend;

// Filled in by position: the answers behind STATION, ZDISPCOMB, _SETSPOOL and _SPOOL, in that
// order.
const morv_services recording = {
    [] { return backend.connection; },
    [] { return backend.display; },
    [](const uint8_t *record, uint16_t length) {
        Record copy{};
        // Takes 24 bytes whatever length says; the length is kept apart for setspool to check.
        std::copy(record, record + copy.size(), copy.begin());
        backend.records.push_back(copy);
        backend.lengths.push_back(length);
        return backend.flags_result;
    },
    [](uint8_t subfunction) {
        backend.subfunctions.push_back(subfunction);
        return backend.capture_status;
    },
};

class Workstation : public testing::Test {
protected:
    void SetUp() override {
        // Drops the calls and answers an earlier test left behind, before the recording services
        // can be called again.
        backend = Backend{};
        morv_set_services(&recording);
    }
    // Null puts the default backend back, so the tests outside this fixture do not meet the
    // recording one.
    void TearDown() override { morv_set_services(nullptr); }

    // _SETSPOOL with these arguments; the record it handed over, which must be exactly one.
    static Record setspool(std::initializer_list<morv::Argument> args) {
        // Counting from here rather than from zero lets one test call this helper many times.
        size_t before = backend.records.size();
        EXPECT_EQ(morv::call("_SETSPOOL", args), Value::logical(true));
        EXPECT_EQ(backend.records.size(), before + 1) << "one call of the service";
        EXPECT_EQ(backend.lengths.back(), 24);
        return backend.records.back();
    }
};

Value number(double n) { return Value::numeric(n); }
Value text(std::string_view t) { return Value::character(t); }

// Bytes 7 to 20 are 14 bytes: up to 13 of text and a closing NUL. The string is built from
// iterators and keeps its NULs, so what it is compared with must spell out all 14.
std::string banner_bytes(const Record &r) { return std::string(r.begin() + 7, r.begin() + 21); }
// Byte 22 is the low half and byte 23 the high one: 0x34 and 0x12 give 0x1234.
uint16_t ticks(const Record &r) { return static_cast<uint16_t>(r[22] | r[23] << 8); }
bool banner_page(const Record &r) { return (r[1] & 0x80) != 0; }

// Byte 1 holds 0x60, bits 5 and 6 set and the banner bit 7 clear; byte 4 holds 1.
constexpr Record record_at_load = {0, 0x60, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST_F(Workstation, RecordStartsAtItsLoadValues) {
    // Two arguments write just the printer bytes 21 and 3. Both are 0 at load, so passing zeros
    // shows the record as it was.
    EXPECT_EQ(setspool({number(0), number(0)}), record_at_load);
}

TEST_F(Workstation, FewerThanTwoArgumentsCallNothingAndFail) {
    EXPECT_EQ(morv::call("_SETSPOOL"), Value::logical(false));
    EXPECT_EQ(morv::call("_SETSPOOL", {number(3)}), Value::logical(false));
    EXPECT_TRUE(backend.records.empty()) << "no service called";
    EXPECT_EQ(setspool({number(0), number(0)}), record_at_load) << "the record was not touched";
}

TEST_F(Workstation, ArgumentsChangeOnlyTheirFields) {
    // The record lasts from call to call, so the steps of this test depend on their order: each
    // later one checks what it inherits from this call.
    Record r = setspool({number(2), number(5), number(0x1234), text("REPORT")});
    Record expected = record_at_load;
    // The loaded 0x60 with bit 7 added, 0x60 | 0x80.
    expected[1] = 0xE0;  // banner page
    expected[3] = 5;     // server printer
    std::copy_n("REPORT", 6, expected.begin() + 7);
    expected[21] = 2;     // local printer
    expected[22] = 0x34;  // time-out, little-endian
    expected[23] = 0x12;
    EXPECT_EQ(r, expected);

    r = setspool({number(1), number(0)});
    EXPECT_EQ(r[21], 1);
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(ticks(r), 0x1234) << "two arguments keep the time-out";
    EXPECT_TRUE(banner_page(r)) << "and bit 7";
    EXPECT_EQ(banner_bytes(r), "REPORT\0\0\0\0\0\0\0\0"sv) << "and the banner text";

    // A third argument without a fourth counts as having no banner: byte 1 goes from 0xE0 back to
    // 0x60, yet bytes 7 to 20 are left alone.
    r = setspool({number(0), number(0), number(36)});
    EXPECT_EQ(ticks(r), 36);
    EXPECT_FALSE(banner_page(r)) << "three arguments clear bit 7";
    EXPECT_EQ(r[1], 0x60) << "bits 5 and 6 stay";
    EXPECT_EQ(banner_bytes(r), "REPORT\0\0\0\0\0\0\0\0"sv) << "the text stays";

    EXPECT_EQ(ticks(setspool({number(0), number(0), number(-1)})), 0xFFFF) << "all 16 bits";
}

// The order of the cases matters. A case with an empty banner expects the text left by the case
// before it, as the third expects the XY of the second.
TEST_F(Workstation, BannerIsCutAt13AndAlwaysEndsWithANul) {
    struct Case {
        Value banner;
        bool page;
        std::string_view bytes;  // 7 to 20 after the call
        const char *why;
    } cases[] = {
        {text("ABCDEFGHIJKLMNOPQ"), true, "ABCDEFGHIJKLM\0"sv, "cut to its first 13"},
        {text("XY"), true, "XY\0\0\0\0\0\0\0\0\0\0\0\0"sv, "bytes 7 to 20 cleared first"},
        {text(""), false, "XY\0\0\0\0\0\0\0\0\0\0\0\0"sv,
         "empty: bit 7 cleared, the earlier text kept"},
        {text("1234567890123"), true, "1234567890123\0"sv, "exactly 13"},
        {text("A\0BC"sv), true, "A\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, "the text ends at its first NUL"},
        {text("\0BC"sv), false, "A\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, "a NUL first is an empty text"},
        {Value::memo("MEMO"), true, "MEMO\0\0\0\0\0\0\0\0\0\0"sv, "a memo is a character value"},
        {number(7), false, "MEMO\0\0\0\0\0\0\0\0\0\0"sv, "a numeric counts as empty"},
        {Value::logical(true), false, "MEMO\0\0\0\0\0\0\0\0\0\0"sv, "so does a logical"},
        {Value(), false, "MEMO\0\0\0\0\0\0\0\0\0\0"sv, "and NIL"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        Record r = setspool({number(0), number(0), number(0), c.banner});
        // The bit and the text are checked apart because an empty banner clears the one and keeps
        // the other.
        EXPECT_EQ(banner_page(r), c.page);
        EXPECT_EQ(banner_bytes(r), c.bytes);
    }
    Value by_reference = text("REF");
    Record r = setspool({number(0), number(0), number(0), morv::ref(by_reference), number(9)});
    EXPECT_EQ(banner_bytes(r), "REF\0\0\0\0\0\0\0\0\0\0\0"sv)
        << "by reference, and a fifth argument ignored";
    // The routine must leave the caller's variable as it was.
    EXPECT_EQ(by_reference.text(), "REF");
}

TEST_F(Workstation, NumericArgumentsKeepTheirLowByteAndOthersCountAsZero) {
    Value by_reference = number(7);
    struct Case {
        Value argument;
        uint8_t stored;
        const char *why;
    } cases[] = {
        {number(3), 3, "a numeric"},
        {number(256), 0, "256 keeps its low byte"},
        {number(511), 255, "511"},
        {number(-1), 255, "-1"},
        {number(2.9), 2, "fraction dropped"},
        {text("5"), 0, "a character counts as 0"},
        {Value::logical(true), 0, "a logical counts as 0"},
        {Value(), 0, "NIL counts as 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // One value goes to all three arguments, but the time-out is not compared here: it keeps
        // 16 bits where the printers keep 8, so -1 is 255 in a printer byte and 0xFFFF in the
        // time-out.
        Record r = setspool({c.argument, c.argument, c.argument});
        EXPECT_EQ(r[21], c.stored) << "local printer";
        EXPECT_EQ(r[3], c.stored) << "server printer";
    }
    Record r =
        setspool({morv::ref(by_reference), morv::ref(by_reference), morv::ref(by_reference)});
    EXPECT_EQ(r[21], 7) << "a numeric passed by reference counts as numeric";
    EXPECT_EQ(r[3], 7);
    EXPECT_EQ(ticks(r), 7);
}

TEST_F(Workstation, SetspoolReportsTheServicesAnswer) {
    backend.flags_result = 0;
    // Called directly, since setspool expects a true result.
    EXPECT_EQ(morv::call("_SETSPOOL", {number(0), number(0)}), Value::logical(false));
    backend.flags_result = 2;
    EXPECT_EQ(morv::call("_SETSPOOL", {number(0), number(0)}), Value::logical(true))
        << "any nonzero is success";
    // Both calls reached the service, so the false above came from its answer.
    EXPECT_EQ(backend.records.size(), 2u);
}

TEST_F(Workstation, SpoolPassesTheLowByteAsSubfunction) {
    struct Case {
        std::vector<morv::Argument> args;
        uint8_t subfunction;
        const char *why;
    } cases[] = {
        {{}, 0, "no argument starts the capture"},
        {{text("2")}, 0, "a character argument counts as 0"},
        {{Value::logical(true)}, 0, "so does a logical"},
        {{number(1)}, 1, "end"},
        {{number(2)}, 2, "cancel"},
        {{number(3)}, 3, "flush"},
        {{number(5)}, 5, "4 to 7 reach the service as given"},
        {{number(259)}, 3, "the low byte"},
        {{number(-1)}, 255, "-1"},
        {{number(2), number(9)}, 2, "a second argument ignored"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Emptied for each case, so that comparing with a one-element vector also proves the
        // service was called exactly once.
        backend.subfunctions.clear();
        EXPECT_EQ(morv::call("_SPOOL", c.args), Value::logical(true));
        EXPECT_EQ(backend.subfunctions, std::vector<uint8_t>{c.subfunction});
    }
    // Any status but 0 is a failure, including 0x80 and 0xFF, which would be negative as signed
    // bytes.
    for (int status : {1, 0x80, 0xFF}) {
        backend.capture_status = static_cast<uint8_t>(status);
        EXPECT_EQ(morv::call("_SPOOL", {number(0)}), Value::logical(false)) << "status " << status;
    }
    EXPECT_TRUE(backend.records.empty()) << "the capture flags are not touched";
}

TEST_F(Workstation, StationAndDisplayCodeGiveTheServicesByte) {
    // The values from 128 up must come back as positive numbers, not as negative signed bytes.
    for (int answer : {0, 1, 127, 128, 200, 255}) {
        SCOPED_TRACE(answer);
        backend.connection = static_cast<uint8_t>(answer);
        // Always differs from the connection byte, as 255 is odd, so a routine that asked the
        // wrong service would be caught.
        backend.display = static_cast<uint8_t>(255 - answer);
        EXPECT_EQ(morv::call("STATION", {number(9)}), number(answer)) << "arguments are not read";
        EXPECT_EQ(morv::call("ZDISPCOMB"), number(255 - answer));
    }
}

TEST(DefaultBackend, IsAWorkstationWithoutANetworkShell) {
    auto check = [] {
        EXPECT_EQ(morv::call("STATION"), number(0));
        EXPECT_EQ(morv::call("ZDISPCOMB"), number(8)) << "VGA, colour";
        EXPECT_EQ(morv::call("_SETSPOOL", {number(0), number(0)}), Value::logical(false));
        for (int function : {0, 1, 2, 3, 4, 7})
            EXPECT_EQ(morv::call("_SPOOL", {number(function)}), Value::logical(false));
    };
    check();
    // Another backend goes in between the two checks, so the second one shows a real return to the
    // default. Its answer of 4 cannot be mistaken for the default 0.
    morv_set_services(&recording);
    backend.connection = 4;
    EXPECT_EQ(morv::call("STATION"), number(4));
    morv_set_services(nullptr);
    check();  // NULL restores the default
}

TEST(DefaultBackend, FillsInWhatABackendLeavesUnset) {
    const morv_services only_connection = {[]() -> uint8_t { return 9; }, nullptr, nullptr,
                                           nullptr};
    morv_set_services(&only_connection);
    // The 9 comes from the one function supplied; the three answers after it are those of the
    // default backend, taken for each null member separately.
    EXPECT_EQ(morv::call("STATION"), number(9));
    EXPECT_EQ(morv::call("ZDISPCOMB"), number(8));
    EXPECT_EQ(morv::call("_SETSPOOL", {number(0), number(0)}), Value::logical(false));
    EXPECT_EQ(morv::call("_SPOOL"), Value::logical(false));
}

}  // namespace
