/*
 * Defines the QC Spread dialog, which adds a group of band controls to a zero line colour, an
 * interval and two line samples. The band bindings come from a shared helper and are extended with
 * this dialog's own before they reach LinesStudyDialog.
 */
#include "plotmere/dialogs/studies/dlg_prop_qc_spread.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropQCSpread::Declaration() {
    using namespace dialogs::decl;
    // The numbered samples start at 1 because the spread line's sample belongs to the band group,
    // labelled "Spread:".
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Crossover Spread (QC Spread)",
        dialogs::BaseKind::kHelp,
        Join({BandGroup(dialogs::FixedList::kDisplayTypeBand, std::nullopt, "Spread:"),
              {ColorCombo(kZeroLineColor, "Zero Line:", true),
               IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(1, "Signal:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<QCSpreadValues>> QCSpreadBindings() {
    using V = QCSpreadValues;
    // A function is used because a braced list cannot take in the entries of an existing vector;
    // the two extra bindings are appended to it instead.
    std::vector<dialogs::Binding<V>> bindings = dialogs::BandBindings(&V::bands);
    bindings.push_back(dialogs::Bind(CDlgPropQCSpread::kZeroLineColor, &V::zeroLineColor));
    bindings.push_back(dialogs::Bind(dialogs::property_ids::kInterval, &V::interval));
    return bindings;
}

}  // namespace

CDlgPropQCSpread::CDlgPropQCSpread()
    : LinesStudyDialog(Declaration(), QCSpreadBindings(),
                       {{dialogs::study_ids::kSample, &QCSpreadValues::spreadLine},
                        {kSecondSample, &QCSpreadValues::signalLine}}) {}
