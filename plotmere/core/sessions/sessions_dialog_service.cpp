/*
 * Passes session editing to the installed dialog service, held by a borrowed pointer that must be
 * reset to null before the service is destroyed.
 */
#include "plotmere/core/sessions/sessions_dialog_service.h"

#include "plotmere/core/sessions/session_list.h"

namespace {

CSessionsDialogService* g_service = nullptr;

}  // namespace

void SetSessionsDialogService(CSessionsDialogService* service) {
    g_service = service;
}

CSessionsDialogService& GetSessionsDialogService() {
    // Static, so the returned reference stays valid after the call.
    static CSessionsDialogService cancelling;
    return g_service != nullptr ? *g_service : cancelling;
}

void EditSessions() {
    GetSessionsDialogService().RunSessionsDialog(GetSessions());
    SetSessionListModified(true);
}
