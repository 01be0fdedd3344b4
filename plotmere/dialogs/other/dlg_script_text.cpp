/*
 * Shows a script's title, text and two options, bound to ScriptTextValues. SetLocked and
 * SetPlacementFixed only store flags that OnInitDone reads, so they must be called before the
 * dialog is run.
 */
#include "plotmere/dialogs/other/dlg_script_text.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgScriptText::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Script Editor",
        dialogs::BaseKind::kPlain,
        Join({{TextEdit(kIdTitle, "Title:"), MultiLineEdit(kIdText, "Script:"),
               Check(kIdDisplayOnMainChart, "Display On Main Chart"),
               Check(kIdHideSource, "Hide Source")},
              OkCancel()}),
        {}};
    return decl;
}

CDlgScriptText::CDlgScriptText()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kIdTitle, &ScriptTextValues::title),
                   dialogs::Bind(kIdText, &ScriptTextValues::text),
                   dialogs::Bind(kIdDisplayOnMainChart, &ScriptTextValues::displayOnMainChart),
                   dialogs::Bind(kIdHideSource, &ScriptTextValues::hideSource)}) {}

void CDlgScriptText::OnInitDone() {
    // Tested ahead of the early return because the two flags are independent: an unlocked script
    // can still have a fixed placement. The title stays editable in either case.
    if (m_placementFixed) Controls().Enable(kIdDisplayOnMainChart, false);
    if (!m_locked) return;
    Controls().Enable(kIdText, false);
    Controls().Enable(kIdHideSource, false);
}
