// Network print capture: _SETSPOOL sets the default capture flags (printers, flush time-out,
// banner page) in the one capture-flags record and hands it to the network shell; _SPOOL starts,
// ends, cancels or flushes the capture of the parallel port.
#include "workstation/capture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <morv/host.h>
#include <morv/routines.h>

#include "core/text.h"
#include "workstation/services.h"

namespace morv::workstation {

constinit CaptureRecord capture_record = capture_record_at_load;

namespace {

// Offsets into the record (capture.h draws it).
constexpr size_t print_flags = 1;
constexpr size_t server_printer = 3;
constexpr size_t banner = 7;
constexpr size_t local_printer = 21;
constexpr size_t timeout = 22;

constexpr uint8_t banner_page = 0x80;
constexpr size_t banner_width = 13;
constexpr size_t banner_cleared = 14;  // the banner text and the reserved byte behind it

static_assert(banner + banner_cleared == local_printer);
static_assert(timeout + 2 == capture_record_size);

constexpr uint8_t low_byte(int16_t value) { return static_cast<uint8_t>(value & 0xFF); }

// Argument n when it is given and numeric; 0 otherwise.
int16_t numeric_argument(int n) {
    return n <= morv_param_count() && (morv_param_type(n) & MORV_NUMERIC) != 0 ? morv_param_int(n)
                                                                               : 0;
}

// Fills the record from _SETSPOOL's arguments (two or more of them) and hands it to the shell.
bool set_capture_flags(int count, int16_t local, int16_t server, int16_t ticks,
                       const Text &banner_text) {
    CaptureRecord &record = capture_record;
    record[local_printer] = low_byte(local);
    record[server_printer] = low_byte(server);
    if (count >= 3) {
        const auto all_bits = static_cast<uint16_t>(ticks);
        record[timeout] = static_cast<uint8_t>(all_bits & 0xFF);
        record[timeout + 1] = static_cast<uint8_t>(all_bits >> 8);
    }
    const auto banner_length = static_cast<size_t>(banner_text.text_length());
    if (count == 3 || (count >= 4 && banner_length == 0)) {
        // An empty banner prints no banner page and leaves the earlier text where it is.
        record[print_flags] = static_cast<uint8_t>(record[print_flags] & ~banner_page);
    } else if (count >= 4) {
        record[print_flags] |= banner_page;
        // Cleared first, so that the text always ends with a NUL.
        std::memset(record.data() + banner, 0, banner_cleared);
        std::memcpy(record.data() + banner, banner_text.data(),
                    std::min(banner_length, banner_width));
    }
    return services().set_capture_flags(record.data(), capture_record_size) != 0;
}

}  // namespace
}  // namespace morv::workstation

extern "C" void morv_setspool(void) {
    using namespace morv::workstation;
    const int count = morv_param_count();
    const int16_t local = numeric_argument(1);
    const int16_t server = numeric_argument(2);
    const int16_t ticks = numeric_argument(3);
    // A banner of another type than character counts as empty.
    const morv::Text banner_text = count >= 4 ? morv::Text::argument(4) : morv::Text();
    // Fewer than two arguments touch nothing and call nothing.
    const bool done = count >= 2 && set_capture_flags(count, local, server, ticks, banner_text);
    morv_return_logical(done);
}

extern "C" void morv_spool(void) {
    using namespace morv::workstation;
    // The low byte of the function number reaches the service as it is: 0 to 3 start, end,
    // cancel and flush the capture; for 4 to 7, which name the port through a second number that
    // is not set here, and any other, the backend gives the answer.
    const int16_t function = numeric_argument(1);
    const uint8_t status = services().lpt_capture(low_byte(function));
    morv_return_logical(status == 0);
}
