/*
 * Lays out the Envelope dialog and maps its controls to EnvelopeValues. Numbers and the check box
 * travel through the binding list, while the three line styles go to LinesStudyDialog separately
 * through BandSamples().
 */
#include "plotmere/dialogs/studies/dlg_prop_envelope.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropEnvelope::Declaration() {
    using namespace dialogs::decl;
    // Samples 0, 1 and 2 are the upper band, the lower band and the average. Each percent edit,
    // and the "Display" check, names the id of its own sample, so reordering the samples means
    // changing those ids too.
    static const dialogs::DialogDecl decl{
        IDD,
        "Envelope",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo(), AverageTypeCombo()},
              Length(),
              Offset(),
              OutputSample(0, "Upper Band:"),
              {Beside(DoubleEdit(kUpperPercent, "Percent:"), dialogs::study_ids::kSample)},
              OutputSample(1, "Lower Band:"),
              {Beside(DoubleEdit(kLowerPercent, "Percent:"), kSecondSample)},
              OutputSample(2, "Average:"),
              {Beside(Check(kShowAverage, "Display"), kThirdSample)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// averageType receives a list index, so 1 means exponential.
CDlgPropEnvelope::CDlgPropEnvelope()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kAverageType, &EnvelopeValues::averageType),
                        dialogs::Bind(kLength, &EnvelopeValues::length),
                        dialogs::Bind(kOffset, &EnvelopeValues::offset),
                        dialogs::Bind(kUpperPercent, &EnvelopeValues::upperPercent),
                        dialogs::Bind(kLowerPercent, &EnvelopeValues::lowerPercent),
                        dialogs::Bind(kShowAverage, &EnvelopeValues::showAverage)},
                       BandSamples()) {}
