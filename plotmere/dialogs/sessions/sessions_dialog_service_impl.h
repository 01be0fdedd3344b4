#pragma once

#include <vector>

#include "plotmere/core/sessions/sessions_dialog_service.h"

namespace dialogs {

// Runs "Sessions" on the session list for EditSessions.
class SessionsDialog final : public CSessionsDialogService {
public:
    int RunSessionsDialog(std::vector<CTradingSession>& sessions) override;
};

// Puts the dialog behind the session list's seam; the program calls this
// once at start-up.
void InstallSessionsDialog();

}  // namespace dialogs
