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
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// An xBase value. Character and memo values may hold NUL bytes; their storage is exactly their
// bytes and one NUL behind them, so a routine that strays past a string's end is caught by the
// sanitizers. A date, alias or array carries its type only.
class Value {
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
    std::string_view text() const;
    double number() const { return number_; }  // 0 unless numeric
    bool truth() const { return truth_; }      // false unless logical

    // The storage behind text(): size() bytes, then a NUL. For hosts; the length is fixed.
    char *storage() { return bytes_.data(); }
    size_t size() const { return bytes_.empty() ? 0 : bytes_.size() - 1; }

    friend bool operator==(const Value &, const Value &) = default;

private:
    Value(Type type, std::string_view text);

    Type type_ = Type::nil;
    std::vector<char> bytes_;  // text and its NUL for character and memo values, else empty
    double number_ = 0;
    bool truth_ = false;
};

// One argument of a call: a value passed by value, or a variable passed by reference, whose
// storage the routine reads and writes in place.
class Argument {
public:
    Argument(Value value) : value_(std::move(value)) {}  // NOLINT: by value is the common case

    bool by_reference() const { return variable_ != nullptr; }
    const Value &value() const { return variable_ != nullptr ? *variable_ : value_; }
    Value *variable() const { return variable_; }

private:
    friend Argument ref(Value &variable);
    explicit Argument(Value *variable) : variable_(variable) {}

    Value value_;
    Value *variable_ = nullptr;
};

// The variable passed by reference: `@variable` in xBase code.
inline Argument ref(Value &variable) { return Argument(&variable); }

// The routine named `name`, whatever its case; nullptr when there is none.
const morv_routine *find_routine(std::string_view name);

// Calls a routine with the arguments and returns its result (NIL when it sets none).
// By-reference variables see the routine's writes. Throws std::invalid_argument when no
// routine has that name.
Value call(std::string_view name, std::span<const Argument> args = {});
Value call(std::string_view name, std::initializer_list<Argument> args);
Value call(morv_routine_fn routine, std::span<const Argument> args = {});
Value call(morv_routine_fn routine, std::initializer_list<Argument> args);

}  // namespace morv

#endif
