#pragma once

#include <cstdint>
#include <vector>

#include "plotmere/core/sessions/trading_session.h"
#include "plotmere/dialogs/engine/dialog.h"

// "Sessions": the session list, a line per session (its description), and a
// toolbar to add, edit and delete sessions with "Session". It changes the
// list it is given in place, as each editor closes with OK, so its own
// result means nothing. "Auto" can't be edited; "Default" and "Auto" can't
// be deleted.
class CDlgSessions final : public dialogs::Dialog {
public:
    static constexpr int32_t IDD = 1554;
    static constexpr int32_t kIdList = 1114;
    static const dialogs::DialogDecl& Declaration();

    // Not owned; outlives the dialog.
    explicit CDlgSessions(std::vector<CTradingSession>& sessions);

protected:
    void OnFillLists() override;
    bool OnCommand(int32_t id) override;

private:
    void Add();
    void Edit();
    void Delete();

    std::vector<CTradingSession>& m_sessions;
};
