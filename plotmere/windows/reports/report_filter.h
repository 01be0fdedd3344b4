#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CListModel;

// The filter a report window makes its display copy with.
struct ReportFilter {
    // "title op value", e.g. "Power Rank>=70"; empty: no filter.
    std::string expression;
    // The value read as a number (CopyWhereNumber) or taken as text.
    bool numeric = false;
    // Added to the source's title in place of the expression when set.
    std::string titleSuffix;
};

// A filter expression taken apart: the column title left of the operator,
// the value right of it and the operator (kFilterEqual ... of list_model.h).
struct FilterExpression {
    std::string column;
    std::string value;
    int32_t op = 0;
};

// The expression split at the first operator found, searching "!=", ">=",
// "<=", "=", ">", "<" in this order (so "Power Rank>=70" splits at ">=", and
// "a=b>c" at "="); nothing when it holds none.
std::optional<FilterExpression> SplitFilterExpression(std::string_view expression);

// The display copy of the source (of the source's list type): all of it
// without a filter or an operator; with one, the rows of its column that
// pass (text filters compare whole cells, "!=" keeping the others) and the
// title "source title + suffix", else the expression for an untitled source,
// else "title (expression)". A filter naming no column keeps the source's
// columns and texts and no rows.
std::unique_ptr<CListModel> MakeDisplayCopy(const CListModel& source, const ReportFilter& filter);
