#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One quote field as the grids offer it: the quote sheet's Fields menu
// (command 34898 + the row's index), the snapshot window's field choice and
// the lookup of saved field columns by title.
struct QuoteFieldInfo {
    const char* title;
    const char* shortTitle;
    int32_t fieldId;  // ZEB quote field
    int32_t kind;     // column type id (1 text, 2 price, 3 integer, 4 percent)
    int32_t command;
};

inline constexpr int32_t kFirstQuoteFieldCommand = 34898;
inline constexpr int32_t kQuoteFieldCount = 29;

// The 29 fields in menu order.
std::span<const QuoteFieldInfo, kQuoteFieldCount> QuoteFieldTable();

// The field id of the row whose title equals the text exactly (case
// sensitive); -1 when none does.
int32_t LookupQuoteFieldId(std::string_view title);
