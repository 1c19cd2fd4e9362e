// The embedded runtime: host.h over morv::Value, and calls by name through the routine table.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <utility>

#include <morv/host.h>
#include <morv/runtime.h>

#include "core/number.h"

namespace morv {

Value Value::numeric(double number) {
    Value v;
    v.type_ = Type::numeric;
    v.number_ = number;
    return v;
}

Value Value::logical(bool truth) {
    Value v;
    v.type_ = Type::logical;
    v.truth_ = truth;
    return v;
}

namespace {

// Whether the value keeps its text inside itself, where a stray read past it stays unseen.
bool inside(const Value &value) {
    const auto self = reinterpret_cast<uintptr_t>(&value);
    const auto text = reinterpret_cast<uintptr_t>(value.text().data());
    return text >= self && text < self + sizeof value;
}

// A value as its record: its string's storage `storage` (null unless text), the type
// flags with `by_reference`, and the number and logical as host.h gives them (a Value's number
// is 0 unless numeric, its truth false unless logical).
morv_arg record_of(const Value &value, char *storage, int by_reference) {
    return {storage, value.size(), static_cast<int>(value.type()) | by_reference,
            morv_low_16_bits(value.number()), static_cast<int16_t>(value.truth() ? 1 : 0)};
}

}  // namespace

Argument::Argument(Value value) : value_(std::move(value)) {
    record_ = record_of(value_, nullptr, 0);
    if (!value_.is_text() || !inside(value_)) return;
    const std::string_view text = value_.text();
    exact_ = std::vector<char>(text.size() + 1);  // value-initialised: the NUL last
    std::memcpy(exact_.data(), text.data(), text.size());
}

std::ostream &operator<<(std::ostream &out, const Value &value) {
    switch (value.type()) {
        case Type::nil:
            return out << "NIL";
        case Type::logical:
            return out << (value.truth() ? ".T." : ".F.");
        case Type::numeric: {
            char digits[32];  // the shortest that reads back as the same number
            const auto end = std::to_chars(std::begin(digits), std::end(digits), value.number());
            return out << std::string_view(digits, static_cast<size_t>(end.ptr - digits));
        }
        case Type::date:
            return out << "date";
        case Type::alias:
            return out << "alias";
        case Type::array:
            return out << "array";
        case Type::character:
        case Type::memo:
            break;
    }
    if (value.type() == Type::memo) out << "memo ";
    out << '"';
    for (const char c : value.text()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out << c;
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            out << "\\x" << hex[byte >> 4] << hex[byte & 0xF];
        }
    }
    return out << '"';
}

namespace {

// A string that the call copies: argument index `at`, whose record then gives the copy.
struct Copy {
    size_t at;
    Value *back;  // the variable that the copy is written back to; null for a value
};

// The call under way: its arguments' records and where its result goes.
struct Frame {
    const morv_arg *args;
    size_t count;
    Value *result;  // null outside any call
};

// Outside any call the routines see no arguments and their results go nowhere.
constexpr Frame idle{nullptr, 0, nullptr};
// Initial-exec where objects are ELF, as the routines' own thread-locals (core/host_calls.h says
// why that is sound under dlopen): a read is one load, not a call to __tls_get_addr.
#if defined(__ELF__)
[[gnu::tls_model("initial-exec")]]
#endif
thread_local const Frame *current = &idle;

// The record of argument n of the call under way, counted from 1; null where the call has none.
const morv_arg *param(int n) {
    const Frame *frame = current;
    return n >= 1 && static_cast<size_t>(n) <= frame->count ? &frame->args[n - 1] : nullptr;
}

// The runtime as host.h sees it: the arguments and result of the call under way. Its operations
// read the records that the routines read, so that both give the same answers.
int param_count() { return static_cast<int>(current->count); }

int param_type(int n) {
    const morv_arg *a = param(n);
    return a != nullptr ? a->type : MORV_NIL;
}

char *param_string(int n) {
    const morv_arg *a = param(n);
    return a != nullptr ? a->string : nullptr;
}

size_t param_length(int n) {
    const morv_arg *a = param(n);
    return a != nullptr ? a->length : 0;
}

int16_t param_int(int n) {
    const morv_arg *a = param(n);
    return a != nullptr ? a->number : int16_t{0};
}

int param_logical(int n) {
    const morv_arg *a = param(n);
    return a != nullptr ? a->logical : 0;
}

void return_nil() {}

void return_int(int16_t v) {
    if (Value *result = current->result) *result = Value::numeric(v);
}

void return_string(const char *p) {
    if (Value *result = current->result) *result = Value::character(p != nullptr ? p : "");
}

void return_logical(int v) {
    if (Value *result = current->result) *result = Value::logical(v != 0);
}

constexpr morv_host runtime_host = {param_count,   param_type,    param_string, param_length,
                                    param_int,     param_logical, return_nil,   return_int,
                                    return_string, return_logical};

// Makes the frame the call under way and the runtime this thread's host for it, its arguments
// handed over as records (morv_set_call); restores both when the call ends, by return or by
// exception, so that a call may run inside another host's.
class Enter {
public:
    explicit Enter(const Frame &frame) : outer_(current) {
        const morv_call call = MORV_CALL(&runtime_host, frame.args, static_cast<int>(frame.count));
        morv_set_call(&call, &outer_call_);
        current = &frame;
    }
    ~Enter() {
        current = outer_;
        morv_set_call(&outer_call_, nullptr);
    }
    Enter(const Enter &) = delete;
    Enter &operator=(const Enter &) = delete;

private:
    const Frame *outer_;
    morv_call outer_call_;
};

constexpr size_t routine_count = [] {
    size_t n = 0;
#define MORV_ROUTINE(xbase_name, c_name, writes) ++n;
#include <morv/routines.def>
#undef MORV_ROUTINE
    return n;
}();

// The names of routines.def, for the index built at compile time.
constexpr std::string_view names[] = {
#define MORV_ROUTINE(xbase_name, c_name, writes) #xbase_name,
#include <morv/routines.def>
#undef MORV_ROUTINE
};

// The routine index: the positions of the names in a table of 128 slots, built at compile time,
// each name at the slot of its hash or the next free one after it. The hash reads the length and
// three letters, folded to upper case (ASCII: xBase names are), so that a name is found in any
// case.
constexpr char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr size_t slot_count = 128;
constexpr uint8_t empty_slot = 0xFF;
static_assert(routine_count < slot_count / 2, "the table stays at most half full");

// The slot of a name of at least one byte.
constexpr size_t slot_of(std::string_view name) {
    const auto letter = [name](size_t i) { return static_cast<uint8_t>(fold(name[i])); };
    const size_t n = name.size();
    return (n + 3u * letter(0) + 5u * letter(n / 2) + 7u * letter(n - 1)) % slot_count;
}

constexpr auto slots = [] {
    std::array<uint8_t, slot_count> table{};
    table.fill(empty_slot);
    for (size_t i = 0; i < routine_count; ++i) {
        size_t slot = slot_of(names[i]);
        while (table[slot] != empty_slot) slot = (slot + 1) % slot_count;
        table[slot] = static_cast<uint8_t>(i);
    }
    return table;
}();

constexpr bool same_name(std::string_view name, std::string_view asked) {
    return name.size() == asked.size() && std::equal(name.begin(), name.end(), asked.begin(),
                                                     [](char x, char y) { return x == fold(y); });
}

// The position of the routine named `name` in any case, or routine_count.
constexpr size_t position_of(std::string_view name) {
    if (name.empty()) return routine_count;
    for (size_t slot = slot_of(name);; slot = (slot + 1) % slot_count) {
        const uint8_t position = slots[slot];
        if (position == empty_slot) return routine_count;
        if (same_name(names[position], name)) return position;
    }
}

// routines.def spells every name in upper case, and each once, so that each is found at its own
// position.
static_assert([] {
    for (size_t i = 0; i < routine_count; ++i) {
        for (const char c : names[i])
            if (fold(c) != c) return false;
        if (position_of(names[i]) != i) return false;
    }
    return position_of("zcolstring") == 0;
}());

// Whether the routine at `entry` of the routine table may write into the string at argument
// index i: as its row marks it; a routine that the table does not list, one of the caller's own
// (entry null), may write into any.
bool may_write(const morv_routine *entry, size_t i) {
    if (entry == nullptr) return true;
    return i < 31 && (entry->writes & MORV_ARG(i + 1)) != 0;
}

// The entry of the routine table that holds `routine`, or null.
const morv_routine *entry_of(morv_routine_fn routine) {
    const morv_routine *table = morv_routines(nullptr), *end = table + routine_count;
    const morv_routine *found =
        std::find_if(table, end, [routine](const morv_routine &r) { return r.fn == routine; });
    return found != end ? found : nullptr;
}

// The arguments' records, and in `copies` the strings that need copies of the call's own; gives
// their number. A string passed by value that the routine may write into gets a private copy;
// every other is handed over as it is, read only (Harbour's adapter keeps the same rule), in
// the Argument's own storage. A variable's string is its own storage, but for a short text,
// which the variable keeps inside itself: that gets a copy of exactly its size, written back as
// the call ends. `entry` is the routine's entry in the routine table, looked up here where the
// caller has not given it, and only for a string passed by value.
inline size_t fill(morv_arg *records, Copy *copies, std::span<const Argument> args,
                   morv_routine_fn routine, const morv_routine *entry) {
    bool entry_known = entry != nullptr;
    size_t copied = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (Value *variable = args[i].variable()) [[unlikely]] {
            records[i] = record_of(*variable, variable->storage(), MORV_BY_REFERENCE);
            if (variable->is_text() && inside(*variable)) [[unlikely]]
                copies[copied++] = {i, variable};
            continue;
        }
        records[i] = args[i].record();  // its string read only unless it is copied
        if (records[i].string == nullptr) [[likely]]
            continue;
        if (!entry_known) {
            entry = entry_of(routine);
            entry_known = true;
        }
        if (may_write(entry, i)) copies[copied++] = {i, nullptr};
    }
    return copied;
}

// The storage of short copies kept on each thread between its calls, so that a call whose
// copies are all short allocates none once the thread has called: each block is one copy's bytes
// and NUL exactly, as new[] gave it, so that a stray read past it is still caught. A call takes
// blocks out and gives them back as it ends; a call nested in it takes others.

class Spares {
public:
    Spares() = default;
    Spares(const Spares &) = delete;
    Spares &operator=(const Spares &) = delete;
    ~Spares() {
        for (Spare &spare : spares_) delete[] std::exchange(spare.storage, nullptr);
    }

    char *take(size_t bytes) {
        if (bytes <= largest)
            for (Spare &spare : spares_)
                if (spare.storage != nullptr && spare.bytes == bytes)
                    return std::exchange(spare.storage, nullptr);
        return new char[bytes];
    }

    void give(char *storage, size_t bytes) {
        if (bytes <= largest)
            for (Spare &spare : spares_)
                if (spare.storage == nullptr) {
                    spare = {storage, bytes};
                    return;
                }
        delete[] storage;
    }

private:
    // Room for the short texts a Value keeps inside itself; a longer copy, of a string passed
    // by value, is as large as its caller's string and is freed.
    static constexpr size_t largest = sizeof(Value);
    struct Spare {
        char *storage;
        size_t bytes;
    };
    std::array<Spare, 8> spares_{};
};

// Not under MinGW: its thread-locals live in blocks that winpthreads frees as a thread ends,
// where the destructor of one, which frees the spares, may run after its block is gone (seen as
// a heap fault at thread exit under wine). There each copy is allocated and freed by its call.
#if defined(__MINGW32__)
struct NoSpares {
    static char *take(size_t bytes) { return new char[bytes]; }
    static void give(char *storage, size_t) { delete[] storage; }
};
constinit NoSpares spares;
#else
thread_local Spares spares;
#endif

// Writes the variables' copies back and gives every copy's storage back when a call ends, by
// return or by exception.
class Copies {
public:
    Copies(morv_arg *records, Copy *copies) : records_(records), copies_(copies) {}
    ~Copies() {
        for (size_t c = 0; c < made_; ++c) {
            char *const copy = records_[copies_[c].at].string;
            if (Value *back = copies_[c].back) std::memcpy(back->storage(), copy, back->size());
            spares.give(copy, records_[copies_[c].at].length + 1);
        }
    }
    Copies(const Copies &) = delete;
    Copies &operator=(const Copies &) = delete;

    // Makes the copies: storage of exactly the string's bytes and the NUL behind them, which the
    // records then give. A variable passed more than once shares one copy, as it shares its
    // storage, so that the routine sees its writes through each; only the first is freed.
    void make(size_t count) {
        for (size_t c = 0; c < count; ++c) {
            const Copy &copy = copies_[c];
            morv_arg &record = records_[copy.at];
            size_t same = 0;
            while (same < made_ && (copy.back == nullptr || copies_[same].back != copy.back))
                ++same;
            if (same < made_) {
                record.string = records_[copies_[same].at].string;
                continue;
            }
            const size_t bytes = record.length + 1;  // the NUL behind is storage too
            char *const storage = spares.take(bytes);
            std::memcpy(storage, record.string, bytes);
            record.string = storage;
            if (c != made_) std::swap(copies_[made_], copies_[c]);
            ++made_;
        }
    }

private:
    morv_arg *records_;
    Copy *copies_;
    size_t made_ = 0;  // copies_[0, made_) hold storage of their own
};

// A call with its arguments' records in `records` and its copies in `copies`, room for as many
// as there are arguments.
inline Value run(morv_routine_fn routine, const morv_routine *entry, std::span<const Argument> args,
                 morv_arg *records, Copy *copies) {
    Value result;
    const Frame frame{records, args.size(), &result};
    if (const size_t copied = fill(records, copies, args, routine, entry)) [[unlikely]] {
        Copies made(records, copies);
        made.make(copied);
        Enter enter(frame);
        routine();
    } else {
        Enter enter(frame);
        routine();
    }
    return result;
}

// A call with more arguments than the stack holds.
[[gnu::noinline]] Value run_long(morv_routine_fn routine, const morv_routine *entry,
                                 std::span<const Argument> args) {
    std::unique_ptr<morv_arg[]> records(new morv_arg[args.size()]);
    std::unique_ptr<Copy[]> copies(new Copy[args.size()]);
    return run(routine, entry, args, records.get(), copies.get());
}

inline Value call(morv_routine_fn routine, const morv_routine *entry,
                  std::span<const Argument> args) {
    // The arguments of the common calls live on the stack.
    constexpr size_t inline_count = 16;
    if (args.size() > inline_count) return run_long(routine, entry, args);
    morv_arg records[inline_count];
    Copy copies[inline_count];
    return run(routine, entry, args, records, copies);
}

}  // namespace

const morv_routine *find_routine(std::string_view name) {
    const size_t position = position_of(name);
    return position == routine_count ? nullptr : morv_routines(nullptr) + position;
}

Value call(morv_routine_fn routine, std::span<const Argument> args) {
    return call(routine, nullptr, args);
}

Value call(std::string_view name, std::span<const Argument> args) {
    const morv_routine *entry = find_routine(name);
    if (entry == nullptr) throw std::invalid_argument("no routine named " + std::string(name));
    return call(entry->fn, entry, args);
}

}  // namespace morv
