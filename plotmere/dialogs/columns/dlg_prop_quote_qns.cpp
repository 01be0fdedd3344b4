/*
 * Lets the user pick one of three QNS calculations, an interval, a price format and two coloured
 * bands. Declaration lays these out in two groups, and the constructor binds them to
 * QuoteQnsValues. There are no handlers, so no choice here alters another control.
 */
#include "plotmere/dialogs/columns/dlg_prop_quote_qns.h"

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::column_ids;
using namespace dialogs::property_ids;

namespace {

// Both band edits use these limits, and they allow negative values. Nothing here compares the
// bands, so the lower one may be set above the upper.
constexpr dialogs::Range kBandRange{-100, 100};

}  // namespace

const dialogs::DialogDecl& CDlgPropQuoteQNS::Declaration() {
    using namespace dialogs::decl;
    // The radios all name kQns as the head of their group, and their order gives the stored
    // number: "QNS Fast" is second and so means 1. The interval list is the one without "*", as
    // this column has no chart interval to fall back on.
    static const dialogs::DialogDecl decl{
        IDD,
        "QNS",
        dialogs::BaseKind::kPlain,
        Join({InGroup("Calculate", {Radio(kQns, "QNS", kQns), Radio(kQnsFast, "QNS Fast", kQns),
                                    Radio(kQnsObOs, "QNS OB/OS", kQns),
                                    IntervalCombo(dialogs::ListFill::kIntervals)}),
              InGroup(
                  "Display",
                  {FixedDropList(kPriceFormat, "Price Format:", dialogs::FixedList::kPriceFormat),
                   DoubleEdit(dialogs::column_ids::kUpperBand, "Upper Band", kBandRange),
                   Beside(ColorCombo(dialogs::column_ids::kUpperBandColor, ""),
                          dialogs::column_ids::kUpperBand),
                   DoubleEdit(dialogs::column_ids::kLowerBand, "Lower Band", kBandRange),
                   Beside(ColorCombo(dialogs::column_ids::kLowerBandColor, ""),
                          dialogs::column_ids::kLowerBand)}),
              OkCancel()}),
        {}};
    return decl;
}

// Only the first radio's id is bound; it stands for the whole group, so the other two need no
// entry.
CDlgPropQuoteQNS::CDlgPropQuoteQNS()
    : BoundDialog(
          Declaration(),
          {dialogs::Bind(kQns, &QuoteQnsValues::calculation),
           dialogs::Bind(kInterval, &QuoteQnsValues::interval),
           dialogs::Bind(kPriceFormat, &QuoteQnsValues::priceFormat),
           dialogs::Bind(dialogs::column_ids::kUpperBand, &QuoteQnsValues::upperBand),
           dialogs::Bind(dialogs::column_ids::kUpperBandColor, &QuoteQnsValues::upperBandColor),
           dialogs::Bind(dialogs::column_ids::kLowerBand, &QuoteQnsValues::lowerBand),
           dialogs::Bind(dialogs::column_ids::kLowerBandColor, &QuoteQnsValues::lowerBandColor)}) {}
