/*
 * Edits one band's price and line style through a small dialog whose values are the CBandLevel
 * itself.
 */
#include "plotmere/dialogs/studies/dlg_prop_band.h"

#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropBand::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Band",
        dialogs::BaseKind::kPlain,
        Join({{DoubleEdit(kPrice, "Price:")}, OutputSample(), OkCancel()}),
        {}};
    return decl;
}

CDlgPropBand::CDlgPropBand()
    : BoundDialog(Declaration(), {dialogs::Bind(kPrice, &CBandLevel::value)}) {}

void CDlgPropBand::OnInitDone() {
    // The caller has filled Band() by now, so the sample is pointed at the finished style before
    // it is attached.
    m_sample.SetStyle(&Band().style);
    AttachSample(dialogs::study_ids::kSample, m_sample);
}
