#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/scales/value_scale.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/price/study_bars.h"

// A pane whose bars study could not be made keeps the record's shape: an
// empty group stands for the bars study's record, and every study is listed.
void CBarPane::Save(CTaggedFile& file) const {
    const CStudyBars* bars = GetBarsStudy();
    file.BeginGroup();
    if (bars) {
        bars->Save(file);
    } else {
        file.BeginGroup();
        file.EndGroup();
    }
    SaveStudies(file, bars ? 1 : 0);
    file.EndGroup();
}

void CBarPane::Load(CTaggedFile& file) {
    if (file.GetVersion() == kOldLayoutVersion) {
        LoadOldRecord(file);
        return;
    }
    file.BeginGroup();
    if (CStudyBars* bars = GetBarsStudy()) {
        bars->Load(file);
        ShowPriceAxis();
    } else {
        file.BeginGroup();
        file.EndGroup();
    }
    LoadStudies(file);
    file.EndGroup();
}

// Old layouts kept no record of the bars study: the chart type was the
// pane's, and so was the value scale, which the bars study's own scale
// replaces.
void CBarPane::LoadOldRecord(CTaggedFile& file) {
    file.BeginGroup();
    LoadStudies(file);
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() == kTagChartType && item->GetType() == CTaggedItem::kInt)
            m_chart->chartType = item->GetInt();
    }
    file.EndGroup();
    CValueScale dropped;
    dropped.Load(file);
    file.EndGroup();
}
