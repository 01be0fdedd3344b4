// A pane whose studies have no background lays its time grid into its
// background fill, so a study that paints a background without saying so
// would cover the grid.
#include <gtest/gtest.h>

#include <memory>

#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_catalog.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/study_test.h"

namespace {

using study_kit::DrawingRig;
using study_kit::StudyTest;

class StudyBackgroundTest : public StudyTest {};

// Some kinds draw their background only when an option is turned on; with
// their defaults, the sample data still has to reach some background, or the
// check would pass on nothing drawn.
TEST_F(StudyBackgroundTest, EveryKindThatDrawsABackgroundSaysSo) {
    chart.ServeOtherIntervals();
    chart.Load(study_kit::MakeSyntheticBars(600, 7), 600);
    DrawingRig rig(chart);
    bool anyDrawn = false;
    for (const StudyCatalogEntry& entry : StudyCatalog()) {
        if (!GetStudyMaker(entry.commandId)) continue;
        SCOPED_TRACE(entry.className);
        std::unique_ptr<CStudy> study =
            CreateStudy(entry.commandId, &chart.Root(), &chart.Data(), chart.NextStudyId());
        ASSERT_NE(study, nullptr);
        study->Calculate();
        chart.Pump();
        rig.Fit(*study);
        rig.Context().ClearLog();
        study->DrawBackground(rig.Context(), rig.PaneRect(), rig.Scale(), rig.TimeScale());
        if (rig.Context().Log().empty()) continue;
        anyDrawn = true;
        EXPECT_TRUE(study->HasBackground());
    }
    EXPECT_TRUE(anyDrawn);
}

}  // namespace
