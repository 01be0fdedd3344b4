#pragma once

#include <string_view>

// True when the symbol holds a character a request line can't carry: ' " ,
// or \ (the server's fields and quoting), or a control character, which
// would end or break the line. The router refuses such a symbol, so the
// places a symbol enters by ask the same: pair names (the Create Pair
// dialog), the control panel's current symbol and history, a chart's symbol.
bool HasBadSymbolChars(std::string_view symbol);
