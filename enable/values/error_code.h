#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace enable {

// Runtime errors by the numbers the language family gives them; Err.Number of a script reads
// them, so they are kept as the family has them.
enum class ErrorCode : std::int32_t {
    None = 0,
    ReturnWithoutGoSub = 3,
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    ArrayFixedOrLocked = 10,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStringSpace = 14,
    ExpressionTooComplex = 16,
    UserInterrupt = 18,
    ResumeWithoutError = 20,
    OutOfStackSpace = 28,
    SubOrFunctionNotDefined = 35,
    InternalError = 51,
    ObjectNotSet = 91,
    ForLoopNotInitialized = 92,
    InvalidPatternString = 93,
    InvalidUseOfNull = 94,
    ObjectRequired = 424,
    AutomationError = 440,
    ActionNotSupported = 445,
    MemberNotSupported = 438,  // "Object doesn't support this property or method"
    NamedArgumentNotFound = 448,
    ArgumentNotOptional = 449,
    WrongArgumentCount = 450,    // "Wrong number of arguments or invalid property assignment"
    HostFunctionNotFound = 453,  // "Specified DLL function not found"
};

// The family's message for an error number; "Application-defined or object-defined error" for
// numbers it doesn't name.
std::string_view ErrorMessage(std::int32_t number);

inline std::string_view ErrorMessage(ErrorCode code) {
    return ErrorMessage(static_cast<std::int32_t>(code));
}

// The outcome of a call into an object or the runtime: success, or an error number with a text.
// The text is the number's own message unless the failing code gave a more telling one.
class Status {
public:
    Status() = default;
    Status(ErrorCode code) : m_code(code) {}  // NOLINT: an error code is a status
    Status(ErrorCode code, std::string text) : m_code(code), m_text(std::move(text)) {}

    bool Ok() const { return m_code == ErrorCode::None; }
    ErrorCode Code() const { return m_code; }
    std::int32_t Number() const { return static_cast<std::int32_t>(m_code); }
    // The own text when one was given, else the number's message; empty on success.
    std::string_view Text() const {
        if (!m_text.empty() || Ok()) return m_text;
        return ErrorMessage(m_code);
    }

private:
    ErrorCode m_code = ErrorCode::None;
    std::string m_text;
};

}  // namespace enable
