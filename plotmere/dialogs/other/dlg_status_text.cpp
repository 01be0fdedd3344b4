/*
 * Shows one line of text that can be changed at any time. m_text holds the current line whether or
 * not a window exists.
 */
#include "plotmere/dialogs/other/dlg_status_text.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgStatusText::Declaration() {
    using namespace dialogs::decl;
    // Built in a lambda because withoutCaption is set after the aggregate is initialized, while
    // decl itself is const.
    static const dialogs::DialogDecl decl = [] {
        dialogs::DialogDecl d{IDD,
                              "",
                              dialogs::BaseKind::kPlain,
                              // Wide enough for a symbol and a count without resizing.
                              {WithSize(ValueStatic(kIdText, ""), 280, 0)},
                              {}};
        d.withoutCaption = true;
        return d;
    }();
    return decl;
}

CDlgStatusText::CDlgStatusText() : Dialog(Declaration()) {}

void CDlgStatusText::SetText(const std::string& text) {
    m_text = text;
    // Before a window is attached there is no control to write to; OnInitDone shows the stored
    // text later.
    if (IsAttached()) Controls().SetText(kIdText, m_text);
}

void CDlgStatusText::OnInitDone() {
    Controls().SetText(kIdText, m_text);
}
