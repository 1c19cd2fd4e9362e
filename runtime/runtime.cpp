// The embedded runtime: host.h over morv::Value, and calls by name through the routine table.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>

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

}  // namespace

Argument::Argument(Value value) : value_(std::move(value)) {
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

// One argument as the routine sees it.
struct Param {
    const Value *value;  // what the routine reads
    char *text;   // the storage it is given, null unless text: a string's own, or a copy of it
                  // that the call makes (copied)
    int flags;    // param_type's answer
    bool copied;  // text is a copy of the call's own, freed as the call ends
    Value *back;  // where copied, the variable that the copy is written back to, or null; unset
                  // where not copied
};

// The call under way: its arguments and where its result goes.
struct Frame {
    const Param *params;
    size_t count;
    Value *result;  // null outside any call
};

// Outside any call the routines see no arguments and their results go nowhere.
constexpr Frame idle{nullptr, 0, nullptr};
// Initial-exec where objects are ELF, as the routines' own thread-local (core/host_calls.h says
// why that is sound under dlopen): a read is one load, not a call to __tls_get_addr.
#if defined(__ELF__)
[[gnu::tls_model("initial-exec")]]
#endif
thread_local const Frame *current = &idle;

// Argument n of the call under way, counted from 1; null where the call has none.
const Param *param(int n) {
    const Frame *frame = current;
    return n >= 1 && static_cast<size_t>(n) <= frame->count ? &frame->params[n - 1] : nullptr;
}

// The runtime as host.h sees it: the arguments and result of the call under way.
int param_count() { return static_cast<int>(current->count); }

int param_type(int n) {
    const Param *p = param(n);
    return p != nullptr ? p->flags : MORV_NIL;
}

char *param_string(int n) {
    const Param *p = param(n);
    return p != nullptr ? p->text : nullptr;
}

size_t param_length(int n) {
    const Param *p = param(n);
    return p != nullptr ? p->value->size() : 0;  // 0 unless text
}

int16_t param_int(int n) {
    const Param *p = param(n);
    if (p == nullptr || p->value->type() != Type::numeric) return 0;
    return morv_low_16_bits(p->value->number());
}

int param_logical(int n) {
    const Param *p = param(n);
    return p != nullptr && p->value->truth() ? 1 : 0;  // false unless logical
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

// Makes the frame the call under way and the runtime this thread's host for it, registered as
// every host registers (morv_set_host); restores both when the call ends, by return or by
// exception, so that a call may run inside another host's.
class Enter {
public:
    explicit Enter(const Frame &frame)
        : outer_(current), outer_host_(morv_set_host(&runtime_host)) {
        current = &frame;
    }
    ~Enter() {
        current = outer_;
        morv_set_host(outer_host_);
    }
    Enter(const Enter &) = delete;
    Enter &operator=(const Enter &) = delete;

private:
    const Frame *outer_;
    const morv_host *outer_host_;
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

// The arguments as the routine sees them: true when some strings still need copies of the
// call's own. A string passed by value that the routine may write into gets a private copy; every
// other is handed over as it is, read only (Harbour's adapter keeps the same rule), in the
// Argument's own storage. A variable's string is its own storage, but for a short text, which the
// variable keeps inside itself: that gets a copy of exactly its size, written back as the call
// ends. `entry` is the routine's entry in the routine table, looked up here where the caller has
// not given it, and only for a string passed by value.
inline bool fill(Param *params, std::span<const Argument> args, morv_routine_fn routine,
                 const morv_routine *entry) {
    bool entry_known = entry != nullptr, copies = false;
    for (size_t i = 0; i < args.size(); ++i) {
        Param &p = params[i];
        if (Value *variable = args[i].variable()) {
            p.value = variable;
            p.text = variable->storage();
            p.flags = static_cast<int>(variable->type()) | MORV_BY_REFERENCE;
            p.copied = variable->is_text() && inside(*variable);
            if (p.copied) [[unlikely]] {
                p.back = variable;
                copies = true;
            }
            continue;
        }
        const Value &value = args[i].value();
        p.value = &value;
        p.flags = static_cast<int>(value.type());
        p.copied = false;
        // Read only unless it is copied.
        p.text = const_cast<char *>(args[i].text_storage());
        if (p.text == nullptr) continue;
        if (!entry_known) {
            entry = entry_of(routine);
            entry_known = true;
        }
        p.copied = may_write(entry, i);
        p.back = nullptr;
        copies |= p.copied;
    }
    return copies;
}

// Makes the copies that fill marked: storage of exactly the string's bytes and the NUL behind
// them. A variable passed more than once shares one copy, as it shares its storage, so that the
// routine sees its writes through each.
void make_copies(Param *params, size_t count) {
    size_t i = 0;
    try {
        for (; i < count; ++i) {
            Param &p = params[i];
            if (!p.copied) continue;
            const Param *same = nullptr;
            for (size_t j = 0; j < i && same == nullptr; ++j)
                if (p.back != nullptr && params[j].copied && params[j].back == p.back)
                    same = &params[j];
            if (same != nullptr) {
                p.text = same->text;
                p.copied = false;
                p.back = nullptr;
                continue;
            }
            const std::string_view text = p.value->text();
            p.text = new char[text.size() + 1];
            std::memcpy(p.text, text.data(), text.size() + 1);  // the NUL behind is storage too
        }
    } catch (...) {
        while (i-- > 0)
            if (params[i].copied) delete[] params[i].text;
        throw;
    }
}

// Writes the variables' copies back and frees every copy when a call ends, by return or by
// exception.
class Copies {
public:
    Copies(const Param *params, size_t count) : params_(params), count_(count) {}
    ~Copies() {
        for (size_t i = 0; i < count_; ++i) {
            const Param &p = params_[i];
            if (!p.copied) continue;
            if (p.back != nullptr) std::memcpy(p.back->storage(), p.text, p.back->size());
            delete[] p.text;
        }
    }
    Copies(const Copies &) = delete;
    Copies &operator=(const Copies &) = delete;

private:
    const Param *params_;
    size_t count_;
};

// A call with its arguments in `params`, room for as many as there are.
inline Value run(morv_routine_fn routine, const morv_routine *entry, std::span<const Argument> args,
                 Param *params) {
    const size_t count = args.size();
    Value result;
    const Frame frame{params, count, &result};
    if (fill(params, args, routine, entry)) [[unlikely]] {
        make_copies(params, count);
        Copies copies(params, count);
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
    std::unique_ptr<Param[]> params(new Param[args.size()]);
    return run(routine, entry, args, params.get());
}

inline Value call(morv_routine_fn routine, const morv_routine *entry,
                  std::span<const Argument> args) {
    // The arguments of the common calls live on the stack.
    constexpr size_t inline_count = 16;
    if (args.size() > inline_count) return run_long(routine, entry, args);
    Param params[inline_count];
    return run(routine, entry, args, params);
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
