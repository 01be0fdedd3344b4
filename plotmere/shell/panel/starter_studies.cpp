/*
 * Puts a fixed set of studies on a chart, each built over the bar pane's first study. Overlays
 * join the bar pane; the rest go to the chart to get panes of their own. Without a bar pane or a
 * first study in it, nothing is added.
 */
#include "plotmere/shell/panel/starter_studies.h"

#include <cstdint>
#include <memory>

#include "plotmere/charts/window/chart/chart_wnd.h"
#include "plotmere/charts/window/panes/bar_pane.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/price/study_volume.h"

namespace {

constexpr int32_t kStarterStudies[] = {CStudyMA::kCommand, CStudyVolume::kCommand,
                                       CStudyRSI::kCommand};

}  // namespace

void AddStarterStudies(CChartWnd& chart) {
    CBarPane* bars = chart.GetBarPane();
    CStudy* prices = bars ? bars->FirstStudy() : nullptr;
    if (prices == nullptr) return;
    CChartData& data = chart.Data();
    for (const int32_t command : kStarterStudies) {
        // The id advances even when the factory returns null, so a number may be skipped but is
        // not used twice here.
        std::unique_ptr<CStudy> study = CreateStudy(command, prices, &data, data.nextStudyId++);
        if (!study) continue;
        if (!study->overlay) {
            chart.InsertStudyPane(std::move(study));
            continue;
        }
        // Ownership moves into the pane here, so only the returned pointer can be used afterwards.
        CStudy* added = bars->AddStudy(std::move(study));
        // A series already there (the cache had it) is not announced again.
        if (added && data.GetSeries()) {
            added->ResetCalculation();
            added->OnSeriesLoaded(data.subscriptionId);
            added->Calculate();
            bars->Recalculate(0);
        }
    }
}
