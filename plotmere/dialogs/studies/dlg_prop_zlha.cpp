/*
 * Declares the dialog for the ZLTP and ZLHA lines and binds its length and interval, passing the
 * two line styles apart from them as sample pairs.
 */
#include "plotmere/dialogs/studies/dlg_prop_zlha.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropZLHA::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Heikin-Ashi Lines",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              OutputSample(0, "ZLTP:"),
              OutputSample(1, "ZLHA:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// Index 0 in the declaration, "ZLTP:", yields kSample and index 1, "ZLHA:", yields kSecondSample.
// LinesStudyDialog makes one sample button per pair, so another line needs both an OutputSample
// and a pair.
CDlgPropZLHA::CDlgPropZLHA()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kLength, &ZLHAValues::length),
                        dialogs::Bind(kInterval, &ZLHAValues::interval)},
                       {{dialogs::study_ids::kSample, &ZLHAValues::zltpLine},
                        {kSecondSample, &ZLHAValues::zlhaLine}}) {}
