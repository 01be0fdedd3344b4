/*
 * Edits one level: the display flags and percent through bindings, and the line style through the
 * sample button, which points straight at the level's style.
 */
#include "plotmere/dialogs/style/dlg_prop_level_line.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgPropLevelLine::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Line",
        dialogs::BaseKind::kPlain,
        Join({{Check(kDisplay, "Display"), Check(kShowPrice, "Show Price Also"),
               DoubleEdit(kPercent, "Percent:"), SlopeLineSample(kSample),
               EditButton(kSampleEdit, kSample)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropLevelLine::CDlgPropLevelLine()
    : BoundDialog(Declaration(), {dialogs::Bind(kDisplay, &CToolLevel::enabled),
                                  dialogs::Bind(kShowPrice, &CToolLevel::priceLabel),
                                  dialogs::Bind(kPercent, &CToolLevel::percent)}) {}

void CDlgPropLevelLine::OnInitDone() {
    // The style lies inside the dialog's own level, so assigning a whole new level through Level()
    // keeps this pointer valid.
    m_sample.SetStyle(&Level().style);
    AttachSample(kSample, m_sample);
}
