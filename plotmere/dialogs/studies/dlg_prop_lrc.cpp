/*
 * Puts together the Linear Regression Channel dialog and connects it to LRCValues. The two display
 * checks, the length and the deviations are bound by id, and the three line styles come in through
 * BandSamples().
 */
#include "plotmere/dialogs/studies/dlg_prop_lrc.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropLRC::Declaration() {
    using namespace dialogs::decl;
    // Ids need to be unique only within one dialog: 1131 is the regression check here but the
    // upper percent edit in Envelope.
    static const dialogs::DialogDecl decl{
        IDD,
        "Linear Regression Channel (LRC)",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo()},
              Length(),
              {Check(kShowRegression, "Display Linear Regression"),
               Check(kShowChannels, "Display Channels")},
              OutputSample(0, "Upper Channel:"),
              {Beside(DoubleEdit(kUpperDeviations, "Standard Deviations:"),
                      dialogs::study_ids::kSample)},
              OutputSample(1, "Lower Channel:"),
              {Beside(DoubleEdit(kLowerDeviations, "Standard Deviations:"), kSecondSample)},
              OutputSample(2, "Linear Regression:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The deviations are signed distances from the regression line, so a channel pair at two
// deviations on either side is stored as 2 and -2, not as 2 and 2.
CDlgPropLRC::CDlgPropLRC()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(dialogs::property_ids::kLength, &LRCValues::length),
                        dialogs::Bind(kShowRegression, &LRCValues::showRegression),
                        dialogs::Bind(kShowChannels, &LRCValues::showChannels),
                        dialogs::Bind(kUpperDeviations, &LRCValues::upperDeviations),
                        dialogs::Bind(kLowerDeviations, &LRCValues::lowerDeviations)},
                       BandSamples()) {}
