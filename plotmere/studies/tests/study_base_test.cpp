#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/sources/script_source.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

// Fields of the given names; the first is the default.
class FieldSource final : public CScriptSource {
public:
    FieldSource(std::initializer_list<const char*> names) {
        // The count is still 0 only while the first name is added, so {"Default", "Close"} marks
        // "Default" as the default field and gives "Close" no flag.
        for (const char* name : names) AddField(name, GetFieldCount() == 0 ? kDefaultField : 0);
    }
    void Recalculate() override {}
};

// Calculates only when the chart's own series loads, as the confidence study does.
class LoadCountingStudy final : public KitStudy<CStudy> {
public:
    using KitStudy::KitStudy;
    // Counts calls in place of calculating, so a test can tell how often the study was told to
    // run.
    void Calculate() override { ++calculations; }
    void OnSeriesLoaded(int32_t id) override { CalculateOnMainSeriesLoaded(id); }
    int32_t calculations = 0;

private:
    const char* Name() const override { return "Loads"; }
};

using StudyBase = StudyTest;

TEST_F(StudyBase, BaseBodiesDoNothingAndDeclineScriptSources) {
    auto& study = chart.Add<PassThroughStudy>(0, &chart.Root());
    DrawingRig rig(chart);
    // A context apart from the rig's own, so an empty log can only mean that the base body drew
    // nothing.
    platform::ui::RecordingContext dc;
    EXPECT_EQ(study.DrawBackground(dc, rig.PaneRect(), rig.Scale(), rig.TimeScale()), 0);
    EXPECT_TRUE(dc.Log().empty());
    EXPECT_FALSE(study.OnScaleLabelClicked(1));
    FieldSource source{"Close"};
    EXPECT_EQ(study.CreateScriptSource(source), nullptr);
}

TEST_F(StudyBase, OutputsAreFoundByMainFlagAndByPriceFieldFlags) {
    CStudyBars& root = chart.Root();
    EXPECT_EQ(root.MainOutputIndex(), 3);
    EXPECT_EQ(root.FindOutputByFlags(CStudy::kHighField), root.GetOutput(1));
    EXPECT_EQ(root.FindOutputByFlags(CStudy::kLowField), root.GetOutput(2));
    // One matching flag is enough, and the first output in order wins: output 1 has only the high
    // flag, yet it is found before output 2.
    EXPECT_EQ(root.FindOutputByFlags(CStudy::kHighField | CStudy::kLowField), root.GetOutput(1));
    EXPECT_EQ(root.FindOutputByFlags(0x1000), nullptr);
    auto& mid = chart.Add<MidpointStudy>(0, &root);
    EXPECT_EQ(mid.MainOutputIndex(), 0);
    EXPECT_EQ(mid.FindOutputByFlags(CStudy::kHighField), nullptr);
}

TEST_F(StudyBase, TheInputsScriptFieldIsFoundByTheInputOutputsName) {
    auto& study = chart.Add<PassThroughStudy>(0, &chart.Root());
    // The name must match in case as well: "close" is not "Close", so the lookup falls back to the
    // default field. A study with no input, as below, has no name to look for and gets the default
    // too.
    const FieldSource fallbackOnly{"Default", "close"};
    EXPECT_EQ(study.GetInputScriptSource(fallbackOnly), fallbackOnly.FindField("Default"));
    const FieldSource withClose{"Default", "Close"};
    EXPECT_EQ(study.GetInputScriptSource(withClose), withClose.FindField("Close"));
    PassThroughStudy unbound(nullptr, &chart.Data(), -1);
    EXPECT_EQ(unbound.GetInputScriptSource(withClose), withClose.FindField("Default"));
}

TEST_F(StudyBase, CalculatingOnLoadListensToTheChartsOwnSeriesOnly) {
    auto& study = chart.Add<LoadCountingStudy>(0, &chart.Root());
    study.OnSeriesLoaded(chart.Data().subscriptionId + 1);
    EXPECT_EQ(study.calculations, 0);
    TickDriver driver(chart, MakeSyntheticBars(10, 1), 1);
    driver.Load(10);
    // Once told by its input, once by the load itself.
    EXPECT_EQ(study.calculations, 2);
}

// Accepts a null tool, and takes the flag on the tool's first line as standing for the whole tool.
bool Selected(const CLineTool* tool) {
    return tool && (tool->GetLine(0).flags & CToolLine::kSelected);
}

// A tool is placed as the panes place it, committed into the chart symbol's
// group, selected, lifted out to be moved and put back, saved with the study
// and found again for its symbol after loading. (The tools' own drawing and
// hit testing come with their geometry; here only what the study keeps.)
TEST_F(StudyBase, DrawingToolsLiveInTheChartSymbolsGroup) {
    auto& study = chart.Add<PassThroughStudy>(0, &chart.Root());
    TickDriver driver(chart, MakeSyntheticBars(40, 2), 1);
    driver.Load(40);
    DrawingRig rig(chart);
    const CDataSeries& series = *chart.Series();
    CStudyTools& tools = study.GetLineTools();
    // With no tool placed, the calls must cope: the hit test answers -1, selecting reports 0, and
    // committing nothing creates no group.
    EXPECT_EQ(study.HitTestLineTools(rig.Scale(), rig.TimeScale(), 10, 10), -1);
    EXPECT_EQ(study.SelectLineTool(0), 0);
    study.CommitToolBeingDrawn();
    EXPECT_EQ(tools.GetList().GetGroupCount(), 0);

    tools.SetBeingDrawn(CreateLineTool(kToolTrendLine, series.GetDate(20), 100.0, 20));
    ASSERT_EQ(tools.GetBeingDrawn()->SetAnchor(rig.TimeScale(), series.GetDate(30), 101.0, 30, 0),
              1);
    // The pointer is kept because the same object moves between the being-drawn slot and the
    // group; the checks below compare identity, not a copy.
    CLineTool* tool = tools.GetBeingDrawn();
    study.CommitToolBeingDrawn();
    EXPECT_EQ(tools.GetBeingDrawn(), nullptr);
    const CLineToolGroup* group = tools.GetList().GetCurrentGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSymbol(), chart.Data().symbol);
    ASSERT_EQ(group->GetTool(0), tool);
    EXPECT_FALSE(Selected(tool));

    EXPECT_EQ(study.SelectLineTool(0), 0);
    EXPECT_EQ(tools.GetSelected(), tool);
    EXPECT_TRUE(Selected(tool));
    // Selecting a tool that is already selected returns 1 and lifts it out of the group into the
    // being-drawn slot, which leaves the group with 0 tools until the next commit.
    EXPECT_EQ(study.SelectLineTool(0), 1);
    EXPECT_EQ(tools.GetBeingDrawn(), tool);
    EXPECT_EQ(group->GetToolCount(), 0);
    study.DrawLineTools(rig.Context(), rig.PaneRect(), rig.Scale(), rig.TimeScale());
    study.CommitToolBeingDrawn();
    EXPECT_EQ(group->GetTool(0), tool);
    // The result tells whether something was selected. The tool came back from the move
    // unselected, so this is false, and it turns true only after the selection is set by hand.
    EXPECT_FALSE(study.DeselectLineTool());
    study.SetLineToolSelected(0, true);
    EXPECT_TRUE(study.DeselectLineTool());
    EXPECT_FALSE(Selected(tool));

    PassThroughStudy loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, study, loaded);
    // The loaded study was never added to the chart, so it is told of the load by hand before its
    // group for the symbol is read.
    loaded.OnSeriesLoaded(chart.Data().subscriptionId);
    ASSERT_NE(loaded.GetLineTools().GetList().GetCurrentGroup(), nullptr);
    EXPECT_EQ(loaded.GetLineTools().GetList().GetCurrentGroup()->GetToolCount(), 1);

    // Another symbol has no tools; this one's come back with it.
    study.SelectLineTool(0);
    // Changing the symbol also drops the selection, which would otherwise point to a tool of a
    // group no longer shown. The group itself is kept, and the same object is current again on
    // return.
    tools.SelectSymbol("OTHER", &rig.TimeScale());
    EXPECT_EQ(tools.GetList().GetCurrentGroup(), nullptr);
    EXPECT_EQ(tools.GetSelected(), nullptr);
    tools.SelectSymbol(chart.Data().symbol, &rig.TimeScale());
    EXPECT_EQ(tools.GetList().GetCurrentGroup(), group);
    study.RemoveLineTools(false);
    EXPECT_EQ(group->GetToolCount(), 0);
}

}  // namespace
