/*
 * Sets up the dialog for a second symbol's chart: the symbol, its style and where it is drawn. The
 * hooks run in a fixed order that matters: OnFillLists looks at the incoming pane choice before
 * the values reach the controls, and OnInitDone then uses what it found.
 */
#include "plotmere/dialogs/studies/dlg_prop_secondary_chart.h"

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/indexes/dlg_indexes.h"
#include "plotmere/dialogs/studies/study_controls.h"

const dialogs::DialogDecl& CDlgPropSecondaryChart::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Secondary Chart",
        dialogs::BaseKind::kHelp,
        Join({{TextEdit(kIdSymbol, "Symbol:"), Beside(Button(kIdIndexes, "Indexes..."), kIdSymbol)},
              InGroup("Style",
                      {Radio(kIdBars, "Bars", kIdBars), Radio(kIdCandles, "Candles", kIdBars),
                       Radio(kIdHeikinAshi, "Lines", kIdBars), Radio(kIdLines, "Lines", kIdBars),
                       Radio(kIdAsChart, "Same as Main Chart", kIdBars)}),
              {Check(kIdOnMainChart, "Display On Main Chart"),
               Check(kIdIndependentScale, "Use Independent Scale")},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropSecondaryChart::CDlgPropSecondaryChart()
    : StudyDialog(Declaration(),
                  {dialogs::Bind(kIdSymbol, &SecondaryChartValues::symbol),
                   dialogs::Bind(kIdBars, &SecondaryChartValues::style),
                   dialogs::Bind(kIdOnMainChart, &SecondaryChartValues::onMainChart)}) {
    // The independent scale check has no entry in the bindings; the base handles it as the study's
    // third option.
    SetThirdOptionControl(kIdIndependentScale);
}

void CDlgPropSecondaryChart::OnFillLists() {
    StudyDialog::OnFillLists();
    // Before the values load: -1 shows as a choice not yet made.
    m_userChoosesPane = Values().onMainChart == -1;
    // Turns the -1 marker into an ordinary unchecked state, after the flag has recorded it. In the
    // other order the flag would always be false.
    if (m_userChoosesPane) Values().onMainChart = 0;
}

// The pane can be chosen only while it is still open. With -1 the check starts clear and enabled;
// with 0 or 1 it shows the existing choice and is disabled.
void CDlgPropSecondaryChart::OnInitDone() {
    Controls().Enable(kIdOnMainChart, m_userChoosesPane);
}

// A picked index replaces the text of the symbol edit, while cancelling keeps what was typed.
bool CDlgPropSecondaryChart::OnCommand(int32_t id) {
    if (id != kIdIndexes) return StudyDialog::OnCommand(id);
    CDlgIndexes indexes;
    if (indexes.DoModal() == dialogs::kIdOk) Controls().SetText(kIdSymbol, indexes.Values().symbol);
    return true;
}
