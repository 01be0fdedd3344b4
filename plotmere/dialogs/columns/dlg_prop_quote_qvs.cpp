/*
 * Edits the length, interval and divergence settings of the volume-swing column. Declaration puts
 * the detection method and its two colours in one group below the general settings, and the
 * constructor binds all five controls to QuoteQvsValues.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_qvs.h"

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::column_ids;
using namespace dialogs::property_ids;

const dialogs::DialogDecl& CDlgPropQuoteQVS::Declaration() {
    using namespace dialogs::decl;
    // Length() appears without Offset() because the values hold no offset. The interval list
    // includes the "*" entry, so a column may follow the chart.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Volume Swing",
        dialogs::BaseKind::kPlain,
        Join({Length(),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              InGroup("Divergence", {FixedDropList(kDetectionMethod, "Detection Method:",
                                                   dialogs::FixedList::kDivergence),
                                     ColorCombo(kPeakColor, "Peak Divergence:"),
                                     ColorCombo(kValleyColor, "Valley Divergence:")}),
              OkCancel()}),
        {}};
    return decl;
}

// The detection method is stored as its position in the list, so "Medium" is 1; reordering that
// list would change the meaning of stored values.
CDlgPropQuoteQVS::CDlgPropQuoteQVS()
    : BoundDialog(Declaration(), {dialogs::Bind(kLength, &QuoteQvsValues::length),
                                  dialogs::Bind(kInterval, &QuoteQvsValues::interval),
                                  dialogs::Bind(kDetectionMethod, &QuoteQvsValues::detectionMethod),
                                  dialogs::Bind(kPeakColor, &QuoteQvsValues::peakColor),
                                  dialogs::Bind(kValleyColor, &QuoteQvsValues::valleyColor)}) {}
