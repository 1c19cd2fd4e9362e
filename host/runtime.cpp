// The embedded runtime: host.h over morv::Value, and calls by name through the routine table.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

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

// The arguments and result of the call under way. A by-value argument is a private copy, so
// the caller never sees a routine's writes; a by-reference one is the caller's variable.
struct Frame {
    std::vector<Value> copies;
    std::vector<Value *> params;
    std::vector<bool> by_reference;
    Value result;
};

thread_local Frame *current = nullptr;

Value *param(int n) {
    if (current == nullptr || n < 1 || static_cast<size_t>(n) > current->params.size())
        return nullptr;
    return current->params[static_cast<size_t>(n) - 1];
}

// Names fold to upper case once, so that lookups are one hash probe.
std::string fold(std::string_view name) {
    std::string folded(name);
    for (char &c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return folded;
}

const std::unordered_map<std::string, const morv_routine *> &routine_index() {
    static const auto index = [] {
        std::unordered_map<std::string, const morv_routine *> map;
        size_t count = 0;
        const morv_routine *table = morv_routines(&count);
        for (size_t i = 0; i < count; ++i) map.emplace(fold(table[i].name), &table[i]);
        return map;
    }();
    return index;
}

}  // namespace

const morv_routine *find_routine(std::string_view name) {
    const auto &index = routine_index();
    auto found = index.find(fold(name));
    return found == index.end() ? nullptr : found->second;
}

Value call(morv_routine_fn routine, std::span<const Argument> args) {
    Frame frame;
    frame.copies.reserve(args.size());  // no reallocation: params point into it
    for (const Argument &arg : args) {
        if (arg.by_reference()) {
            frame.params.push_back(arg.variable());
        } else {
            frame.copies.push_back(arg.value());
            frame.params.push_back(&frame.copies.back());
        }
        frame.by_reference.push_back(arg.by_reference());
    }
    Frame *outer = current;
    current = &frame;
    routine();
    current = outer;
    return std::move(frame.result);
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
    return morv::current == nullptr ? 0 : static_cast<int>(morv::current->params.size());
}

int morv_param_type(int n) {
    const morv::Value *v = morv::param(n);
    if (v == nullptr) return MORV_NIL;
    int flags = static_cast<int>(v->type());
    if (morv::current->by_reference[static_cast<size_t>(n) - 1]) flags |= MORV_BY_REFERENCE;
    return flags;
}

char *morv_param_string(int n) {
    morv::Value *v = morv::param(n);
    return v != nullptr && v->is_text() ? v->storage() : nullptr;
}

size_t morv_param_length(int n) {
    const morv::Value *v = morv::param(n);
    return v != nullptr && v->is_text() ? v->size() : 0;
}

int16_t morv_param_int(int n) {
    const morv::Value *v = morv::param(n);
    if (v == nullptr || v->type() != Type::numeric || !std::isfinite(v->number())) return 0;
    // fmod is exact, so even a value far beyond 64 bits keeps its true low 16 bits.
    double low = std::fmod(std::trunc(v->number()), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(low)));
}

int morv_param_logical(int n) {
    const morv::Value *v = morv::param(n);
    return v != nullptr && v->type() == Type::logical && v->truth() ? 1 : 0;
}

void morv_return_nil(void) {}

void morv_return_int(int16_t v) {
    if (morv::current != nullptr) morv::current->result = morv::Value::numeric(v);
}

void morv_return_string(const char *p) {
    if (morv::current != nullptr)
        morv::current->result = morv::Value::character(p == nullptr ? "" : std::string_view(p));
}

void morv_return_logical(int v) {
    if (morv::current != nullptr) morv::current->result = morv::Value::logical(v != 0);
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
