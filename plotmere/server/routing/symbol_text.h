#pragma once

#include <string>
#include <string_view>

// True when the symbol holds a character a request line can't carry: ' " ,
// or \ (the server's fields and quoting), or a control character, which
// would end or break the line.
bool HasBadSymbolChars(std::string_view symbol);

// The symbol with every "_IDX" taken out: lists name index symbols that way,
// the cache and the server by the bare symbol.
std::string WithoutIndexMarks(std::string_view symbol);
