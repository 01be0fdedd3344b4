/*
 * Supplies the bindings and controls shared by several quote-column dialogs, so that the same ids
 * always go with the same fields. A dialog passes the bindings to its base and must declare a
 * control for each id they name.
 */
#include "plotmere/dialogs/columns/quote_interval_values.h"

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::column_ids;
using namespace dialogs::property_ids;

std::vector<dialogs::Binding<QuoteLengthOffsetValues>> LengthOffsetBindings() {
    return {dialogs::Bind(kLength, &QuoteLengthOffsetValues::length),
            dialogs::Bind(kOffset, &QuoteLengthOffsetValues::offset),
            dialogs::Bind(kInterval, &QuoteLengthOffsetValues::interval)};
}

// These also serve the trend-direction dialog, which declares its own controls with the same five
// ids.
std::vector<dialogs::Binding<QuoteTrendValues>> TrendBindings() {
    return {dialogs::Bind(kInterval, &QuoteTrendValues::interval),
            dialogs::Bind(kUpColor, &QuoteTrendValues::up),
            dialogs::Bind(kPullbackColor, &QuoteTrendValues::pullback),
            dialogs::Bind(kDownColor, &QuoteTrendValues::down),
            dialogs::Bind(kRallyColor, &QuoteTrendValues::rally)};
}

// The list order sets the order on screen and differs from that of the bindings; this does no
// harm, as the two are matched by id.
dialogs::decl::Controls IntervalAndTrendColors() {
    using namespace dialogs::decl;
    return {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault), ColorCombo(kUpColor, "Up:"),
            ColorCombo(kDownColor, "Down:"), ColorCombo(kRallyColor, "Rally:"),
            ColorCombo(kPullbackColor, "Pullback:")};
}
