#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a script's Src text names: "symbol,interval,field", each part
// optional, "*" for the host's own ("*,W,High", "SPY,60", "Close").
struct SourceText {
    // Empty: the host's own symbol.
    std::string symbol;
    // 0: the host's own interval.
    int32_t interval = 0;
    // Empty: the source's default field.
    std::string field;
};

// Splits a text of several parts at its commas into symbol, interval and
// field, in that order, each trimmed of blanks; "*" or an empty part is left
// unnamed, as is a third part when `withField` is false (a source argument
// names no field). A text without a comma is no symbol or interval: it names
// a field (nothing when `withField` is false). Never fails.
SourceText ParseSourceText(std::string_view text, bool withField);

// An interval as scripts write it: "D", "W", "M" and "Q" in either case as
// daily, weekly, monthly and quarterly (never 0, which a plain number reading
// would make of a letter), a leading whole number as an interval code
// (minutes above 0, -1 to -6 the named codes). "*", an empty text, 0 and every
// other text or number (one too large for 32 bits among them) give 0: the
// host's own interval.
int32_t ParseScriptInterval(std::string_view text);
