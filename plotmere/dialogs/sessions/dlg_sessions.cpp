/*
 * Edits the caller's session vector in place and mirrors it in a list box. Row i of the list
 * stands for element i of the vector, so every change is made to both at the same position.
 * OnCommand sends the toolbar's commands to Add, Edit and Delete; the first two run CDlgSession on
 * a separate copy and store it only on OK.
 */
#include "plotmere/dialogs/sessions/dlg_sessions.h"

#include <string>

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/list_commands.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/sessions/dlg_session.h"

namespace {

std::string LineOf(const CTradingSession& session) {
    std::string line;
    session.Describe(line);
    return line;
}

// Builds a new editor for each run; the callers take a result other than kIdOk as a cancel and
// change nothing.
int32_t RunEditor(CTradingSession& session) {
    CDlgSession editor;
    return dialogs::RunValuesDialog(editor, session);
}

}  // namespace

const dialogs::DialogDecl& CDlgSessions::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Sessions",
        dialogs::BaseKind::kPlain,
        {AddEditDeleteToolbar(dialogs::kIdListToolbar, "Sessions:"),
         WithSize(ListBox(kIdList, ""), 420, 160),
         // The list changes as each editor closes: there is nothing to cancel.
         Button(dialogs::kIdOk, "Close")},
        {}};
    return decl;
}

CDlgSessions::CDlgSessions(std::vector<CTradingSession>& sessions)
    : Dialog(Declaration()), m_sessions(sessions) {}

void CDlgSessions::OnFillLists() {
    for (const CTradingSession& session : m_sessions)
        Controls().AddString(kIdList, LineOf(session));
}

bool CDlgSessions::OnCommand(int32_t id) {
    return dialogs::DispatchListCommand(
        id, kIdList, {[this] { Add(); }, [this] { Edit(); }, [this] { Delete(); }});
}

void CDlgSessions::Add() {
    CTradingSession session;
    if (RunEditor(session) != dialogs::kIdOk) return;
    m_sessions.push_back(session);
    Controls().AddString(kIdList, LineOf(session));
    Controls().SetCurSel(kIdList, Controls().GetCount(kIdList) - 1);
}

void CDlgSessions::Edit() {
    const int32_t row = Controls().GetCurSel(kIdList);
    if (row < 0 || row >= static_cast<int32_t>(m_sessions.size())) return;
    CTradingSession session = m_sessions[static_cast<size_t>(row)];
    if (session.name == "Auto") {
        MessageBox("This session can not be edited.");
        return;
    }
    if (RunEditor(session) != dialogs::kIdOk) return;
    m_sessions[static_cast<size_t>(row)] = session;
    // The row's text is replaced by deleting and inserting at the same index, which keeps rows and
    // elements aligned.
    Controls().DeleteString(kIdList, row);
    Controls().InsertString(kIdList, row, LineOf(session));
    Controls().SetCurSel(kIdList, row);
}

void CDlgSessions::Delete() {
    const int32_t row = Controls().GetCurSel(kIdList);
    if (row < 0 || row >= static_cast<int32_t>(m_sessions.size())) return;
    // A reference into the vector, so it must not be read after the erase below.
    const std::string& name = m_sessions[static_cast<size_t>(row)].name;
    if (name == "Default" || name == "Auto") {
        MessageBox("This session can not be deleted.");
        return;
    }
    m_sessions.erase(m_sessions.begin() + row);
    Controls().DeleteString(kIdList, row);
    // With no selection left, a second Delete stops at the row test instead of removing the next
    // session.
    Controls().SetCurSel(kIdList, -1);
}
