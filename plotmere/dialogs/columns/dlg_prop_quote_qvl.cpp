/*
 * Edits which value line a column shows, its interval and its two optional colours. A rule in the
 * declaration enables the interval for some lines, while the handlers give a newly picked line its
 * own defaults. OnInitDone notes the line the form opens with, OnChanged compares later picks with
 * it, and TakeLine writes the defaults into the controls.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_qvl.h"

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::column_ids;
using namespace dialogs::property_ids;

namespace {

// The values are positions in the value-line list, hence the gap after 2. Only lines that the code
// below treats by name are listed; 3, 4, 7 and 8 are not.
enum Line : int32_t {
    kPivotPoint = 0,
    kResistance = 1,
    kSupport = 2,
    kFirstCloseOne = 5,
    kFirstCloseTwo = 6,
};

// The interval code a value line is computed on.
int32_t IntervalOfLine(int32_t line) {
    switch (line) {
        case kPivotPoint:
        case kResistance:
        case kSupport:
            return kIntervalDaily;
        case kFirstCloseOne:
            return 1;
        case kFirstCloseTwo:
            return 5;
        default:  // the two-hour and opening lines
            return 60;
    }
}

}  // namespace

const dialogs::DialogDecl& CDlgPropQuoteQVL::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Value Lines (QVL)",
        dialogs::BaseKind::kPlain,
        Join({InGroup("Calculate", {FixedDropList(kQvlLine, "Type:", dialogs::FixedList::kQvlLine),
                                    IntervalCombo(dialogs::ListFill::kIntervals)}),
              InGroup("Display", {Check(kColorAbove, "Color if Trade is Above Value"),
                                  Beside(ColorCombo(kAboveColor, ""), kColorAbove),
                                  Check(kColorBelow, "Color if Trade is Below Value"),
                                  Beside(ColorCombo(kBelowColor, ""), kColorBelow)}),
              OkCancel()}),
        // The intraday lines, the only ones whose interval is the user's.
        {{dialogs::ControlRule::Effect::kEnable, kQvlLine, {5, 6, 7, 8}, {kInterval}}}};
    return decl;
}

CDlgPropQuoteQVL::CDlgPropQuoteQVL()
    : BoundDialog(Declaration(), {dialogs::Bind(kQvlLine, &QuoteQvlValues::line),
                                  dialogs::Bind(kInterval, &QuoteQvlValues::interval),
                                  dialogs::Bind(kColorAbove, &QuoteQvlValues::colorAbove),
                                  dialogs::Bind(kAboveColor, &QuoteQvlValues::aboveColor),
                                  dialogs::Bind(kColorBelow, &QuoteQvlValues::colorBelow),
                                  dialogs::Bind(kBelowColor, &QuoteQvlValues::belowColor)}) {}

// Remembering the opening line keeps the stored checks and interval from being replaced by
// defaults until a different line is picked.
void CDlgPropQuoteQVL::OnInitDone() {
    m_line = Controls().GetCurSel(kQvlLine);
}

void CDlgPropQuoteQVL::OnChanged(int32_t id) {
    if (id != kQvlLine) return;
    const int32_t line = Controls().GetCurSel(kQvlLine);
    // A negative index means nothing is selected, and picking the same line again must not wipe
    // out the user's own changes.
    if (line < 0 || line == m_line) return;
    m_line = line;
    TakeLine(line);
}

void CDlgPropQuoteQVL::TakeLine(int32_t line) {
    Controls().SetCheck(kColorAbove, line == kResistance ? 1 : 0);
    Controls().SetCheck(kColorBelow, line == kSupport ? 1 : 0);
    std::string interval;
    FormatInterval(IntervalOfLine(line), interval);
    Controls().SetText(kInterval, interval);
}
