#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CQuoteColumn;
class CQuoteItem;

// Orders two rows by one column: below 0 when row a goes first, 0 when the
// column can't tell them apart, above 0 when b goes first. Every comparator
// puts rows without a value (or without text) last in both directions, and
// two such rows compare equal, so a chain of them is a strict weak order on
// rows whatever the column holds (the mixed pair excepted, see below).
using SortComparator = int (*)(const CQuoteColumn& column, const CQuoteItem& a,
                               const CQuoteItem& b);

// By the column's value (GetValue); a value that is missing, the no-value
// marker or NaN counts as none.
int CompareNumberAsc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b);
int CompareNumberDesc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b);
// By the cell text (GetText), byte by byte and case-sensitive.
int CompareTextAsc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b);
int CompareTextDesc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b);
// For texts the user types (kind 9): two month/day/year dates by their time,
// else two texts that look like numbers ('$', '(', '+', '-' or a digit
// first) by their value, else as text. The three rules can disagree around a
// circle ("1/2/04" < "5" < "12/31/03" < "1/2/04"), so a sort must stay safe
// under a comparator that is not an order.
int CompareMixedAsc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b);
int CompareMixedDesc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b);

// One key of the sheet's sort: the column slot and the column object it was
// made for, the direction and its comparator. The first key decides first.
// Keys are not saved with a layout.
struct CSortKey {
    int32_t column = -1;
    // 1 ascending, 0 descending.
    int32_t ascending = 1;
    SortComparator compare = nullptr;
    // Only compared with the slot's column, never used once that is gone.
    const CQuoteColumn* object = nullptr;
};

// The comparator a column sorts with: the mixed pair for text columns (kind
// 9), the text pair for columns that sort as text, else the number pair.
SortComparator ComparatorFor(const CQuoteColumn& column, bool ascending);

// A click on the header of `column` (holding `object`), with or without
// Ctrl. Without Ctrl: when the column is the only key, ascending becomes
// descending and descending goes (no keys); otherwise the column alone
// becomes the key, ascending. With Ctrl: a column that is no key is appended
// ascending, an ascending key becomes descending, a descending key goes.
void ChangeSortKeys(std::vector<CSortKey>& keys, int32_t column, const CQuoteColumn& object,
                    bool control);

// The first key's result that is not 0, else 0. Keys without a comparator
// or column object are passed over.
int CompareByKeys(const std::vector<CSortKey>& keys, const CQuoteItem& a, const CQuoteItem& b);

// Puts the rows in the keys' order (a quicksort; rows that compare equal
// keep no particular order). Never reads outside the rows and never recurses
// deeper than log2 of their count, also when the keys' comparators disagree
// with themselves. Does nothing without keys.
void SortRowsByKeys(std::vector<std::unique_ptr<CQuoteItem>>& rows,
                    const std::vector<CSortKey>& keys);
