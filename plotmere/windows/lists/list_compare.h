#pragma once

#include <cstddef>
#include <cstdint>

#include "plotmere/windows/lists/list_column.h"

// One key of a list's sort: the column, its direction and the column's kind,
// which picks the comparator.
struct CListSortKey {
    int32_t column = 0;
    int32_t descending = 0;  // 0 ascending, 1 descending
    int32_t kind = kColumnText;

    bool operator==(const CListSortKey&) const = default;
};

// Orders two rows by one cell: below 0 when a goes first, above 0 when b
// does, 0 when the cell can't tell them apart. A missing or empty cell sorts
// last in both directions, and so does a date cell that is no date; two such
// cells compare equal, so every comparator is a strict weak order on rows.
using ListRowComparator = int (*)(const CListRow& a, const CListRow& b, size_t column);

// The comparator of a column kind and direction: text byte by byte
// (case-sensitive); numbers by ParseNumber, "(12.5)" being -12.5; dollar
// numbers likewise from the character after the '$'; dates (month/day/year)
// by ParseDateText. A kind outside 0-3 sorts as text.
ListRowComparator ListComparatorFor(int32_t kind, bool descending);

// The rows by the key's column, kind and direction.
int CompareRows(const CListRow& a, const CListRow& b, const CListSortKey& key);
