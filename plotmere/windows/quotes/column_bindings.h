#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/dialogs/engine/dialog_bindings.h"
#include "plotmere/windows/quotes/column_format_choice.h"
#include "plotmere/windows/quotes/data_column.h"

// What the data columns' property dialogs share, as dialog bindings.
namespace column_param {

// The column's interval as the dialog's interval text; a new interval
// retitles the column.
template <class V>
DialogBinding<CDataColumn, V> Interval(std::string V::*text) {
    return {[=](const CDataColumn& c, V& v) { FormatInterval(c.GetInterval(), v.*text); },
            [=](CDataColumn& c, const V& v) { c.SetInterval(ParseInterval((v.*text).c_str())); }};
}

// The column's number format as the price-format list's index; the
// alignment stays.
template <class V>
DialogBinding<CDataColumn, V> PriceFormat(int32_t V::*index) {
    return {[=](const CDataColumn& c, V& v) {
                v.*index = ColumnFormatToChoice(c.GetFormatCode(), c.GetAlignment()).formatIndex;
            },
            [=](CDataColumn& c, const V& v) {
                ColumnFormatChoice choice =
                    ColumnFormatToChoice(c.GetFormatCode(), c.GetAlignment());
                choice.formatIndex = v.*index;
                int32_t code = c.GetFormatCode();
                int32_t alignment = c.GetAlignment();
                ColumnFormatFromChoice(choice, code, alignment);
                c.SetFormatCode(code);
            }};
}

}  // namespace column_param
