#pragma once

#include <cstddef>
#include <string_view>

// The longest symbol the data feed carries: its requests hold a symbol in a
// 32-byte slot with its terminating NUL.
inline constexpr size_t kMostSymbolChars = 31;

// True when the symbol holds a character a request line can't carry: ' " ,
// or \ (the server's fields and quoting), or a control character, which
// would end or break the line. Pair names (the Create Pair dialog) ask this.
bool HasBadSymbolChars(std::string_view symbol);

// True when no request can carry the symbol: it has a bad character
// (HasBadSymbolChars), or it is longer than kMostSymbolChars and not a pair
// ('#'), whose name is never sent (its legs are, each asked on its own). The
// router refuses such a symbol, so nobody could ever have data for it; the
// places a symbol enters by ask the same: the control panel's current symbol
// and history, the windows' symbols and their Change Symbol.
bool IsRefusedSymbol(std::string_view symbol);
