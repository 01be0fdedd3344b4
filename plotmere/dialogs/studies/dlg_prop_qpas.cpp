/*
 * Declares the price action setup dialog with five line samples and ties each sample, along with
 * the length, to a field of QPASValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_qpas.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropQPAS::Declaration() {
    using namespace dialogs::decl;
    // OutputSample is used for the first three lines. The fourth and fifth are spelled out as a
    // sample plus an edit button, and each button is given the id of the sample it belongs to.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Price Action Setup",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo(), IntEdit(dialogs::property_ids::kLength, "Length:")},
              OutputSample(0, "Sell:"),
              OutputSample(1, "Buy:"),
              OutputSample(2, "Oscillator:"),
              {LineSample(kFourthSample, "Signal:"), EditButton(kFourthSampleEdit, kFourthSample),
               LineSample(kFifthSample, "Zero Line:"), EditButton(kFifthSampleEdit, kFifthSample)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// Each of the five sample ids appears once, paired with the style that its label names. A sample
// left out of this table would have no style to show or edit.
CDlgPropQPAS::CDlgPropQPAS()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(dialogs::property_ids::kLength, &QPASValues::length)},
                       {{dialogs::study_ids::kSample, &QPASValues::sellLine},
                        {kSecondSample, &QPASValues::buyLine},
                        {kThirdSample, &QPASValues::oscillatorLine},
                        {kFourthSample, &QPASValues::signalLine},
                        {kFifthSample, &QPASValues::zeroLine}}) {}
