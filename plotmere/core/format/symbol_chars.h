#pragma once

#include <string_view>

// True when the symbol holds a character a request line can't carry: ' " ,
// or \ (the server's fields and quoting), or a control character, which
// would end or break the line. Pair names are symbols too, so the Create
// Pair dialog refuses the same characters.
bool HasBadSymbolChars(std::string_view symbol);
