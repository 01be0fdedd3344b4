/*
 * Builds the table of quote fields at compile time and finds a field id by title. The rows are
 * written without their commands; MakeTable adds these from each row's position, so moving a row
 * changes its command but not its field id.
 */
#include "plotmere/windows/quotes/quote_field_table.h"

#include <array>

namespace {

constexpr int32_t kText = 1;
constexpr int32_t kPrice = 2;
constexpr int32_t kInteger = 3;
constexpr int32_t kPercent = 4;

struct Row {
    const char* title;
    const char* shortTitle;
    int32_t fieldId;
    int32_t kind;
};

// Position and field id are separate: "VWAP" stands at index 23 with id 26, so its command is
// 34921, and "TrdExch" follows with id 23 and command 34922. The row count must match
// kQuoteFieldCount, as missing rows would compile with null titles that the lookup cannot compare.
constexpr std::array<Row, kQuoteFieldCount> kRows = {{
    {"Symbol", "Sym", 0, kText},    {"Name", "Nm", 1, kText},        {"52WHigh", "YH", 2, kPrice},
    {"52WLow", "YL", 3, kPrice},    {"EPS", "EPS", 4, kPrice},       {"PE", "PE", 5, kPercent},
    {"DIV", "DIV", 6, kPrice},      {"Open", "Op", 7, kPrice},       {"High", "Hi", 8, kPrice},
    {"Low", "Lo", 9, kPrice},       {"Close", "Cl", 10, kPrice},     {"Trade", "Trd", 11, kPrice},
    {"Size", "Sz", 12, kInteger},   {"Volume", "Vol", 13, kInteger}, {"Time", "Tm", 14, kText},
    {"Change", "Chn", 15, kPrice},  {"Net%", "N%", 16, kPercent},    {"Bid", "Bid", 17, kPrice},
    {"BSize", "BSz", 18, kInteger}, {"Ask", "Ask", 19, kPrice},      {"ASize", "ASz", 20, kInteger},
    {"Yest", "Yst", 21, kPrice},    {"Exch", "Ex", 22, kText},       {"VWAP", "VWAP", 26, kPrice},
    {"TrdExch", "TEx", 23, kText},  {"BidExch", "BEx", 24, kText},   {"AskExch", "AEx", 25, kText},
    {"Sector", "Sct", 27, kText},   {"Group", "Grp", 28, kText},
}};

constexpr std::array<QuoteFieldInfo, kQuoteFieldCount> MakeTable() {
    std::array<QuoteFieldInfo, kQuoteFieldCount> table{};
    for (int32_t i = 0; i < kQuoteFieldCount; ++i) {
        const Row& row = kRows[static_cast<size_t>(i)];
        table[static_cast<size_t>(i)] = {row.title, row.shortTitle, row.fieldId, row.kind,
                                         kFirstQuoteFieldCommand + i};
    }
    return table;
}

constexpr std::array<QuoteFieldInfo, kQuoteFieldCount> kTable = MakeTable();

}  // namespace

std::span<const QuoteFieldInfo, kQuoteFieldCount> QuoteFieldTable() {
    return kTable;
}

// Compares characters, not pointers: "Volume" gives 13, "volume" gives -1.
int32_t LookupQuoteFieldId(std::string_view title) {
    for (const QuoteFieldInfo& field : kTable) {
        if (title == field.title) return field.fieldId;
    }
    return -1;
}
