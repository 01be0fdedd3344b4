/*
 * Asks a Yes/No question, with or without Cancel, and reports the check box along with the answer.
 * AskAgain is the whole round trip: it sets the question, runs the dialog and reads both results.
 * Each of the three answers goes through End, which saves the check state first.
 */
#include "plotmere/dialogs/other/dlg_ask_again.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

// Both layouts are built once, on the first call, whichever is asked for. They differ in id and in
// the wording of the check box, not only in the Cancel button.
const dialogs::DialogDecl& CDlgAskAgain::Declaration(bool withCancel) {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl withIt{
        IDD,
        "Plotmere",
        dialogs::BaseKind::kPlain,
        {Icon(kIdIcon, dialogs::kIconQuestion),
         Beside(WithSize(Static(kIdQuestion, ""), 300, 48), kIdIcon),
         Check(kIdDontAsk, "Don't ask me this again."), FooterButton(kIdYes, "&Yes"),
         FooterButton(kIdNo, "&No"), Button(dialogs::kIdCancel, "&Cancel")},
        {}};
    static const dialogs::DialogDecl withoutIt{
        kIddWithoutCancel,
        "Plotmere",
        dialogs::BaseKind::kPlain,
        {Icon(kIdIcon, dialogs::kIconQuestion),
         Beside(WithSize(Static(kIdQuestion, ""), 300, 48), kIdIcon),
         Check(kIdDontAsk, "Don't Prompt Me Again"), FooterButton(kIdYes, "&Yes"),
         FooterButton(kIdNo, "&No")},
        {}};
    return withCancel ? withIt : withoutIt;
}

CDlgAskAgain::CDlgAskAgain(bool withCancel) : Dialog(Declaration(withCancel)) {}

void CDlgAskAgain::OnInitDone() {
    Controls().SetText(kIdQuestion, m_question);
    Controls().SetCheck(kIdDontAsk, m_dontAsk);
}

bool CDlgAskAgain::OnCommand(int32_t id) {
    // Cancel is not handled here; it arrives through OnCancel.
    if (id != kIdYes && id != kIdNo) return false;
    End(id);
    return true;
}

void CDlgAskAgain::OnCancel() {
    End(dialogs::kIdCancel);
}

void CDlgAskAgain::End(int32_t result) {
    m_dontAsk = Controls().GetCheck(kIdDontAsk);
    EndDialog(result);
}

int32_t AskAgain(const std::string& question, bool withCancel, bool& dontAskAgain) {
    CDlgAskAgain ask(withCancel);
    ask.SetQuestion(question);
    const int32_t result = ask.DoModal();
    // Written for No and Cancel too, so the caller has to look at the result as well. The incoming
    // value is not used: the box starts unticked.
    dontAskAgain = ask.GetDontAsk() != 0;
    return result;
}
