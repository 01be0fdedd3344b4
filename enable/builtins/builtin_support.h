#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "enable/builtins/builtins.h"
#include "enable/values/error_code.h"
#include "enable/values/variant.h"

// What the built-in functions' own files share; not part of the engine's interface.
namespace enable::builtins {

// A call's arguments by position, read through references; Missing for one not given.
class Arguments {
public:
    explicit Arguments(std::span<const Variant> arguments) : m_arguments(arguments) {}

    std::size_t Count() const { return m_arguments.size(); }
    const Variant& operator[](std::size_t i) const;
    // Given and not left out.
    bool Given(std::size_t i) const { return !(*this)[i].IsMissing(); }

private:
    std::span<const Variant> m_arguments;
};

// A count or length from a script: a whole number, InvalidProcedureCall when negative.
ErrorCode CountArgument(const Variant& value, std::int32_t& out);

// OutOfMemory for a text longer than a script may make.
ErrorCode CheckTextLength(std::size_t length);

// The compare argument of InStr, InStrRev, StrComp, Replace and Split: 0 (bytes, also when left
// out) or 1 (letters without regard to case); InvalidProcedureCall for others.
ErrorCode CompareArgument(const Arguments& arguments, std::size_t i, bool& ignoreCase);

// The functions of each group, for the one table FindBuiltin searches.
std::span<const Builtin> MathBuiltins();
std::span<const Builtin> ConversionBuiltins();
std::span<const Builtin> TextBuiltins();
std::span<const Builtin> InspectionBuiltins();
std::span<const Builtin> DateBuiltins();
std::span<const Builtin> InteractionBuiltins();

}  // namespace enable::builtins
