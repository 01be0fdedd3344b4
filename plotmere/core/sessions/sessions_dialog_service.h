#pragma once

#include <vector>

class CTradingSession;

// The Sessions dialog belongs to the dialogs subsystem; the session list
// reaches it through this seam. The dialog edits the list in place and
// returns its result. Without a service installed it is cancelled at once,
// so nothing blocks headless.
class CSessionsDialogService {
public:
    static constexpr int kIdCancel = 2;

    virtual ~CSessionsDialogService() = default;
    virtual int RunSessionsDialog(std::vector<CTradingSession>&) { return kIdCancel; }
};

// The installed service (not owned); null puts the cancelling default back.
void SetSessionsDialogService(CSessionsDialogService* service);
CSessionsDialogService& GetSessionsDialogService();

// Runs the dialog without a parent on the process-wide list and marks the
// list modified whatever the result, so it is written at exit.
void EditSessions();
