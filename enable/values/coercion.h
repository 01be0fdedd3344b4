#pragma once

#include <cstdint>
#include <string>

#include "enable/values/error_code.h"
#include "enable/values/variant.h"

namespace enable {

// Conversions between the language's types by the family's rules. Every one reads through a
// reference to the variable it names. In common:
// - to a whole-number type (Integer, Long, Byte, also Currency's fourth decimal) halves round
//   to the even neighbour; a value out of the type's range is Overflow;
// - text becomes a number as ParseNumberText reads it and a date as ParseDateText does, in
//   every process locale alike; text that is neither is TypeMismatch;
// - Null gives InvalidUseOfNull (to Variant it stays Null), Nothing ObjectNotSet, an object
//   MemberNotSupported (our objects have no default member), an array TypeMismatch.

// value converted to type (Variant: the value itself, dereferenced).
ErrorCode ChangeType(const Variant& value, VarType type, Variant& out);

// As ChangeType, to a raw type that may be an array type: an array converts only to its own
// array type or to Variant.
ErrorCode ChangeRawType(const Variant& value, std::uint16_t rawType, Variant& out);

ErrorCode ToInteger(const Variant& value, std::int16_t& out);
ErrorCode ToLong(const Variant& value, std::int32_t& out);
ErrorCode ToByte(const Variant& value, std::uint8_t& out);
ErrorCode ToSingle(const Variant& value, float& out);
ErrorCode ToDouble(const Variant& value, double& out);
ErrorCode ToCurrency(const Variant& value, std::int64_t& tenThousandths);
ErrorCode ToDate(const Variant& value, double& out);
ErrorCode ToBoolean(const Variant& value, bool& out);
// The text of a value (CStr): numbers as FormatDouble and its siblings write them, dates as
// FormatDateText, True and False, "" for Empty, "Error n" for an error code.
ErrorCode ToText(const Variant& value, std::string& out);

// A 32-bit colour: any whole number from -2147483648 to 4294967295, the upper half wrapping to
// its 32-bit pattern, so COLOR_IGNORE (4294967295) reads as -1 (0xFFFFFFFF).
ErrorCode ToColor(const Variant& value, std::uint32_t& out);

// Stores value in a variable of the raw type through a reference or into the slot itself:
// coerced to the slot's type, unless that is Variant.
ErrorCode StoreInSlot(Variant& slot, std::uint16_t slotType, const Variant& value);
ErrorCode StoreThroughReference(const Variant& reference, const Variant& value);

// The error a value that is no number, date or text gives where one is needed: Null
// InvalidUseOfNull, Nothing ObjectNotSet, another object MemberNotSupported, else TypeMismatch.
ErrorCode NoValueError(const Variant& value);

// A value as the number arithmetic works on: numbers as they are (a Date stays a Date), Empty
// and Boolean as Integer, text read by ParseNumberText; Null stays Null. Other values fail as
// NoValueError says.
ErrorCode ToNumeric(const Variant& value, Variant& out);

// A number variant (any numeric type, Boolean included) as a double.
double NumberOf(const Variant& number);

}  // namespace enable
