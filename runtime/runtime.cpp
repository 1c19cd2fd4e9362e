// The embedded runtime: host.h over morv::Value, and calls by name through the routine table.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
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
        heap_ = new char[text.size() + 1];
        if (!text.empty()) std::memcpy(heap_, text.data(), text.size());
        heap_[text.size()] = '\0';
        size_ = text.size();
    }
}

Value::Value(const Value &other)
    : type_(other.type_), truth_(other.truth_), size_(other.size_), number_(other.number_) {
    if (is_text()) {  // a copy's text is always in exact storage, wherever the original keeps it
        heap_ = new char[size_ + 1];
        std::memcpy(heap_, other.bytes(), size_ + 1);
    }
}

Value::Value(Value &&other) noexcept
    : type_(other.type_),
      truth_(other.truth_),
      size_(other.size_),
      number_(other.number_),
      heap_(other.heap_) {
    if (heap_ == nullptr && is_text()) std::memcpy(short_, other.short_, size_ + 1);
    other.heap_ = nullptr;
    other.type_ = Type::nil;
    other.size_ = 0;
}

Value &Value::operator=(const Value &other) {
    if (this != &other) *this = Value(other);
    return *this;
}

Value &Value::operator=(Value &&other) noexcept {
    if (this != &other) {
        this->~Value();
        new (this) Value(std::move(other));
    }
    return *this;
}

void Value::release() {
    delete[] heap_;
    heap_ = nullptr;
}

// The runtime's hands on a value's representation: results are set in place, and a variable
// whose text lives inside it moves to exact storage before a routine may write it.
struct Runtime {
    // Each frees the text the value held last, so that the free is a tail call.
    static void set_scalar(Value &v, Type type, double number, bool truth) {
        char *old = v.heap_;
        v.heap_ = nullptr;
        v.type_ = type;
        v.size_ = 0;
        v.number_ = number;
        v.truth_ = truth;
        delete[] old;
    }

    static void set_text(Value &v, const char *p, size_t n) {
        char *old = v.heap_;
        if (n > Value::short_capacity) {
            v.heap_ = new char[n + 1];
            std::memcpy(v.heap_, p, n);
            v.heap_[n] = '\0';
        } else {
            v.heap_ = nullptr;
            std::memcpy(v.short_, p, n);
            v.short_[n] = '\0';
        }
        v.type_ = Type::character;
        v.size_ = n;
        v.number_ = 0;
        v.truth_ = false;
        delete[] old;
    }

    static void to_exact_storage(Value &v) {
        if (v.heap_ != nullptr || !v.is_text()) return;
        char *heap = new char[v.size_ + 1];
        std::memcpy(heap, v.short_, v.size_ + 1);
        v.heap_ = heap;
    }
};

namespace {

// One argument as the routine sees it.
struct Param {
    const Value *value;  // what the routine reads
    char *text;  // the storage it may write: a string's own when passed by reference, a private
                 // copy when passed by value, so that the caller never sees the writes; else null
    int flags;   // param_type's answer
};

// The call under way: its arguments and where its result goes.
struct Frame {
    const Param *params;
    size_t count;
    Value *result;  // null outside any call
};

// Outside any call the routines see no arguments and their results go nowhere. The frame
// pointer is per thread, and initial-exec, so that reaching it is one load also when the
// runtime is built into a shared library.
constexpr Frame idle{nullptr, 0, nullptr};
[[gnu::tls_model("initial-exec")]] thread_local const Frame *current = &idle;

// The index of argument n, counted from 0; beyond every call's count when n < 1, so that one
// unsigned test against the count rejects every position the call has not.
inline size_t index_of(int n) { return static_cast<size_t>(static_cast<unsigned>(n) - 1u); }

// The routine index: names folded to upper case (ASCII: xBase names are), looked up in an
// open-addressed table of a few times as many slots as there are routines, built at compile
// time from routines.def. A key holds the whole folded name, so that a probe compares two words
// and a length.
struct Key {
    uint64_t words[2] = {0, 0};
    size_t length = 0;
    friend constexpr bool operator==(const Key &, const Key &) = default;
};
constexpr size_t key_bytes = sizeof(Key::words);

constexpr char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The lower-case letters of eight bytes made upper case at once.
constexpr uint64_t fold_word(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    const uint64_t low7 = x & ~highs;  // no byte's sum below carries into the next
    const uint64_t from_a = low7 + ones * (0x80 - 'a');
    const uint64_t past_z = low7 + ones * (0x80 - 'z' - 1);
    const uint64_t lower = from_a & ~past_z & ~x & highs;
    return x - (lower >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

inline uint64_t load(const char *p, size_t bytes) {
    uint64_t word = 0;
    std::memcpy(&word, p, bytes);
    return word;
}

// The key of `name`; false when the name is too long for one, which no routine's is. On a
// little-endian machine the name is read in at most four loads, which may overlap.
constexpr bool key_of(std::string_view name, Key &key) {
    const size_t n = name.size();
    if (n > key_bytes) return false;
    key.length = n;
    const char *p = name.data();
    if (std::endian::native == std::endian::little && !std::is_constant_evaluated()) {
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
    } else {  // byte by byte, which is also how the compiler builds the index
        for (size_t i = 0; i < n; ++i)
            key.words[i / 8] |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * (i % 8));
        key.words[0] = fold_word(key.words[0]);
        key.words[1] = fold_word(key.words[1]);
    }
    return true;
}

// The names of routines.def, in its order, which is also that of morv_routines().
constexpr std::string_view routine_names[] = {
#define MORV_ROUTINE(xbase_name, c_name, writes) #xbase_name,
#include <morv/routines.def>
#undef MORV_ROUTINE
};
constexpr size_t routine_count = std::size(routine_names);

class RoutineIndex {
public:
    constexpr RoutineIndex() {
        for (size_t i = 0; i < routine_count; ++i) {
            Key key;
            if (!key_of(routine_names[i], key)) continue;  // see find_routine
            size_t slot = slot_of(key);
            while (slots_[slot].position != none) slot = (slot + 1) % slot_count;
            slots_[slot] = {key, static_cast<uint8_t>(i)};
        }
    }

    // The position in the routine table of the routine with that key, or routine_count.
    constexpr size_t find(const Key &key) const {
        for (size_t slot = slot_of(key);; slot = (slot + 1) % slot_count) {
            const Slot &s = slots_[slot];
            if (s.position == none) return routine_count;
            if (s.key == key) return s.position;
        }
    }

private:
    static constexpr size_t slot_count = 256;  // a power of two, well above the routine count
    static constexpr uint8_t none = 0xFF;
    static_assert(routine_count < none, "a position fits a slot's byte");

    static constexpr size_t slot_of(const Key &key) {
        constexpr uint64_t mix = 0x9E3779B97F4A7C15;  // 2^64 divided by the golden ratio
        const uint64_t h = (key.words[0] ^ (key.words[1] * mix) ^ key.length) * mix;
        return static_cast<size_t>(h >> 56);
    }

    struct Slot {
        Key key;
        uint8_t position = none;
    };
    std::array<Slot, slot_count> slots_{};
};

constexpr RoutineIndex routine_index;

// Every name is found at its own position, in any case.
static_assert([] {
    for (size_t i = 0; i < routine_count; ++i) {
        Key key;
        if (key_of(routine_names[i], key) && routine_index.find(key) != i) return false;
    }
    Key lower;
    return key_of("zcolstring", lower) && routine_index.find(lower) == 0;
}());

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

// Private copies of the strings passed by value, each in exact storage, so that the caller never
// sees the routine's writes. Made after the arguments are filled in, where a call has any.
void make_copies(Param *params, size_t count) {
    size_t i = 0;
    try {
        for (; i < count; ++i) {
            Param &p = params[i];
            if ((p.flags & MORV_BY_REFERENCE) != 0 || !p.value->is_text()) continue;
            const std::string_view text = p.value->text();
            p.text = new char[text.size() + 1];
            std::memcpy(p.text, text.data(), text.size() + 1);  // the NUL behind is storage too
        }
    } catch (...) {
        while (i-- > 0)
            if ((params[i].flags & MORV_BY_REFERENCE) == 0) delete[] params[i].text;
        throw;
    }
}

// Frees the private copies when a call ends, by return or by exception.
class Copies {
public:
    Copies(const Param *params, size_t count) : params_(params), count_(count) {}
    ~Copies() {
        for (size_t i = 0; i < count_; ++i)
            if ((params_[i].flags & MORV_BY_REFERENCE) == 0) delete[] params_[i].text;
    }
    Copies(const Copies &) = delete;
    Copies &operator=(const Copies &) = delete;

private:
    const Param *params_;
    size_t count_;
};

// The arguments as the routine sees them, filled in: true when some are strings passed by value,
// whose copies are still to make (their text is null until then).
inline bool fill(Param *params, std::span<const Argument> args) {
    bool copies = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const Argument &arg = args[i];
        if (Value *variable = arg.variable()) {
            Runtime::to_exact_storage(*variable);
            params[i] = {variable, variable->storage(),
                         static_cast<int>(variable->type()) | MORV_BY_REFERENCE};
        } else {
            const Value &value = arg.value();
            params[i] = {&value, nullptr, static_cast<int>(value.type())};
            copies |= value.is_text();
        }
    }
    return copies;
}

// A call with its arguments in `params`, room for as many as there are.
inline Value run(morv_routine_fn routine, std::span<const Argument> args, Param *params) {
    const size_t count = args.size();
    Value result;
    const Frame frame{params, count, &result};
    if (fill(params, args)) [[unlikely]] {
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
[[gnu::noinline]] Value run_long(morv_routine_fn routine, std::span<const Argument> args) {
    std::unique_ptr<Param[]> params(new Param[args.size()]);
    return run(routine, args, params.get());
}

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

}  // namespace

const morv_routine *find_routine(std::string_view name) {
    Key key;
    if (!key_of(name, key)) [[unlikely]]
        return find_long_name(name);
    const size_t position = routine_index.find(key);
    return position == routine_count ? nullptr : morv_routines(nullptr) + position;
}

Value call(morv_routine_fn routine, std::span<const Argument> args) {
    // The arguments of the common calls live on the stack.
    constexpr size_t inline_count = 8;
    if (args.size() > inline_count) return run_long(routine, args);
    Param params[inline_count];
    return run(routine, args, params);
}

Value call(std::string_view name, std::span<const Argument> args) {
    const morv_routine *routine = find_routine(name);
    if (routine == nullptr) throw std::invalid_argument("no routine named " + std::string(name));
    return call(routine->fn, args);
}

}  // namespace morv

using morv::Type;

extern "C" {

int morv_param_count(void) { return static_cast<int>(morv::current->count); }

int morv_param_type(int n) {
    const morv::Frame *frame = morv::current;
    const size_t i = morv::index_of(n);
    return i < frame->count ? frame->params[i].flags : MORV_NIL;
}

char *morv_param_string(int n) {
    const morv::Frame *frame = morv::current;
    const size_t i = morv::index_of(n);
    return i < frame->count ? frame->params[i].text : nullptr;
}

size_t morv_param_length(int n) {
    const morv::Frame *frame = morv::current;
    const size_t i = morv::index_of(n);
    return i < frame->count ? frame->params[i].value->size() : 0;  // 0 unless text
}

int16_t morv_param_int(int n) {
    const morv::Frame *frame = morv::current;
    const size_t i = morv::index_of(n);
    if (i >= frame->count) return 0;
    const morv::Value *v = frame->params[i].value;
    if (v->type() != Type::numeric || !std::isfinite(v->number())) return 0;
    // fmod is exact, so even a value far beyond 64 bits keeps its true low 16 bits.
    double low = std::fmod(std::trunc(v->number()), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(low)));
}

int morv_param_logical(int n) {
    const morv::Frame *frame = morv::current;
    const size_t i = morv::index_of(n);
    return i < frame->count && frame->params[i].value->truth() ? 1 : 0;  // false unless logical
}

void morv_return_nil(void) {}

void morv_return_int(int16_t v) {
    if (morv::Value *result = morv::current->result)
        morv::Runtime::set_scalar(*result, Type::numeric, v, false);
}

void morv_return_string(const char *p) {
    if (morv::Value *result = morv::current->result) {
        if (p == nullptr) p = "";
        morv::Runtime::set_text(*result, p, std::strlen(p));
    }
}

void morv_return_logical(int v) {
    if (morv::Value *result = morv::current->result)
        morv::Runtime::set_scalar(*result, Type::logical, 0, v != 0);
}

}  // extern "C"
