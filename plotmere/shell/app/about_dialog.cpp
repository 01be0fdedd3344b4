/*
 * Fills the about box from an AboutText composed by the caller, so the dialog itself asks nothing
 * of the connection or the feed.
 */
#include "plotmere/shell/app/about_dialog.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

const dialogs::DialogDecl& CDlgAbout::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and shared by later about boxes, so the lines that vary are empty
    // here and get their text in OnInitDone.
    static const dialogs::DialogDecl decl{
        IDD,
        "About Plotmere",
        dialogs::BaseKind::kPlain,
        {Static(dialogs::kIdStatic, "PlotmereRT"), Static(kIdVersion, ""), Static(kIdServer, ""),
         Static(kIdStatus, ""), Static(kIdService, ""), Button(dialogs::kIdOk, "OK")},
        {}};
    return decl;
}

CDlgAbout::CDlgAbout(AboutText text) : Dialog(Declaration()), m_text(std::move(text)) {}

void CDlgAbout::OnInitDone() {
    Controls().SetText(kIdVersion, m_text.version);
    Controls().SetText(kIdServer, m_text.server);
    Controls().Show(kIdServer, !m_text.server.empty());
    Controls().SetText(kIdStatus, m_text.status);
    Controls().SetText(kIdService, m_text.service);
}
