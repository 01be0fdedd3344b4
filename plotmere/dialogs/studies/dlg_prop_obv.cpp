/*
 * Lays out the On Balance Volume dialog and binds the display choice and the expanding-volume
 * check to OBVValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_obv.h"

#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropOBV::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "On Balance Volume",
        dialogs::BaseKind::kHelp,
        Join({{FixedDropList(kDisplay, "Display:", dialogs::FixedList::kDisplayTypeShort),
               Check(kRisingVolume, "Calculate Using Only Expanding Volume (QOBV)")},
              OutputSample(),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// display stores the position in the fixed list, 0 for "Line" and 1 for "Histogram", so reordering
// that list would change the meaning of stored values.
CDlgPropOBV::CDlgPropOBV()
    : LineStudyDialog(Declaration(), {dialogs::Bind(kDisplay, &OBVValues::display),
                                      dialogs::Bind(kRisingVolume, &OBVValues::risingVolume)}) {}
