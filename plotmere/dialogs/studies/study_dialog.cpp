/*
 * Exchanges the source combos' selections with the entry members and fills their lists, touching
 * the second combo only where the declaration makes it a drop list.
 */
#include "plotmere/dialogs/studies/study_dialog.h"

#include "plotmere/dialogs/studies/study_dialog_ids.h"

using namespace dialogs::study_ids;

CStudyDialog::CStudyDialog(const dialogs::DialogDecl& decl) : CHelpDialog(decl) {}

bool CStudyDialog::HasSecondSource() const {
    const dialogs::ControlDecl* second = Decl().Find(kSecondSource);
    // The null check covers dialogs that declare no such control at all.
    return second != nullptr && second->kind == dialogs::ControlKind::kDropList;
}

void CStudyDialog::DoDataExchange(dialogs::DataExchange& dx) {
    CHelpDialog::DoDataExchange(dx);
    dx.Bind(kSource, m_sourceEntry);
    if (HasSecondSource()) dx.Bind(kSecondSource, m_secondSourceEntry);
}

void CStudyDialog::OnFillLists() {
    FillSourceCombo(kSource);
    if (HasSecondSource()) FillSourceCombo(kSecondSource);
}
