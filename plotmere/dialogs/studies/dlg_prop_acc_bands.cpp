/*
 * Declares the "Acceleration Bands" property page and binds its length and two display checks to
 * AccBandsValues. The three line styles are bound separately, through the list BandSamples() gives
 * to LinesStudyDialog.
 */
#include "plotmere/dialogs/studies/dlg_prop_acc_bands.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropAccBands::Declaration() {
    using namespace dialogs::decl;
    // The sample numbers run upper band 0, lower band 1, midpoint 2, and have to agree with the
    // order of BandSamples(), or a style would show under another line's label.
    static const dialogs::DialogDecl decl{
        IDD,
        "Acceleration Bands",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              {Check(kShowBands, "Display Bands"), Check(kShowMidpoint, "Display Midpoint")},
              OutputSample(0, "Upper Band"),
              OutputSample(1, "Lower Band"),
              OutputSample(2, "Midpoint"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropAccBands::CDlgPropAccBands()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(dialogs::property_ids::kLength, &AccBandsValues::length),
                        dialogs::Bind(kShowBands, &AccBandsValues::showBands),
                        dialogs::Bind(kShowMidpoint, &AccBandsValues::showMidpoint)},
                       BandSamples()) {}
