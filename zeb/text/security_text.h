#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zeb {

// The vendor's security text for the program's symbol text. Without a blank the kind is added:
// "$PMX" becomes "PMX Index", "ACME" becomes "ACME Stock". With a blank the text names its
// kind itself and only the last word is rewritten with its first letter in upper case and the
// rest in lower case: "VOD LN stock" becomes "VOD LN Stock". Letters are changed in ASCII only.
std::string SecurityText(std::string_view symbol);

// The security text of symbol in the 32-byte slot KQOAPI's requests read whole: NUL-padded, and
// unterminated when the text fills it (a longer one is cut).
std::array<char, 32> SecuritySlot(std::string_view symbol);

}  // namespace zeb
