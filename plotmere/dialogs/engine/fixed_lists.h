#pragma once

#include <string>
#include <vector>

namespace dialogs {

// The lists property dialogs take from their templates; an item's index is
// the value the dialog exchanges, so the order is part of every owner's
// contract.
enum class FixedList {
    kDisplayTypeLong,   // 8 display types
    kDisplayType7,      // the first seven of the long list
    kDisplayTypeBand,   // the display types of band oscillators
    kDisplayTypeShort,  // "Line", "Histogram"
    kAverageType,
    kPriceFormat,  // 12 value formats, "Integer" to "Nonzero Integer"
    kAlignment,    // "Left", "Right", "Center"
    kDivergence,   // divergence detection methods
    kSpreadOperation,
    kQvlLine,  // the nine value lines
    // Charts per page of a printed layout, "(Custom)" to "Nine"; their
    // values are ChartsPerPageToIndex's (core/format/charts_per_page.h).
    kChartsPerPage,
};

const std::vector<std::string>& FixedListItems(FixedList list);

}  // namespace dialogs
