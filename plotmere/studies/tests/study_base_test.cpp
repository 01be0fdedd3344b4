#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/studies/base/script_source.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

class FieldSource final : public CScriptSource {
public:
    const CSeries* FindField(std::string_view name) const override {
        const auto it = fields.find(std::string(name));
        return it == fields.end() ? nullptr : it->second;
    }
    const CSeries* GetDefaultField() const override { return defaultField; }

    std::map<std::string, const CSeries*> fields;
    const CSeries* defaultField = nullptr;
};

// Calculates only when the chart's own series loads, as the confidence study does.
class LoadCountingStudy final : public KitStudy<CStudy> {
public:
    using KitStudy::KitStudy;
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
    platform::ui::RecordingContext dc;
    EXPECT_EQ(study.DrawBackground(dc, rig.PaneRect(), rig.Scale(), rig.TimeScale()), 0);
    EXPECT_TRUE(dc.Log().empty());
    EXPECT_FALSE(study.OnScaleLabelClicked(1));
    FieldSource source;
    EXPECT_EQ(study.CreateScriptSource(source), nullptr);
}

TEST_F(StudyBase, OutputsAreFoundByMainFlagAndByPriceFieldFlags) {
    TestPriceStudy& root = chart.Root();
    EXPECT_EQ(root.MainOutputIndex(), 3);
    EXPECT_EQ(root.FindOutputByFlags(CStudy::kHighField), root.GetOutput(1));
    EXPECT_EQ(root.FindOutputByFlags(CStudy::kLowField), root.GetOutput(2));
    EXPECT_EQ(root.FindOutputByFlags(CStudy::kHighField | CStudy::kLowField), root.GetOutput(1));
    EXPECT_EQ(root.FindOutputByFlags(0x1000), nullptr);
    auto& mid = chart.Add<MidpointStudy>(0, &root);
    EXPECT_EQ(mid.MainOutputIndex(), 0);
    EXPECT_EQ(mid.FindOutputByFlags(CStudy::kHighField), nullptr);
}

TEST_F(StudyBase, TheInputsScriptFieldIsFoundByTheInputOutputsName) {
    auto& study = chart.Add<PassThroughStudy>(0, &chart.Root());
    CSeries close("Close"), fallback("Default");
    FieldSource source;
    source.defaultField = &fallback;
    EXPECT_EQ(study.GetInputScriptSource(source), &fallback);
    source.fields["Close"] = &close;
    EXPECT_EQ(study.GetInputScriptSource(source), &close);
    PassThroughStudy unbound(nullptr, &chart.Data(), -1);
    EXPECT_EQ(unbound.GetInputScriptSource(source), &fallback);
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

// Until the charts' tool list exists a study holds no tools; its layouts
// keep the tools' group in place, empty, and a reader skips whatever group
// stands there.
TEST_F(StudyBase, DrawingToolsHoldNothingYetAndKeepTheirPlaceInLayouts) {
    auto& study = chart.Add<PassThroughStudy>(0, &chart.Root());
    DrawingRig rig(chart);
    EXPECT_EQ(study.HitTestLineTools(rig.Scale(), rig.TimeScale(), 10, 10), -1);
    EXPECT_EQ(study.SelectLineTool(0), 0);
    EXPECT_FALSE(study.DeselectLineTool());
    study.CommitToolBeingDrawn();
    study.RemoveLineTools(true);

    TempFolder folder("study_tools");
    const std::string path = folder.PathOf("tools.bin");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        study.GetLineTools().Save(file);
        file.WriteInt(131, 7);
        file.Close();
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, (TaggedBytes().Begin().End().Int(131, 7).Get()));

    // A group with tools in it, then the next item, read in place.
    TaggedBytes full;
    full.Begin().Begin().Int(131, 1).End().Begin().Begin().String(102, "IBM").End().End().End();
    full.Int(131, 7);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(full.Get().data()),
                  static_cast<std::streamsize>(full.Get().size()));
    }
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    study.GetLineTools().Load(file);
    const CTaggedItem* next = file.ReadItem();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetTag(), 131);
    EXPECT_EQ(next->GetInt(), 7);
}

}  // namespace
