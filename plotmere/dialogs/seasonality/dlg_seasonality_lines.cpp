/*
 * Declares the seasonality lines dialog, which edits three check boxes and five line styles by two
 * routes. The check boxes go through the constructor's bindings, while the styles are reached
 * through sample buttons that OnInitDone points at the dialog's own values.
 */
#include "plotmere/dialogs/seasonality/dlg_seasonality_lines.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgSeasonalityLines::Declaration() {
    using namespace dialogs::decl;
    // An edit button is declared with the id of the sample it belongs to, so a new style needs a
    // sample, an edit button naming that sample and an attach call in OnInitDone.
    static const dialogs::DialogDecl decl{
        IDD,
        "Seasonality Lines",
        dialogs::BaseKind::kHelp,
        Join({InGroup("Seasonality", {LineSample(kSeasonalitySample),
                                      EditButton(kSeasonalityEdit, kSeasonalitySample)}),
              InGroup("Component Halves",
                      {Check(kShowHalves, "Display"), LineSample(kFirstHalfSample, "First Half"),
                       EditButton(kFirstHalfEdit, kFirstHalfSample),
                       LineSample(kLastHalfSample, "Last Half"),
                       EditButton(kLastHalfEdit, kLastHalfSample)}),
              InGroup("History", {Check(kShowHistory, "Display"),
                                  Check(kOnlyHighlighted, "Only Display Highlighted Years"),
                                  LineSample(kHistoricalSample, "Historical Years"),
                                  EditButton(kHistoricalEdit, kHistoricalSample),
                                  LineSample(kHighlightedSample, "Highlighted Years"),
                                  EditButton(kHighlightedEdit, kHighlightedSample)}),
              HelpButtons(false), OkCancel()}),
        {}};
    return decl;
}

CDlgSeasonalityLines::CDlgSeasonalityLines()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kShowHalves, &SeasonalityLinesValues::showHalves),
                   dialogs::Bind(kShowHistory, &SeasonalityLinesValues::showHistory),
                   dialogs::Bind(kOnlyHighlighted, &SeasonalityLinesValues::onlyHighlighted)}) {}

void CDlgSeasonalityLines::OnInitDone() {
    const auto attach = [this](int32_t id, CLineSampleButton& sample, CPlotStyle& style) {
        // The style is passed by address and lies inside Values(), so those fields must stay in
        // place while the sample uses them.
        sample.SetStyle(&style);
        AttachSample(id, sample);
    };
    // The sample buttons are members because a local one would be gone when this method returns.
    attach(kSeasonalitySample, m_seasonality, Values().seasonality);
    attach(kFirstHalfSample, m_firstHalf, Values().firstHalf);
    attach(kLastHalfSample, m_lastHalf, Values().lastHalf);
    attach(kHistoricalSample, m_historical, Values().historical);
    attach(kHighlightedSample, m_highlighted, Values().highlighted);
}
