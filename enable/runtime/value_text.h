#pragma once

#include <string>

#include "enable/values/variant.h"

namespace enable {

// A value as the debugger shows it: numbers, dates, True and False as CStr writes them (doubles
// with up to 15 digits), text as it is, "Empty", "Null", "Nothing", "Error n", an object by its
// class ("Field"), an array by its type and bounds ("Double(1 To 10)").
std::string ValueText(const Variant& value);

}  // namespace enable
