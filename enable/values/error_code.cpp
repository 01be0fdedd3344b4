/*
 * Maps error numbers to fixed message texts through one switch. Numbers without a case of their
 * own share a general message, so a lookup can't fail. The results are views of string literals,
 * so callers may keep them without copying, and Status::Text hands them on when a status has no
 * text of its own.
 */
#include "enable/values/error_code.h"

namespace enable {

// Takes a plain number rather than an ErrorCode, so numbers outside the enumeration can be asked
// for too. The cast is well defined for them because the enumeration has a fixed underlying type.
std::string_view ErrorMessage(std::int32_t number) {
    switch (static_cast<ErrorCode>(number)) {
        // Success has an empty message, so 0 must have its own case or it would get the general
        // text below.
        case ErrorCode::None:
            return "";
        case ErrorCode::ReturnWithoutGoSub:
            return "Return without GoSub";
        case ErrorCode::InvalidProcedureCall:
            return "Invalid procedure call or argument";
        case ErrorCode::Overflow:
            return "Overflow";
        case ErrorCode::OutOfMemory:
            return "Out of memory";
        case ErrorCode::SubscriptOutOfRange:
            return "Subscript out of range";
        case ErrorCode::ArrayFixedOrLocked:
            return "This array is fixed or temporarily locked";
        case ErrorCode::DivisionByZero:
            return "Division by zero";
        case ErrorCode::TypeMismatch:
            return "Type mismatch";
        case ErrorCode::OutOfStringSpace:
            return "Out of string space";
        case ErrorCode::ExpressionTooComplex:
            return "Expression too complex";
        case ErrorCode::UserInterrupt:
            return "User interrupt occurred";
        case ErrorCode::ResumeWithoutError:
            return "Resume without error";
        case ErrorCode::OutOfStackSpace:
            return "Out of stack space";
        case ErrorCode::SubOrFunctionNotDefined:
            return "Sub or Function not defined";
        case ErrorCode::InternalError:
            return "Internal error";
        case ErrorCode::ObjectNotSet:
            return "Object variable or With block variable not set";
        case ErrorCode::ForLoopNotInitialized:
            return "For loop not initialized";
        case ErrorCode::InvalidPatternString:
            return "Invalid pattern string";
        case ErrorCode::InvalidUseOfNull:
            return "Invalid use of Null";
        case ErrorCode::ObjectRequired:
            return "Object required";
        case ErrorCode::AutomationError:
            return "Automation error";
        case ErrorCode::ActionNotSupported:
            return "Object doesn't support this action";
        case ErrorCode::MemberNotSupported:
            return "Object doesn't support this property or method";
        case ErrorCode::NamedArgumentNotFound:
            return "Named argument not found";
        case ErrorCode::ArgumentNotOptional:
            return "Argument not optional";
        case ErrorCode::WrongArgumentCount:
            return "Wrong number of arguments or invalid property assignment";
        case ErrorCode::HostFunctionNotFound:
            return "Specified DLL function not found";
    }
    // The switch has no default label, which lets compilers warn when an enumerator has no case. A
    // number such as 1000 or -1 matches none and ends here.
    return "Application-defined or object-defined error";
}

}  // namespace enable
