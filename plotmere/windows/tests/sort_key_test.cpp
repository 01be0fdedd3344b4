// The sort comparators, the key changes of header clicks and the row sort.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/sort_key.h"

namespace {

// Each row's cell is its symbol's entry: a value or nothing, and the text.
class FixedColumn final : public CQuoteColumn {
public:
    // The defaults make a column that sorts by number. Passing sortAsText 1 gives text order, and
    // type 9 the mixed order.
    explicit FixedColumn(int32_t typeId = 2, int32_t sortAsText = 0)
        : CQuoteColumn({.typeId = typeId, .sortAsText = sortAsText}) {}

    // A symbol without an entry returns 0 and leaves the caller's text untouched. An entry holding
    // an empty string returns 1, so "no text" and "empty text" reach the comparators in different
    // ways.
    int GetText(const CQuoteItem& item, std::string& text) const override {
        const auto found = texts.find(item.GetSymbol());
        if (found == texts.end()) return 0;
        text = found->second;
        return 1;
    }
    // Looks only at the values, independently of the texts. NaN and kNoValue are returned as found
    // with result 1, which leaves it to the comparators to treat them as missing.
    int GetValue(const CQuoteItem& item, double& value) const override {
        const auto found = values.find(item.GetSymbol());
        if (found == values.end()) return 0;
        value = found->second;
        return 1;
    }

    std::map<std::string, double> values;
    std::map<std::string, std::string> texts;
};

using Rows = std::vector<std::unique_ptr<CQuoteItem>>;

// Rows are held by pointer, so sorting moves pointers and the items stay where they are. The
// symbol is what links a row to its cell in FixedColumn.
Rows MakeRows(const std::vector<std::string>& symbols) {
    Rows rows;
    for (const std::string& symbol : symbols) {
        rows.push_back(std::make_unique<CQuoteItem>(0));
        rows.back()->SetSymbol(symbol);
    }
    return rows;
}

std::vector<std::string> Symbols(const Rows& rows) {
    std::vector<std::string> symbols;
    for (const auto& row : rows) symbols.push_back(row->GetSymbol());
    return symbols;
}

// For two real values only the sign of a comparison matters, so tests reduce it to -1, 0 or 1
// before they check it.
int SortKeySign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Builds the key as header clicks would: the first click gives ascending, a second on the same
// column descending. The key keeps the column's address, so the column must outlive the keys.
std::vector<CSortKey> OneKey(const CQuoteColumn& column, bool ascending) {
    std::vector<CSortKey> keys;
    ChangeSortKeys(keys, 0, column, false);
    if (!ascending) ChangeSortKeys(keys, 0, column, false);
    return keys;
}

TEST(SortComparators, RowsWithoutAValueGoLastBothWaysAndTieWithEachOther) {
    FixedColumn column;
    column.values = {{"A", 3}, {"B", -1}, {"NAN", std::nan("")}, {"NOVALUE", kNoValue}};
    const Rows rows = MakeRows({"A", "B", "NONE", "NAN", "NOVALUE"});
    const CQuoteItem& a = *rows[0];
    const CQuoteItem& b = *rows[1];
    // Both directions must give identical results here, so descending cannot simply be ascending
    // negated. Rows 2 to 4 are the three ways to have no value: no entry, NaN and kNoValue.
    for (const SortComparator compare : {CompareNumberAsc, CompareNumberDesc}) {
        for (size_t missing = 2; missing < rows.size(); ++missing) {
            EXPECT_EQ(compare(column, *rows[missing], a), 1);
            EXPECT_EQ(compare(column, a, *rows[missing]), -1);
            for (size_t other = 2; other < rows.size(); ++other)
                EXPECT_EQ(compare(column, *rows[missing], *rows[other]), 0);
        }
    }
    EXPECT_EQ(SortKeySign(CompareNumberAsc(column, b, a)), -1);
    EXPECT_EQ(SortKeySign(CompareNumberDesc(column, b, a)), 1);
    EXPECT_EQ(CompareNumberAsc(column, a, a), 0);

    // The rows without a value are mixed in among the others. Only the first two places are
    // checked, since the remaining three tie and may stand in any order.
    Rows sorted = MakeRows({"NONE", "A", "NAN", "B", "NOVALUE"});
    SortRowsByKeys(sorted, OneKey(column, true));
    EXPECT_EQ(sorted[0]->GetSymbol(), "B");
    EXPECT_EQ(sorted[1]->GetSymbol(), "A");
    SortRowsByKeys(sorted, OneKey(column, false));
    EXPECT_EQ(sorted[0]->GetSymbol(), "A");
    EXPECT_EQ(sorted[1]->GetSymbol(), "B");
}

TEST(SortComparators, TextSortsCaseSensitiveWithEmptyTextsLast) {
    FixedColumn column(2, 1);
    column.texts = {{"A", "apple"}, {"B", "Banana"}, {"E", ""}};
    const Rows rows = MakeRows({"A", "B", "E", "NONE"});
    EXPECT_EQ(SortKeySign(CompareTextAsc(column, *rows[1], *rows[0])), -1);  // 'B' < 'a'
    EXPECT_EQ(SortKeySign(CompareTextDesc(column, *rows[1], *rows[0])), 1);
    for (const SortComparator compare : {CompareTextAsc, CompareTextDesc}) {
        EXPECT_EQ(compare(column, *rows[2], *rows[0]), 1);
        EXPECT_EQ(compare(column, *rows[1], *rows[3]), -1);
        // Row 2 has an empty text and row 3 none at all; both count as missing and tie.
        EXPECT_EQ(compare(column, *rows[2], *rows[3]), 0);
    }
}

// Texts typed into a text column: dates as dates, numbers as numbers, the
// rest as text.
TEST(SortComparators, MixedTextsCompareAsDatesNumbersOrText) {
    struct Case {
        const char* a;
        const char* b;
        int ascending;
    };
    // Most pairs would come out differently as plain text. "(3)" is -3 and so below 5, although
    // '$' sorts before '('; 10 is above 9, although '1' sorts before '9'. A number against a word
    // is compared as text, so "5" comes before "abc".
    const Case cases[] = {
        {"12/31/2003", "1/2/2004", -1},  // as text the other way round
        {"1/2/2004", "12/31/2003", 1},
        {"(3)", "$5", -1},  // as text the other way round
        {"$5", "(3)", 1},
        {"+7", "-7", 1},
        {"5", "abc", -1},
        {"abc", "5", 1},
        {"abc", "Abc", 1},
        {"10", "9", 1},
        {"1/2/2004", "1/2/2004", 0},
        {"x", "", -1},  // empty last both ways
        {"", "x", 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        FixedColumn column(9);
        column.texts = {{"A", c.a}, {"B", c.b}};
        const Rows rows = MakeRows({"A", "B"});
        EXPECT_EQ(SortKeySign(CompareMixedAsc(column, *rows[0], *rows[1])), c.ascending);
        // With an empty text on either side the expected sign is the same for both directions;
        // otherwise descending is the reverse of ascending.
        const bool emptyInvolved = *c.a == '\0' || *c.b == '\0';
        EXPECT_EQ(SortKeySign(CompareMixedDesc(column, *rows[0], *rows[1])),
                  emptyInvolved ? c.ascending : -c.ascending);
    }
}

TEST(SortComparators, EachColumnKindGetsItsPair) {
    const FixedColumn number(2);
    const FixedColumn text(2, 1);
    // Type 9 has the text flag set as well, which shows that the type decides before the flag
    // does.
    const FixedColumn typed(9, 1);
    EXPECT_EQ(ComparatorFor(number, true), &CompareNumberAsc);
    EXPECT_EQ(ComparatorFor(number, false), &CompareNumberDesc);
    EXPECT_EQ(ComparatorFor(text, true), &CompareTextAsc);
    EXPECT_EQ(ComparatorFor(text, false), &CompareTextDesc);
    EXPECT_EQ(ComparatorFor(typed, true), &CompareMixedAsc);
    EXPECT_EQ(ComparatorFor(typed, false), &CompareMixedDesc);
}

// Keys as "column+" (ascending) or "column-", primary first.
std::string Describe(const std::vector<CSortKey>& keys) {
    std::string text;
    for (const CSortKey& key : keys) {
        if (!text.empty()) text += ' ';
        text += std::to_string(key.column) + (key.ascending ? "+" : "-");
    }
    return text;
}

TEST(SortKeys, HeaderClicksWithAndWithoutCtrl) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, bool>> clicks;  // column, Ctrl
        const char* keys;
    };
    // A plain click on the only key goes from ascending to descending to removed; in other cases
    // it leaves just the clicked column, ascending. With Ctrl the same steps apply to one key and
    // the others keep their places: 2+, then 2+ 1+, then 2- 1+, then 1+.
    const Case cases[] = {
        {"first click", {{2, false}}, "2+"},
        {"second click", {{2, false}, {2, false}}, "2-"},
        {"third click removes", {{2, false}, {2, false}, {2, false}}, ""},
        {"another column replaces", {{2, false}, {2, false}, {1, false}}, "1+"},
        {"ctrl appends", {{2, false}, {1, true}, {4, true}}, "2+ 1+ 4+"},
        {"ctrl flips a key", {{2, false}, {1, true}, {1, true}}, "2+ 1-"},
        {"ctrl removes a descending key", {{2, false}, {1, true}, {2, true}, {2, true}}, "1+"},
        {"ctrl on no keys", {{3, true}}, "3+"},
        {"plain click on one of two keys", {{2, false}, {1, true}, {1, false}}, "1+"},
    };
    // Five separate objects, so the address check below can tell whether a key points at the
    // column that was clicked.
    const FixedColumn columns[5];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CSortKey> keys;
        for (const auto& [column, control] : c.clicks)
            ChangeSortKeys(keys, column, columns[column], control);
        EXPECT_EQ(Describe(keys), c.keys);
        for (const CSortKey& key : keys) {
            EXPECT_EQ(key.object, &columns[key.column]);
            // A flip has to change the comparator together with the ascending flag, or the key
            // would describe one order and sort by the other.
            EXPECT_EQ(key.compare, key.ascending ? &CompareNumberAsc : &CompareNumberDesc);
        }
    }
}

TEST(SortKeys, LaterKeysDecideTiesOfEarlierOnes) {
    FixedColumn sector(2, 1);
    FixedColumn price;
    sector.texts = {{"A", "Tech"}, {"B", "Bank"}, {"C", "Tech"}, {"D", "Bank"}};
    price.values = {{"A", 5}, {"B", 7}, {"C", 9}, {"D", 1}};
    std::vector<CSortKey> keys;
    ChangeSortKeys(keys, 0, sector, false);
    ChangeSortKeys(keys, 1, price, true);
    // The second Ctrl click turns price to descending. Bank sorts before Tech; within Bank, B with
    // 7 precedes D with 1, and within Tech, C with 9 precedes A with 5.
    ChangeSortKeys(keys, 1, price, true);
    Rows rows = MakeRows({"A", "B", "C", "D"});
    SortRowsByKeys(rows, keys);
    EXPECT_EQ(Symbols(rows), (std::vector<std::string>{"B", "D", "C", "A"}));
}

// The row sort never leaves the rows, keeps every row, and orders them;
// also for rows already in order, and for a comparator that contradicts
// itself.
TEST(SortRows, OrdersAnyRowsAndStaysInsideThem) {
    std::mt19937 random(7);
    FixedColumn column;
    for (const int count : {0, 1, 2, 3, 17, 1000}) {
        std::vector<std::string> symbols;
        for (int i = 0; i < count; ++i) {
            symbols.push_back("S" + std::to_string(i));
            // About one symbol in five is skipped in each pass, and only 50 different values are
            // drawn, so large counts have both missing values and many ties. The column is not
            // emptied between counts, so a skipped symbol may keep an earlier value.
            if (random() % 5 != 0)
                column.values[symbols.back()] = static_cast<double>(random() % 50);
        }
        for (const int shape : {0, 1, 2}) {
            Rows rows = MakeRows(symbols);
            // Shape 0 sorts the rows as made, shape 1 sorts rows already ascending, and shape 2
            // starts from descending order, where the rows without a value are still last.
            if (shape > 0) {
                SortRowsByKeys(rows, OneKey(column, shape == 1));  // already in order, or reversed
            }
            SortRowsByKeys(rows, OneKey(column, true));
            ASSERT_EQ(rows.size(), symbols.size());
            // Starting at 1 keeps the loop from running for zero or one row. Ties are allowed, so
            // neighbours need only not be in the wrong order.
            for (size_t i = 1; i < rows.size(); ++i)
                EXPECT_LE(CompareNumberAsc(column, *rows[i - 1], *rows[i]), 0);
        }
    }

    // A cycle: 1/2/04 < 5 (numbers), 5 < 12/31/03 (numbers), 12/31/03 <
    // 1/2/04 (dates).
    FixedColumn typed(9);
    std::vector<std::string> symbols;
    const char* texts[] = {"1/2/04", "5", "12/31/03", "abc", ""};
    for (int i = 0; i < 3000; ++i) {
        symbols.push_back("R" + std::to_string(i));
        typed.texts[symbols.back()] = texts[random() % 5];
    }
    // Given a comparator like this one, std::sort would have undefined behaviour, so the row sort
    // has to stay within its bounds even when answers contradict each other.
    Rows rows = MakeRows(symbols);
    SortRowsByKeys(rows, OneKey(typed, true));
    std::vector<std::string> after = Symbols(rows);
    // A cycle has no correct order to check. Sorting both symbol lists and comparing them shows
    // instead that no row was lost or doubled.
    std::sort(after.begin(), after.end());
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(after, symbols);
}

}  // namespace
