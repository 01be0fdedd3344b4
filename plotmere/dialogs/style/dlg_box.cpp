/*
 * Edits a box style in the dialog's own record, with a sample that draws from that same record.
 * Each control change is stored first and then repainted, so the sample follows the edits before
 * OK.
 */
#include "plotmere/dialogs/style/dlg_box.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/style/style_control_ids.h"

using namespace dialogs::style_ids;

const dialogs::DialogDecl& CDlgBox::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid for every dialog.
    static const dialogs::DialogDecl decl{
        CDlgBox::IDD,
        "Box",
        dialogs::BaseKind::kPlain,
        Join({InGroup("Line",
                      Join({{PenStyleCombo(kLineStyle, "Style:"), ColorCombo(kLineColor, "Color:")},
                            IntEditWithSpin(kThickness, "Thickness:", kThicknessSpin,
                                            kThicknessRange)})),
              InGroup("Fill",
                      {FillStyleCombo(kFillStyle, "Style:"), ColorCombo(kFillColor, "Color:")}),
              {BoxSample(dialogs::style_ids::kSample)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgBox::CDlgBox()
    : BoundDialog(Declaration(), {dialogs::Bind(kLineStyle, &CBoxStyle::m_penStyle),
                                  dialogs::Bind(kLineColor, &CBoxStyle::m_penColor),
                                  dialogs::Bind(kThickness, &CBoxStyle::m_penWidth),
                                  dialogs::Bind(kFillStyle, &CBoxStyle::m_fillStyle),
                                  dialogs::Bind(kFillColor, &CBoxStyle::m_fillColor)}) {}

void CDlgBox::OnInitDone() {
    // Gives the fill style list its starting colour; OnChanged repeats this when the colour
    // changes.
    Controls().SetFillColor(kFillStyle, Style().m_fillColor);
    m_sample.SetStyle(&Style());
    AttachSample(dialogs::style_ids::kSample, m_sample, false);
}

void CDlgBox::OnChanged(int32_t id) {
    // Nothing was stored, so there is nothing to repaint.
    if (!StoreOne(id)) return;
    if (id == kFillColor) {
        Controls().SetFillColor(kFillStyle, Style().m_fillColor);
        // The fill style list takes its colour from another control, so it needs its own repaint.
        Controls().Invalidate(kFillStyle);
    }
    m_sample.Invalidate();
}
