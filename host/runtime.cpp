// The embedded runtime: host.h over morv::Value, and calls by name through the routine table.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <morv/host.h>
#include <morv/runtime.h>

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

Value::Value(Type type, std::string_view text) : type_(type) {
    if (is_text()) {
        bytes_.reserve(text.size() + 1);
        bytes_.assign(text.begin(), text.end());
        bytes_.push_back('\0');
    }
}

std::string_view Value::text() const {
    return bytes_.empty() ? std::string_view() : std::string_view(bytes_.data(), bytes_.size() - 1);
}

namespace {

// One argument as the routine sees it.
struct Param {
    const Value *value;  // what the routine reads
    Value *text;  // the storage it may write: a string's own when passed by reference, a private
                  // copy when passed by value, so that the caller never sees the writes; else null
    int flags;    // param_type's answer
};

// The call under way: its arguments and where its result goes.
struct Frame {
    const Param *params;
    size_t count;
    Value *result;
};

thread_local const Frame *current = nullptr;

const Param *param(int n) {
    const Frame *frame = current;
    if (frame == nullptr || n < 1 || static_cast<size_t>(n) > frame->count) return nullptr;
    return &frame->params[n - 1];
}

const Value *value_of(int n) {
    const Param *p = param(n);
    return p == nullptr ? nullptr : p->value;
}

// The routine index: names folded to upper case (ASCII: xBase names are), looked up in an
// open-addressed table of a few times as many slots as there are routines. A key holds the
// whole folded name, so that a probe compares two words and a length.
struct Key {
    uint64_t words[2] = {0, 0};
    size_t length = 0;
    friend bool operator==(const Key &, const Key &) = default;
};
constexpr size_t key_bytes = sizeof(Key::words);

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The lower-case letters of eight bytes made upper case at once.
uint64_t fold_word(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    const uint64_t low7 = x & ~highs;  // no byte's sum below carries into the next
    const uint64_t from_a = low7 + ones * (0x80 - 'a');
    const uint64_t past_z = low7 + ones * (0x80 - 'z' - 1);
    const uint64_t lower = from_a & ~past_z & ~x & highs;
    return x - (lower >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

uint64_t load(const char *p, size_t bytes) {
    uint64_t word = 0;
    std::memcpy(&word, p, bytes);
    return word;
}

// The key of `name`; false when the name is too long for one, which no routine's is. On a
// little-endian machine the name is read in at most four loads, which may overlap.
bool key_of(std::string_view name, Key &key) {
    const size_t n = name.size();
    if (n > key_bytes) return false;
    key.length = n;
    const char *p = name.data();
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t low = 0, high = 0;
        if (n >= 8) {
            low = load(p, 8);
            if (n > 8) high = load(p + n - 8, 8) >> (8 * (16 - n));
        } else if (n >= 4) {
            low = load(p, 4) | load(p + n - 4, 4) << (8 * (n - 4));
        } else if (n > 0) {
            low = load(p, 1) | load(p + n / 2, 1) << (8 * (n / 2)) |
                  load(p + n - 1, 1) << (8 * (n - 1));
        }
        key.words[0] = fold_word(low);
        key.words[1] = fold_word(high);
    } else {
        for (size_t i = 0; i < n; ++i)
            key.words[i / 8] |= uint64_t{static_cast<uint8_t>(fold(p[i]))} << (8 * (i % 8));
    }
    return true;
}

class RoutineIndex {
public:
    RoutineIndex() {
        size_t count = 0;
        const morv_routine *table = morv_routines(&count);
        for (size_t i = 0; i < count; ++i) {
            Key key;
            if (!key_of(table[i].name, key)) continue;  // see find_routine
            size_t slot = slot_of(key);
            while (slots_[slot].routine != nullptr) slot = (slot + 1) % slot_count;
            slots_[slot] = {key, &table[i]};
        }
    }

    const morv_routine *find(const Key &key) const {
        for (size_t slot = slot_of(key);; slot = (slot + 1) % slot_count) {
            const Slot &s = slots_[slot];
            if (s.routine == nullptr || s.key == key) return s.routine;
        }
    }

private:
    static constexpr size_t slot_count = 256;  // a power of two, well above the routine count

    static size_t slot_of(const Key &key) {
        constexpr uint64_t mix = 0x9E3779B97F4A7C15;  // 2^64 divided by the golden ratio
        const uint64_t h = (key.words[0] ^ (key.words[1] * mix) ^ key.length) * mix;
        return static_cast<size_t>(h >> 56);
    }

    struct Slot {
        Key key;
        const morv_routine *routine = nullptr;
    };
    std::array<Slot, slot_count> slots_{};
};

// Restores the call under way when a call ends, by return or by exception.
class Enter {
public:
    explicit Enter(const Frame &frame) : outer_(current) { current = &frame; }
    ~Enter() { current = outer_; }
    Enter(const Enter &) = delete;
    Enter &operator=(const Enter &) = delete;

private:
    const Frame *outer_;
};

// A name longer than any key: no routine of the table is named so, unless one has a name beyond
// the xBase limit of ten characters; look there, slowly, for such a one.
[[gnu::noinline, gnu::cold]] const morv_routine *find_long_name(std::string_view name) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    for (size_t i = 0; i < count; ++i) {
        std::string_view candidate = table[i].name;
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(),
                       [](char x, char y) { return fold(x) == fold(y); }))
            return &table[i];
    }
    return nullptr;
}

// A private copy of a string passed by value, kept in `copies`, which takes up to `count` of them
// without moving them.
[[gnu::noinline]] Value *copy(std::vector<Value> &copies, const Value &value, size_t count) {
    if (copies.empty()) copies.reserve(count);
    return &copies.emplace_back(value);
}

}  // namespace

const morv_routine *find_routine(std::string_view name) {
    static const RoutineIndex index;
    Key key;
    return key_of(name, key) ? index.find(key) : find_long_name(name);
}

Value call(morv_routine_fn routine, std::span<const Argument> args) {
    // The arguments of the common calls live on the stack; only a call with more of them, or
    // one that passes a string by value, allocates.
    constexpr size_t inline_count = 8;
    Param inline_params[inline_count];
    std::vector<Param> more_params;
    Param *params = inline_params;
    if (args.size() > inline_count) {
        more_params.resize(args.size());
        params = more_params.data();
    }
    std::vector<Value> copies;
    for (size_t i = 0; i < args.size(); ++i) {
        const Argument &arg = args[i];
        const Value &value = arg.value();
        const int flags =
            static_cast<int>(value.type()) | (arg.by_reference() ? MORV_BY_REFERENCE : 0);
        Value *text = nullptr;
        if (value.is_text())
            text = arg.by_reference() ? arg.variable() : copy(copies, value, args.size());
        params[i] = {text != nullptr ? text : &value, text, flags};
    }
    Value result;
    const Frame frame{params, args.size(), &result};
    {
        Enter enter(frame);
        routine();
    }
    return result;
}

Value call(std::string_view name, std::span<const Argument> args) {
    const morv_routine *routine = find_routine(name);
    if (routine == nullptr) throw std::invalid_argument("no routine named " + std::string(name));
    return call(routine->fn, args);
}

Value call(std::string_view name, std::initializer_list<Argument> args) {
    return call(name, std::span<const Argument>(args.begin(), args.size()));
}

Value call(morv_routine_fn routine, std::initializer_list<Argument> args) {
    return call(routine, std::span<const Argument>(args.begin(), args.size()));
}

}  // namespace morv

using morv::Type;

extern "C" {

int morv_param_count(void) {
    return morv::current == nullptr ? 0 : static_cast<int>(morv::current->count);
}

int morv_param_type(int n) {
    const morv::Param *p = morv::param(n);
    return p == nullptr ? MORV_NIL : p->flags;
}

char *morv_param_string(int n) {
    const morv::Param *p = morv::param(n);
    return p != nullptr && p->text != nullptr ? p->text->storage() : nullptr;
}

size_t morv_param_length(int n) {
    const morv::Value *v = morv::value_of(n);
    return v != nullptr && v->is_text() ? v->size() : 0;
}

int16_t morv_param_int(int n) {
    const morv::Value *v = morv::value_of(n);
    if (v == nullptr || v->type() != Type::numeric || !std::isfinite(v->number())) return 0;
    // fmod is exact, so even a value far beyond 64 bits keeps its true low 16 bits.
    double low = std::fmod(std::trunc(v->number()), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(low)));
}

int morv_param_logical(int n) {
    const morv::Value *v = morv::value_of(n);
    return v != nullptr && v->type() == Type::logical && v->truth() ? 1 : 0;
}

void morv_return_nil(void) {}

void morv_return_int(int16_t v) {
    if (morv::current != nullptr) *morv::current->result = morv::Value::numeric(v);
}

void morv_return_string(const char *p) {
    if (morv::current != nullptr)
        *morv::current->result = morv::Value::character(p == nullptr ? "" : std::string_view(p));
}

void morv_return_logical(int v) {
    if (morv::current != nullptr) *morv::current->result = morv::Value::logical(v != 0);
}

void morv_copy_string(char *d, const char *s) {
    // Byte by byte from the front, so that d may lie before an overlapping s.
    while ((*d++ = *s++) != '\0') {}
}

void morv_copy_bounded(char *d, const char *s, uint16_t n) {
    uint16_t i = 0;
    for (; i < n && s[i] != '\0'; ++i) d[i] = s[i];
    for (; i < n; ++i) d[i] = '\0';
}

size_t morv_string_length(const char *p) {
    size_t n = 0;
    if (p != nullptr)
        while (p[n] != '\0') ++n;
    return n;
}

}  // extern "C"
