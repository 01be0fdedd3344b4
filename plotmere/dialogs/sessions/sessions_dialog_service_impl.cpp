/*
 * Builds a new CDlgSessions for each run, and registers a static service object whose address
 * stays valid after InstallSessionsDialog returns.
 */
#include "plotmere/dialogs/sessions/sessions_dialog_service_impl.h"

#include "plotmere/dialogs/sessions/dlg_sessions.h"

namespace dialogs {

int SessionsDialog::RunSessionsDialog(std::vector<CTradingSession>& sessions) {
    CDlgSessions dialog(sessions);
    return dialog.DoModal();
}

void InstallSessionsDialog() {
    static SessionsDialog dialog;
    SetSessionsDialogService(&dialog);
}

}  // namespace dialogs
