#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "enable/builtins/random_numbers.h"
#include "enable/builtins/runtime_host.h"
#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

// What built-in functions share within one program instance: the host's services and the
// random-number sequence.
class BuiltinContext {
public:
    explicit BuiltinContext(RuntimeHost& host = DefaultRuntimeHost()) : m_host(&host) {}

    RuntimeHost& Host() const { return *m_host; }
    RandomNumbers& Random() { return m_random; }

private:
    RuntimeHost* m_host;
    RandomNumbers m_random;
};

// A built-in function over variants. Arguments come in the order written, possibly as
// references (read through) and as Missing for one left out; trailing ones left out are simply
// not there. A failure is a runtime error number; result is then unspecified.
using BuiltinFunction = ErrorCode (*)(BuiltinContext& context, std::span<const Variant> arguments,
                                      Variant& result);

struct Builtin {
    std::string_view name;
    BuiltinFunction function;
    std::uint8_t minArguments;
    std::uint8_t maxArguments;
    bool hasTextForm;  // also called as Name$: a String result, Null an error
};

// A built-in bound to a call site: the function and whether the "$" form was written.
struct BuiltinBinding {
    const Builtin* builtin = nullptr;
    bool textForm = false;

    explicit operator bool() const { return builtin != nullptr; }
};

// The built-in of that name in any letter case, with the name's type suffix as the parser
// keeps it (0, or '$' for the text form of the functions that have one); empty for an unknown
// name or a suffix the function doesn't take. Names are bound once, when a script compiles.
BuiltinBinding FindBuiltin(std::string_view name, char suffix = 0);

// Whether a call may pass that many arguments.
inline bool AcceptsArgumentCount(const Builtin& builtin, std::size_t count) {
    return count >= builtin.minArguments && count <= builtin.maxArguments;
}

// Calls the built-in: WrongArgumentCount for a count it doesn't accept, else its own result;
// the text form turns a Null result into InvalidUseOfNull and any other into a String.
ErrorCode CallBuiltin(BuiltinBinding binding, BuiltinContext& context,
                      std::span<const Variant> arguments, Variant& result);

// Every built-in, in alphabetical order.
std::span<const Builtin> Builtins();

}  // namespace enable
