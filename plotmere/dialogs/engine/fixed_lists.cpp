/*
 * Serves the dialogs' fixed item lists through one lookup. Each list is a function-local static,
 * built once when control first reaches it and not changed afterwards, so the returned reference
 * stays valid and callers need no copy. FixedListItems holds most lists itself and takes the two
 * long display lists from helpers, because one is cut from the other.
 */
#include "plotmere/dialogs/engine/fixed_lists.h"

namespace dialogs {
namespace {

using Items = std::vector<std::string>;

const Items& DisplayTypeLong() {
    static const Items items{"Line",
                             "Histogram",
                             "Stairs",
                             "Line with Bands",
                             "Line with Bands and Shading",
                             "Line with Shading",
                             "Columns",
                             "Line With Bands, Shading, and Axis"};
    return items;
}

const Items& DisplayType7() {
    // Copies items 0 to 6, "Line" to "Columns", and leaves out item 7, so an index below 7 names
    // the same display type in both lists. The long list must keep at least seven items, and one
    // inserted among the first seven would push "Columns" out of this list.
    static const Items items(DisplayTypeLong().begin(), DisplayTypeLong().begin() + 7);
    return items;
}

}  // namespace

const std::vector<std::string>& FixedListItems(FixedList list) {
    // An index means something only together with its list: "Line with Bands" is 1 here but 3 in
    // the long list.
    static const Items band{"Line", "Line with Bands", "Line with Bands and Shading",
                            "Line with Shading"};
    static const Items shortDisplay{"Line", "Histogram"};
    static const Items average{"Simple", "Exponential", "Weighted"};
    static const Items priceFormat{"Integer",          "Decimal 1 - .1",    "Decimal 2 - .01",
                                   "Decimal 3 - .001", "Decimal 4 - .0001", "Decimal 5 - .00001",
                                   "Percent - %",      "Percent1 - .1%",    "Percent2 - .01%",
                                   "Percent3 - .001%", "Percent4 - .0001%", "Nonzero Integer"};
    static const Items alignment{"Left", "Right", "Center"};
    static const Items divergence{"Tight", "Medium", "Loose"};
    static const Items spread{"/ (Divide)", "- (Subtract)"};
    static const Items perPage{"(Custom)", "One", "Two", "Four", "Six", "Eight", "Nine"};
    static const Items qvl{"Pivot Point",
                           "Resistance",
                           "Support",
                           "Yest Last Two Hour High",
                           "Yest Last Two Hour Low",
                           "First Close One",
                           "First Close Two",
                           "Opening Extreme High",
                           "Opening Extreme Low"};
    switch (list) {
        case FixedList::kDisplayTypeLong:
            return DisplayTypeLong();
        case FixedList::kDisplayType7:
            return DisplayType7();
        case FixedList::kDisplayTypeBand:
            return band;
        case FixedList::kDisplayTypeShort:
            return shortDisplay;
        case FixedList::kAverageType:
            return average;
        case FixedList::kPriceFormat:
            return priceFormat;
        case FixedList::kAlignment:
            return alignment;
        case FixedList::kDivergence:
            return divergence;
        case FixedList::kSpreadOperation:
            return spread;
        case FixedList::kQvlLine:
            return qvl;
        case FixedList::kChartsPerPage:
            return perPage;
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum; the
    // caller still gets a valid reference.
    return shortDisplay;
}

}  // namespace dialogs
