/*
 * Edits a plot style through bound controls for pen, marker and the conditional flag, while the
 * level set behind the flag is edited in a separate dialog. The bindings write single fields of
 * the dialog's record and the sample reads the same record, so storing a field and repainting is
 * enough to show it. The level set has no binding and is written by EditConditions.
 */
#include "plotmere/dialogs/style/dlg_line.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/style/level_set_editor.h"
#include "plotmere/dialogs/style/style_control_ids.h"

using namespace dialogs::style_ids;

const dialogs::DialogDecl& CDlgLine::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        CDlgLine::IDD,
        "Line",
        dialogs::BaseKind::kPlain,
        Join({InGroup("Line",
                      Join({{PenStyleCombo(kLineStyle, "Style:"), ColorCombo(kLineColor, "Color:")},
                            IntEditWithSpin(kThickness, "Thickness:", kThicknessSpin,
                                            kThicknessRange)})),
              InGroup(
                  "Marker",
                  Join({{MarkerCombo(kMarkerStyle, "Style:"), ColorCombo(kMarkerColor, "Color:")},
                        IntEditWithSpin(kMarkerSize, "Size:", kMarkerSizeSpin, kThicknessRange)})),
              {Check(kConditional, "Use Conditional Coloring"),
               Button(dialogs::style_ids::kEditConditions, "Edit Conditions..."),
               LineSample(dialogs::style_ids::kSample)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgLine::CDlgLine()
    : BoundDialog(Declaration(), {dialogs::Bind(kLineStyle, &CPlotStyle::m_penStyle),
                                  dialogs::Bind(kLineColor, &CPlotStyle::m_penColor),
                                  dialogs::Bind(kThickness, &CPlotStyle::m_penWidth),
                                  dialogs::Bind(kMarkerStyle, &CPlotStyle::m_markerType),
                                  dialogs::Bind(kMarkerColor, &CPlotStyle::m_markerColor),
                                  dialogs::Bind(kMarkerSize, &CPlotStyle::m_markerSize),
                                  dialogs::Bind(kConditional, &CPlotStyle::m_conditional)}) {}

void CDlgLine::OnInitDone() {
    // The sample keeps the record's address, not a snapshot, so later stores need no second
    // SetStyle.
    m_sample.SetStyle(&Style());
    AttachSample(dialogs::style_ids::kSample, m_sample, false);
}

bool CDlgLine::OnCommand(int32_t id) {
    // Returning false reports every other command as not handled here.
    if (id != dialogs::style_ids::kEditConditions) return false;
    EditConditions();
    return true;
}

void CDlgLine::OnChanged(int32_t id) {
    // Repaints only after the field reached the record; otherwise the sample would redraw the old
    // style.
    if (StoreOne(id)) m_sample.Invalidate();
}

void CDlgLine::EditConditions() {
    // The editor works on a local copy, so any result but OK leaves the record's level set as it
    // was.
    CLevelSet copy;
    copy.Copy(Style().m_levelSet);
    if (dialogs::GetLevelSetEditor().Edit(copy, "Line Conditions") != dialogs::kIdOk) return;
    Style().m_levelSet.Copy(copy);
}
