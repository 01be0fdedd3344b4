#pragma once

#include "enable/syntax/expressions.h"
#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

// The language's operators on variants, with the family's result types. Each reads through
// references. In common:
// - Null in gives Null out (& treats it as "", the logical operators as three-valued logic);
// - Empty is 0 (or "" beside text);
// - text is read as a number where a number is needed (TypeMismatch when it is none);
// - a whole-number result too large for its type moves to the next wider one (Byte, Integer,
//   Long, Double), a Double or Currency result past its range is Overflow;
// - Nothing is ObjectNotSet, another object MemberNotSupported, an array TypeMismatch;
// - a joined text longer than kMaxStringLength is OutOfMemory.

// +: numbers add, two texts join, a date plus a number is a date.
ErrorCode Add(const Variant& a, const Variant& b, Variant& out);
// -: a date minus a date is a Double of days.
ErrorCode Subtract(const Variant& a, const Variant& b, Variant& out);
ErrorCode Multiply(const Variant& a, const Variant& b, Variant& out);
// /: a Single when one side is a Single and the other a Single, Integer, Byte or Boolean, else
// a Double; x / 0 is
// DivisionByZero, 0 / 0 Overflow.
ErrorCode Divide(const Variant& a, const Variant& b, Variant& out);
// \ and Mod round both sides to whole numbers first (halves to even); the remainder takes the
// sign of a. DivisionByZero for b = 0.
ErrorCode IntegerDivide(const Variant& a, const Variant& b, Variant& out);
ErrorCode Modulo(const Variant& a, const Variant& b, Variant& out);
// ^: always a Double; 0 ^ negative and negative ^ fraction are InvalidProcedureCall.
ErrorCode Power(const Variant& a, const Variant& b, Variant& out);
// &: the texts of both sides; Null only when both are Null.
ErrorCode Concatenate(const Variant& a, const Variant& b, Variant& out);

ErrorCode Negate(const Variant& a, Variant& out);
// Not, And, Or, Xor, Eqv, Imp: Boolean on Booleans, else bitwise on Integer or Long (Byte on
// two Bytes) after rounding.
ErrorCode Not(const Variant& a, Variant& out);
ErrorCode Logical(BinaryOperator op, const Variant& a, const Variant& b, Variant& out);

// =, <>, <, <=, >, >=: a Boolean (or Null). Texts compare byte by byte; a text beside a number
// compares as the number it reads as (TypeMismatch when it reads as none); dates and numbers
// compare by value.
ErrorCode Compare(BinaryOperator op, const Variant& a, const Variant& b, Variant& out);

// text Like pattern: ? one character, * any run, # one digit, [abc], [a-z], [!abc]; byte by
// byte. InvalidPatternString for an unclosed '['.
ErrorCode Like(const Variant& text, const Variant& pattern, Variant& out);

// a Is b: whether both name the same object (or both are Nothing); ObjectRequired when one
// side is no object.
ErrorCode Is(const Variant& a, const Variant& b, Variant& out);

// Any binary operator of the syntax tree.
ErrorCode ApplyBinary(BinaryOperator op, const Variant& a, const Variant& b, Variant& out);

// Pattern matching as Like does it, on plain texts: InvalidPatternString for a pattern with an
// unclosed '['; UserInterrupt when its work spent the run's statement budget before the match was
// decided (ChargeWork), matches then false.
ErrorCode MatchLikePattern(std::string_view text, std::string_view pattern, bool& matches);

}  // namespace enable
