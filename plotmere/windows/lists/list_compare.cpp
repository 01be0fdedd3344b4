#include "plotmere/windows/lists/list_compare.h"

#include <string_view>

#include "plotmere/core/format/date_text.h"
#include "plotmere/core/format/number_parse.h"

namespace {

// The cell, or null when the row has none there or it is empty.
const std::string* CellOf(const CListRow& row, size_t column) {
    if (column >= row.cells.size() || row.cells[column].empty()) return nullptr;
    return &row.cells[column];
}

// Where one of the cells sorts last whatever the direction: 1 or -1; 0 when
// both are there and their values decide. Two absent cells are equal (a
// comparator that put each after the other would be no order).
int ByPresence(bool hasA, bool hasB) {
    if (hasA == hasB) return 0;
    return hasA ? -1 : 1;
}

template <typename T>
int Order(const T& a, const T& b, bool descending) {
    const int ascending = a < b ? -1 : (b < a ? 1 : 0);
    return descending ? -ascending : ascending;
}

template <bool kDescending>
int CompareText(const CListRow& a, const CListRow& b, size_t column) {
    const std::string* x = CellOf(a, column);
    const std::string* y = CellOf(b, column);
    if (!x || !y) return ByPresence(x, y);
    const int c = x->compare(*y);
    return Order(c, 0, kDescending);
}

template <bool kDollar, bool kDescending>
int CompareNumber(const CListRow& a, const CListRow& b, size_t column) {
    const std::string* x = CellOf(a, column);
    const std::string* y = CellOf(b, column);
    if (!x || !y) return ByPresence(x, y);
    const auto value = [](const std::string& cell) {
        return ParseNumber(kDollar ? std::string_view(cell).substr(1) : std::string_view(cell));
    };
    return Order(value(*x), value(*y), kDescending);
}

// 0 for a cell that is missing, empty or no date (ParseDateText's 0 and -1).
int32_t DateOf(const CListRow& row, size_t column) {
    const std::string* cell = CellOf(row, column);
    if (!cell) return 0;
    const int32_t date = ParseDateText(*cell);
    return date > 0 ? date : 0;
}

template <bool kDescending>
int CompareDate(const CListRow& a, const CListRow& b, size_t column) {
    const int32_t x = DateOf(a, column);
    const int32_t y = DateOf(b, column);
    if (x == 0 || y == 0) return ByPresence(x != 0, y != 0);
    return Order(x, y, kDescending);
}

}  // namespace

ListRowComparator ListComparatorFor(int32_t kind, bool descending) {
    switch (kind) {
        case kColumnNumber:
            return descending ? CompareNumber<false, true> : CompareNumber<false, false>;
        case kColumnDollar:
            return descending ? CompareNumber<true, true> : CompareNumber<true, false>;
        case kColumnDate:
            return descending ? CompareDate<true> : CompareDate<false>;
        default:
            return descending ? CompareText<true> : CompareText<false>;
    }
}

int CompareRows(const CListRow& a, const CListRow& b, const CListSortKey& key) {
    if (key.column < 0) return 0;
    return ListComparatorFor(key.kind, key.descending != 0)(a, b, static_cast<size_t>(key.column));
}
