/*
 * Runs one check list under two captions. EditStudies copies the caller's studies into the dialog,
 * OnFillLists turns them into rows, OnOK reads the ticks back into the dialog's copy, and the last
 * step hands that copy to the caller. The list has no binding, so these two overrides do the whole
 * exchange.
 */
#include "plotmere/dialogs/chart/study_check_dialogs.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"

namespace {

// Both dialogs share this layout and the list's id; only template id and caption differ.
dialogs::DialogDecl StudyCheckDecl(int32_t templateId, std::string caption) {
    using namespace dialogs::decl;
    return {templateId,
            std::move(caption),
            dialogs::BaseKind::kPlain,
            Join({{CheckList(CStudyCheckDialog::kIdStudies, "Study")}, OkCancel()}),
            {}};
}

template <class D>
bool EditStudies(std::vector<StudyCheck>& studies) {
    D dialog;
    return dialogs::RunPropertyDialog(
               dialog, [&](D& d) { d.Values().studies = studies; },
               [&](D& d) { studies = d.Values().studies; }) == dialogs::kIdOk;
}

}  // namespace

void CStudyCheckDialog::OnFillLists() {
    const std::vector<StudyCheck>& studies = Values().studies;
    // Row i stands for study i. OnOK relies on this, so rows must not be sorted, skipped or added
    // elsewhere.
    for (size_t i = 0; i < studies.size(); ++i) {
        Controls().AddString(kIdStudies, studies[i].title);
        Controls().SetItemCheck(kIdStudies, static_cast<int32_t>(i), studies[i].flag != 0);
    }
}

void CStudyCheckDialog::OnOK() {
    std::vector<StudyCheck>& studies = Values().studies;
    for (size_t i = 0; i < studies.size(); ++i) {
        // This changes the dialog's own copy; the caller's vector is assigned in EditStudies.
        studies[i].flag = Controls().GetItemCheck(kIdStudies, static_cast<int32_t>(i));
    }
    EndDialog(dialogs::kIdOk);
}

const dialogs::DialogDecl& CDlgCrosshairs::Declaration() {
    static const dialogs::DialogDecl decl = StudyCheckDecl(IDD, "Crosshairs");
    return decl;
}

const dialogs::DialogDecl& CDlgScale::Declaration() {
    static const dialogs::DialogDecl decl = StudyCheckDecl(IDD, "Scale");
    return decl;
}

bool EditCrosshairStudies(std::vector<StudyCheck>& studies) {
    return EditStudies<CDlgCrosshairs>(studies);
}

bool EditScaleStudies(std::vector<StudyCheck>& studies) {
    return EditStudies<CDlgScale>(studies);
}
