/*
 * Sorts quote rows by a list of column keys and updates that list when a column is picked.
 * ChangeSortKeys edits the list, and each key it makes carries its column object and a comparator
 * that already has the direction built in. SortRowsByKeys runs a quicksort whose comparisons go
 * through CompareByKeys, where the first key that tells two rows apart decides. Keys hold bare
 * pointers to their column objects, so those must outlive the keys. Changing the keys moves no
 * rows; the sort has to be called afterwards.
 */
#include "plotmere/windows/sheet/sort_key.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "plotmere/core/format/number_parse.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace {

// NaN counts as missing, because it is neither below nor above a number and Order would call it
// equal to each one.
std::optional<double> ValueOf(const CQuoteColumn& column, const CQuoteItem& item) {
    double value = kNoValue;
    if (column.GetValue(item, value) == 0 || IsNoValue(value) || std::isnan(value))
        return std::nullopt;
    return value;
}

std::string TextOf(const CQuoteColumn& column, const CQuoteItem& item) {
    std::string text;
    // A failed read drops whatever was written to the text, so the row is handled like one with
    // empty text.
    if (column.GetText(item, text) == 0) text.clear();
    return text;
}

template <typename T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Rows without anything to compare go last, whichever the direction.
template <typename T>
bool MissingLast(const std::optional<T>& a, const std::optional<T>& b, int* result) {
    // False tells the caller that both values are present and may be dereferenced.
    if (a && b) return false;
    *result = a ? -1 : b ? 1 : 0;
    return true;
}

int CompareNumber(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b,
                  int direction) {
    const std::optional<double> va = ValueOf(column, a);
    const std::optional<double> vb = ValueOf(column, b);
    int result = 0;
    if (MissingLast(va, vb, &result)) return result;
    // Order gives -1, 0 or 1, so the factor just flips the sign. The missing case has returned
    // before this, which keeps such rows last in both directions.
    return direction * Order(*va, *vb);
}

std::optional<std::string> NonEmptyText(const CQuoteColumn& column, const CQuoteItem& item) {
    std::string text = TextOf(column, item);
    if (text.empty()) return std::nullopt;
    return text;
}

int CompareText(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b,
                int direction) {
    const std::optional<std::string> ta = NonEmptyText(column, a);
    const std::optional<std::string> tb = NonEmptyText(column, b);
    int result = 0;
    if (MissingLast(ta, tb, &result)) return result;
    // Strings compare character by character, so "10" comes before "9".
    return direction * Order(*ta, *tb);
}

// The reading is chosen for each pair: dates if both parse, else numbers if both look like
// numbers, else plain text. The results for three rows therefore need not agree with each other,
// and the sort has to tolerate that.
int CompareMixed(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b,
                 int direction) {
    const std::optional<std::string> ta = NonEmptyText(column, a);
    const std::optional<std::string> tb = NonEmptyText(column, b);
    int result = 0;
    if (MissingLast(ta, tb, &result)) return result;
    const int32_t da = ParseDateMDY(ta->c_str());
    const int32_t db = ParseDateMDY(tb->c_str());
    if (da != -1 && db != -1) return direction * Order(da, db);
    if (LooksLikeNumber(*ta) && LooksLikeNumber(*tb))
        return direction * Order(ParseNumber(*ta), ParseNumber(*tb));
    return direction * Order(*ta, *tb);
}

}  // namespace

int CompareNumberAsc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b) {
    return CompareNumber(column, a, b, 1);
}

int CompareNumberDesc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b) {
    return CompareNumber(column, a, b, -1);
}

int CompareTextAsc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b) {
    return CompareText(column, a, b, 1);
}

int CompareTextDesc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b) {
    return CompareText(column, a, b, -1);
}

int CompareMixedAsc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b) {
    return CompareMixed(column, a, b, 1);
}

int CompareMixedDesc(const CQuoteColumn& column, const CQuoteItem& a, const CQuoteItem& b) {
    return CompareMixed(column, a, b, -1);
}

// The user column type is tested first, so it gets the mixed comparison even when the column sorts
// as text.
SortComparator ComparatorFor(const CQuoteColumn& column, bool ascending) {
    if (column.GetTypeId() == CQuoteSheetWnd::kUserColumnType)
        return ascending ? CompareMixedAsc : CompareMixedDesc;
    if (column.SortsAsText()) return ascending ? CompareTextAsc : CompareTextDesc;
    return ascending ? CompareNumberAsc : CompareNumberDesc;
}

namespace {

// The direction lives in the comparator as well as in the flag, so both must change together.
void SetDirection(CSortKey& key, const CQuoteColumn& object, bool ascending) {
    key.ascending = ascending ? 1 : 0;
    key.compare = ComparatorFor(object, ascending);
    key.object = &object;
}

CSortKey NewKey(int32_t column, const CQuoteColumn& object) {
    CSortKey key;
    key.column = column;
    SetDirection(key, object, true);
    return key;
}

}  // namespace

// Repeated plain picks of one column go through ascending, descending and no key. With control the
// same cycle runs on that column's key while the others stay, and a new key joins at the end with
// the lowest priority. With keys 2 and 5 both ascending, a plain pick of 5 leaves only 5,
// ascending; with control, 5 turns descending in its place.
void ChangeSortKeys(std::vector<CSortKey>& keys, int32_t column, const CQuoteColumn& object,
                    bool control) {
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [column](const CSortKey& key) { return key.column == column; });
    if (!control && (keys.size() != 1 || found == keys.end())) {
        keys.assign(1, NewKey(column, object));
        return;
    }
    if (found == keys.end()) {
        keys.push_back(NewKey(column, object));
    } else if (found->ascending != 0) {
        SetDirection(*found, object, false);
    } else {
        keys.erase(found);
    }
}

int CompareByKeys(const std::vector<CSortKey>& keys, const CQuoteItem& a, const CQuoteItem& b) {
    for (const CSortKey& key : keys) {
        if (key.compare == nullptr || key.object == nullptr) continue;
        if (const int result = key.compare(*key.object, a, b); result != 0) return result;
    }
    return 0;
}

namespace {

using Rows = std::vector<std::unique_ptr<CQuoteItem>>;

// Swaps the owning pointers, not the items, so an item keeps its address while its row moves. No
// row may be null, since Compare dereferences it. Rows that tie may change places.
class RowQuicksort {
public:
    RowQuicksort(Rows& rows, const std::vector<CSortKey>& keys) : m_rows(rows), m_keys(keys) {}

    // The larger side is sorted by the loop and the smaller one by the
    // recursion, which bounds the depth.
    void Sort(ptrdiff_t start, ptrdiff_t end) {
        while (start < end) {
            const ptrdiff_t middle = Partition(start, end);
            if (middle - start < end - middle) {
                // Indexes are signed because this end becomes -1 when the pivot lands on row 0.
                Sort(start, middle - 1);
                start = middle + 1;
            } else {
                Sort(middle + 1, end);
                end = middle - 1;
            }
        }
    }

private:
    int Compare(ptrdiff_t a, ptrdiff_t b) const {
        return CompareByKeys(m_keys, *m_rows[static_cast<size_t>(a)],
                             *m_rows[static_cast<size_t>(b)]);
    }
    void Swap(ptrdiff_t a, ptrdiff_t b) {
        std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
    }

    // The median of the first, middle and last row becomes the pivot at the
    // end, so rows already in order don't make every split the worst one.
    void ChoosePivot(ptrdiff_t start, ptrdiff_t end) {
        // The first two swaps bring the least row to the start, the third leaves the median at the
        // end: 9 5 7 becomes 5 9 7, with 7 as pivot.
        const ptrdiff_t middle = start + (end - start) / 2;
        if (Compare(middle, start) < 0) Swap(middle, start);
        if (Compare(end, start) < 0) Swap(end, start);
        if (Compare(middle, end) < 0) Swap(middle, end);
    }

    // The pivot ends at the index returned: rows before it compare <= 0 to
    // it, rows after it >= 0. Both scans are bounded by the indexes, not by
    // the comparator, which may contradict itself.
    ptrdiff_t Partition(ptrdiff_t start, ptrdiff_t end) {
        if (end - start >= 2) ChoosePivot(start, end);
        ptrdiff_t i = end;
        ptrdiff_t j = start;
        for (;; ++j) {
            // A row equal to the pivot stops both scans, so a run of equal rows is split near its
            // middle.
            if (j < end && Compare(j, end) < 0) continue;
            do {
                // Stepping before testing skips the pivot at first, and later the row just swapped
                // in.
                --i;
            } while (i > start && Compare(i, end) > 0);
            if (j >= i) break;
            Swap(j, i);
        }
        // For 1 3 2 the scans meet with j = 1, and this swap gives 1 2 3.
        Swap(j, end);
        return j;
    }

    Rows& m_rows;
    const std::vector<CSortKey>& m_keys;
};

}  // namespace

void SortRowsByKeys(Rows& rows, const std::vector<CSortKey>& keys) {
    // Without keys each comparison would give 0 and the partition would still swap rows, so
    // returning here is what keeps their current order.
    if (keys.empty() || rows.size() < 2) return;
    RowQuicksort(rows, keys).Sort(0, static_cast<ptrdiff_t>(rows.size()) - 1);
}
