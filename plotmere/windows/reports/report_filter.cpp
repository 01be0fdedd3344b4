/*
 * Splits a filter such as "Price>=10" into column, operator and value, and builds the filtered
 * copy of a list from it. An expression that is empty or has no operator copies the whole list.
 */
#include "plotmere/windows/reports/report_filter.h"

#include <memory>

#include "plotmere/windows/lists/list_model.h"

std::optional<FilterExpression> SplitFilterExpression(std::string_view expression) {
    struct Operator {
        std::string_view text;
        int32_t op;
    };
    // Two-character operators first: "=" and ">" are parts of ">=".
    static constexpr Operator kOperators[] = {
        {"!=", kFilterNotEqual}, {">=", kFilterGreaterEqual}, {"<=", kFilterLessEqual},
        {"=", kFilterEqual},     {">", kFilterGreater},        {"<", kFilterLess},
    };
    // Table order decides, not position in the text. Were "=" tried first, "Price>=10" would split
    // into "Price>" and "10". Spaces around the operator stay in the parts.
    for (const Operator& op : kOperators) {
        const size_t at = expression.find(op.text);
        if (at == std::string_view::npos) continue;
        return FilterExpression{std::string(expression.substr(0, at)),
                                std::string(expression.substr(at + op.text.size())), op.op};
    }
    return std::nullopt;
}

std::unique_ptr<CListModel> MakeDisplayCopy(const CListModel& source, const ReportFilter& filter) {
    auto copy = std::make_unique<CListModel>(source.GetListType());
    const std::optional<FilterExpression> split =
        filter.expression.empty() ? std::nullopt : SplitFilterExpression(filter.expression);
    if (!split) {
        copy->CopyAll(source);
        return copy;
    }
    const int32_t column = source.FindColumn(split->column);
    // An unknown column gives a copy with the definition only, rather than the unfiltered list.
    if (column < 0) {
        copy->CopyDefinition(source);
        return copy;
    }
    const auto index = static_cast<size_t>(column);
    if (filter.numeric) {
        copy->CopyWhereNumber(source, index, ReadLeadingDecimal(split->value), split->op);
    } else {
        // A text filter tests equality, or inequality for "!="; the other
        // operators have no meaning on text and test equality.
        copy->CopyWhereTextEquals(source, index, split->value, split->op == kFilterNotEqual);
    }
    // A suffix takes precedence over the expression. Without one, title "Stocks" and filter
    // "Price>10" give "Stocks (Price>10)".
    if (!filter.titleSuffix.empty())
        copy->title = source.title + filter.titleSuffix;
    else if (source.title.empty())
        copy->title = filter.expression;
    else
        copy->title = source.title + " (" + filter.expression + ")";
    return copy;
}
