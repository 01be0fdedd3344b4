/*
 * Edits a slope line style: pen and marker each have one style and one size but two colours, for
 * rising and falling lines. Control ids tie the declaration to the bindings, so a control added to
 * one needs its entry in the other to reach the record. The sample reads that record directly.
 */
#include "plotmere/dialogs/style/dlg_slope_line.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/style/style_control_ids.h"

using namespace dialogs::style_ids;

const dialogs::DialogDecl& CDlgSlopeLine::Declaration() {
    using namespace dialogs::decl;
    // The two groups repeat their colour labels, so only the ids tell the line's colours from the
    // marker's. The marker size uses the same range as the thickness.
    static const dialogs::DialogDecl decl{
        CDlgSlopeLine::IDD,
        "Line",
        dialogs::BaseKind::kPlain,
        Join({InGroup("Line", Join({{PenStyleCombo(kLineStyle, "Style:"),
                                     ColorCombo(kRisingColor, "Positive Slope Color:"),
                                     ColorCombo(kFallingColor, "Negative Slope Color:")},
                                    IntEditWithSpin(kThickness, "Thickness:", kThicknessSpin,
                                                    kThicknessRange)})),
              InGroup("Marker", Join({{MarkerCombo(kMarkerStyle, "Style:"),
                                       ColorCombo(kRisingMarkerColor, "Positive Slope Color:"),
                                       ColorCombo(kFallingMarkerColor, "Negative Slope Color:")},
                                      IntEditWithSpin(kMarkerSize, "Size:", kMarkerSizeSpin,
                                                      kThicknessRange)})),
              {SlopeLineSample(dialogs::style_ids::kSample)},
              OkCancel()}),
        {}};
    return decl;
}

// The declaration is a function-local static, so it is complete before the base receives it,
// whatever the order in which other statics are set up.
CDlgSlopeLine::CDlgSlopeLine()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kLineStyle, &CSlopeLineStyle::m_penStyle),
                   dialogs::Bind(kRisingColor, &CSlopeLineStyle::m_risingColor),
                   dialogs::Bind(kFallingColor, &CSlopeLineStyle::m_fallingColor),
                   dialogs::Bind(kThickness, &CSlopeLineStyle::m_width),
                   dialogs::Bind(kMarkerStyle, &CSlopeLineStyle::m_markerType),
                   dialogs::Bind(kRisingMarkerColor, &CSlopeLineStyle::m_risingMarkerColor),
                   dialogs::Bind(kFallingMarkerColor, &CSlopeLineStyle::m_fallingMarkerColor),
                   dialogs::Bind(kMarkerSize, &CSlopeLineStyle::m_markerSize)}) {}

void CDlgSlopeLine::OnInitDone() {
    // Set before attaching, so the button already has a style when it is tied to its control.
    m_sample.SetStyle(&Style());
    AttachSample(dialogs::style_ids::kSample, m_sample, false);
}

void CDlgSlopeLine::OnChanged(int32_t id) {
    // Any stored field may alter the drawing, so no id is singled out.
    if (StoreOne(id)) m_sample.Invalidate();
}
