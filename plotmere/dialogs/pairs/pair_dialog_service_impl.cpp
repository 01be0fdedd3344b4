/*
 * Creates a new dialog for each request and returns its result; the folder goes in and out through
 * two lambdas because the dialog wraps it in a struct.
 */
#include "plotmere/dialogs/pairs/pair_dialog_service_impl.h"

#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/pairs/dlg_create_pair.h"
#include "plotmere/dialogs/pairs/dlg_destination_folder.h"

namespace dialogs {

int PairDialogs::RunCreatePairDialog(CPairSeries& pair) {
    CDlgCreatePair dialog;
    return RunValuesDialog(dialog, pair);
}

int PairDialogs::RunDestinationFolderDialog(std::string& folder) {
    CDlgDestinationFolder dialog;
    return RunPropertyDialog(
        dialog, [&](CDlgDestinationFolder& d) { d.Values().folder = folder; },
        [&](CDlgDestinationFolder& d) { folder = d.Values().folder; });
}

void InstallPairDialogs() {
    // Static, so the pointer handed over stays valid after this returns.
    static PairDialogs dialogs;
    SetPairDialogService(&dialogs);
}

}  // namespace dialogs
