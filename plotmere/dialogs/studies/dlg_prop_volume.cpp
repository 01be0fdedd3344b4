/*
 * Declares the Volume dialog, a display choice and one line style, and binds the choice to
 * VolumeValues.
 */
#include "plotmere/dialogs/studies/dlg_prop_volume.h"

#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropVolume::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Volume",
        dialogs::BaseKind::kHelp,
        Join({{FixedDropList(dialogs::study_ids::kDisplay,
                             "Display:", dialogs::FixedList::kDisplayTypeShort)},
              OutputSample(),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The bound value is a row index, not a name, so reordering the short display list would change
// what a stored 0 or 1 means.
CDlgPropVolume::CDlgPropVolume()
    : LineStudyDialog(Declaration(),
                      {dialogs::Bind(dialogs::study_ids::kDisplay, &VolumeValues::display)}) {}
