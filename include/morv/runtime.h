// runtime.h: the embedded runtime, a host for the routines inside any C++ program.
//
// It holds xBase values, lets a call take variables by reference, and calls a routine by name
// (case-insensitively) with a list of arguments, giving back the routine's result:
//
//     morv::Value code = morv::Value::character("PA1234Y");
//     morv::call("ZISCOLOR", {morv::Value::logical(true)});
//     morv::Value old = morv::call("ZCOLSTRING", {morv::ref(code)});   // code is now "P11334Y"
#ifndef MORV_RUNTIME_H
#define MORV_RUNTIME_H

#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <morv/export.h>
#include <morv/host.h>
#include <morv/routines.h>

namespace morv {

// The type flags of host.h, without the by-reference flag.
enum class Type : int {
    nil = MORV_NIL,
    character = MORV_CHARACTER,
    numeric = MORV_NUMERIC,
    logical = MORV_LOGICAL,
    date = MORV_DATE,
    alias = MORV_ALIAS,
    memo = MORV_MEMO,
    array = MORV_ARRAY,
};

// An xBase value. Character and memo values may hold NUL bytes, and one NUL behind them. A date,
// alias or array carries its type only.
class MORV_API Value {
public:
    Value() = default;  // NIL

    static Value character(std::string_view text) { return Value(Type::character, text); }
    static Value memo(std::string_view text) { return Value(Type::memo, text); }
    static Value numeric(double number);
    static Value logical(bool truth);
    static Value date() { return Value(Type::date, {}); }
    static Value alias() { return Value(Type::alias, {}); }
    static Value array() { return Value(Type::array, {}); }

    Type type() const { return type_; }
    bool is_text() const { return type_ == Type::character || type_ == Type::memo; }

    // The bytes of a character or memo value, NULs inside included; empty for other types.
    std::string_view text() const { return text_; }
    double number() const { return number_; }  // 0 unless numeric
    bool truth() const { return truth_; }      // false unless logical

    // The storage behind text(): size() bytes, then a NUL; null for other types. For hosts; the
    // length is fixed.
    char *storage() { return is_text() ? text_.data() : nullptr; }
    size_t size() const { return text_.size(); }

    friend bool operator==(const Value &a, const Value &b) = default;

private:
    Value(Type type, std::string_view text) : type_(type), text_(text) {}

    Type type_ = Type::nil;
    bool truth_ = false;
    double number_ = 0;
    std::string text_;  // empty unless text
};

// The value as xBase code writes one, for messages and failed tests: NIL, .T., 12, "text" (a
// quote, a backslash and the bytes outside printable ASCII escaped: "\"", "\\", "\x00"),
// memo "text"; a date, alias or array as its type alone.
MORV_API std::ostream &operator<<(std::ostream &out, const Value &value);

// One argument of a call: a value passed by value, or a variable passed by reference, whose
// storage the routine reads and writes in place.
//
// A routine reaches a string in heap storage of its bytes and the NUL, so that one that strays
// past a string's end is caught by the sanitizers: a short text, which a Value keeps inside
// itself, is copied to storage of exactly that size, by value once as the Argument is made, by
// reference by each call, which writes the copy back to the variable as it ends; a longer one is
// the storage its std::string allocated (exactly its size with libstdc++).
class MORV_API Argument {
public:
    Argument(Value value);  // NOLINT: by value is the common case

    bool by_reference() const { return variable_ != nullptr; }
    const Value &value() const { return variable_ != nullptr ? *variable_ : value_; }
    Value *variable() const { return variable_; }

    // For hosts: the storage of a string passed by value, its bytes and the NUL behind them, read
    // only; null for other types and by reference.
    const char *text_storage() const {
        if (variable_ != nullptr || !value_.is_text()) return nullptr;
        return exact_.empty() ? value_.text().data() : exact_.data();
    }

    // For hosts: a value passed by value as its record of <morv/host.h>, made once as the
    // Argument is, its string the text_storage(), read only; unset by reference.
    morv_arg record() const {
        morv_arg r = record_;
        if ((r.type & MORV_CHARACTER) != 0) r.string = const_cast<char *>(text_storage());
        return r;
    }

private:
    friend Argument ref(Value &variable);
    explicit Argument(Value *variable) : variable_(variable) {}

    Value value_;
    std::vector<char> exact_;  // a short text's bytes and NUL, when value_ keeps it inside itself
    Value *variable_ = nullptr;
    morv_arg record_{};  // value_'s record without its string, whose storage moves with a copy
};

// The variable passed by reference: `@variable` in xBase code.
inline Argument ref(Value &variable) { return Argument(&variable); }

// The routine named `name`, whatever its case; nullptr when there is none.
MORV_API const morv_routine *find_routine(std::string_view name);

// Calls a routine with the arguments and returns its result (NIL when it sets none).
// By-reference variables see the routine's writes; a string passed by value never changes: it
// reaches the routine as a private copy where the routine may write it (an argument that the
// `writes` of its row in the routine table marks, or any string for a routine that the table does
// not list), as it is elsewhere. The runtime is the calling thread's host for the length of the
// call (morv_set_call, its arguments handed over as records too), so that a routine of the
// caller's own reaches its arguments through morv_current_host(). Throws std::invalid_argument
// when no routine has that name.
MORV_API Value call(std::string_view name, std::span<const Argument> args = {});
MORV_API Value call(morv_routine_fn routine, std::span<const Argument> args = {});
inline Value call(std::string_view name, std::initializer_list<Argument> args) {
    return call(name, std::span<const Argument>(args.begin(), args.size()));
}
inline Value call(morv_routine_fn routine, std::initializer_list<Argument> args) {
    return call(routine, std::span<const Argument>(args.begin(), args.size()));
}

}  // namespace morv

#endif
