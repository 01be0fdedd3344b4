/*
 * Lays out the Bollinger Bands dialog and binds length, width and the basis line's visibility. The
 * three line styles come from the BandLines base of BollingerValues and are mapped by
 * BandSamples().
 */
#include "plotmere/dialogs/studies/dlg_prop_bollinger.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropBollinger::Declaration() {
    using namespace dialogs::decl;
    // Samples are numbered from 0, so the basis line's OutputSample(2) is the control known as
    // kThirdSample. The "Display" check is placed beside it by that id.
    static const dialogs::DialogDecl decl{
        IDD,
        "Bollinger Bands",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo()},
              Length(),
              {DoubleEdit(kWidth, "Std Dev:")},
              OutputSample(0, "Upper Band:"),
              OutputSample(1, "Lower Band:"),
              OutputSample(2, "Basis Line"),
              {Beside(Check(kShowBasis, "Display"), kThirdSample)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// BandSamples() expects the order upper, lower, middle, which the sample numbers above follow.
CDlgPropBollinger::CDlgPropBollinger()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(dialogs::property_ids::kLength, &BollingerValues::length),
                        dialogs::Bind(kWidth, &BollingerValues::width),
                        dialogs::Bind(kShowBasis, &BollingerValues::showBasis)},
                       BandSamples()) {}
