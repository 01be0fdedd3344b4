/*
 * Checks that a bar pane's layout record survives saving and loading, that the older form still
 * loads, and that damaged bytes of either form leave a usable pane. Saved returns the bytes a
 * record writes; Loaded sends bytes through a file into a new pane and connects its studies.
 * Expected records are put together by hand, so a change of the stored form shows up as differing
 * bytes. The loaded panes share the fixture's chart data, so a load can change the chart type and
 * price study that later steps see.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/random_edits.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/testing/scoped_study_maker.h"

namespace pane_test {
namespace {

using study_kit::ScopedStudyMaker;

// Written after a record's end, to show where loading stopped.
constexpr int32_t kTagSentinel = 777;

class BarPaneRecordTest : public BarPaneTest {
protected:
    // Takes any type with a const Save, so it gives the bytes of a whole pane as well as those of
    // the bars study alone.
    template <class Record>
    std::vector<uint8_t> Saved(const Record& record) {
        const std::string path = m_temp.PathOf("out.bin");
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        record.Save(file);
        // Closed before the file is read back, so that everything written is in it.
        file.Close();
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A new bar pane of the chart that loads the bytes from a file of the
    // version, then settles its studies as a chart loading a layout does.
    // The file stays open behind the record for the test to read on.
    std::unique_ptr<CBarPane> Loaded(const std::vector<uint8_t>& bytes, int32_t version) {
        const std::string path = m_temp.PathOf("in.bin");
        {
            // The inner scope closes the stream, so the bytes are complete before the file is
            // opened for reading.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        auto loaded = std::make_unique<CBarPane>(&chart.Data());
        file = std::make_unique<CTaggedFile>();
        EXPECT_TRUE(file->Open(path, CTaggedFile::kModeRead));
        file->SetVersion(version);
        loaded->Load(*file);
        loaded->NumberStudies();
        CStudyInputList inputs;
        // The pane's own outputs are collected after numbering and handed back to it, so that each
        // study can find its input among them.
        loaded->OfferOutputs(inputs, nullptr, false);
        loaded->ResolveInputs(inputs);
        return loaded;
    }

    // The next call of Loaded replaces it, so a test must read on before it loads again.
    std::unique_ptr<CTaggedFile> file;
    // Let loading create the test studies from the kinds stored under tag 135.
    ScopedStudyMaker lineMaker{kLineKind, MakeLine};
    ScopedStudyMaker bandMaker{kBandKind, MakeBand};
    TempFolder m_temp{"bar_pane_record"};
};

TEST_F(BarPaneRecordTest, TheRecordIsTheBarsStudyThenTheOtherStudies) {
    LineStudy& line = AddOverlay("Line");
    // This study takes the line as its input, not the bars study, so the record must keep a chain
    // of inputs.
    pane->AddStudy(std::make_unique<LineStudy>(&line, &chart.Data(), chart.NextStudyId(), true));
    // Auto scaling off and a range set by hand, so that these values can be told from a new pane's
    // after loading.
    Bars().valueScale.autoScale = 0;
    Bars().valueScale.SetRange(150.0, 90.0);
    const std::vector<uint8_t> bytes = Saved(*pane);

    // The outer group is opened by this single byte, followed by the bars study's own record
    // without a kind tag.
    std::vector<uint8_t> expected{CTaggedFile::kGroupBegin};
    const std::vector<uint8_t> bars = Saved(Bars());
    expected.insert(expected.end(), bars.begin(), bars.end());
    TaggedBytes list;
    // Tag 131 gives the number of studies that follow: 2, as the bars study isn't counted.
    list.Begin().Int(131, 2);
    list.Int(135, kLineKind).Append(StudyRecordBytes(1, 1, 0, 3, 0));
    list.Int(135, kBandKind).Append(StudyRecordBytes(2, 1, 0, 0, 1));
    // The first End closes the list, the second the outer group opened by hand above.
    list.End().End();
    expected.insert(expected.end(), list.Get().begin(), list.Get().end());
    ASSERT_EQ(bytes, expected);

    // Today's record holds no chart type, so loading it must leave the chart's own alone.
    const int32_t chartType = chart.Data().chartType;
    std::unique_ptr<CBarPane> loaded = Loaded(bytes, 1000);
    ASSERT_EQ(loaded->GetStudyCount(), 3);
    CStudyBars* loadedBars = loaded->GetBarsStudy();
    ASSERT_NE(loadedBars, nullptr);
    EXPECT_EQ(chart.Data().priceStudy, loadedBars);
    EXPECT_EQ(loadedBars->valueScale.autoScale, 0);
    EXPECT_EQ(loadedBars->valueScale.high, 150.0);
    EXPECT_EQ(loadedBars->valueScale.shown, 1);
    EXPECT_EQ(loaded->GetStudy(1)->GetInputStudy(), loadedBars);
    EXPECT_EQ(loaded->GetStudy(2)->GetInputStudy(), loaded->GetStudy(1));
    EXPECT_EQ(chart.Data().chartType, chartType);
    // Saving the loaded pane must give the same bytes, which also covers fields not checked one by
    // one above.
    EXPECT_EQ(Saved(*loaded), bytes);
}

// Old layouts: the overlays' list, the chart type in a group of its own and
// the pane's value scale, which the bars study's own replaces.
TEST_F(BarPaneRecordTest, AVersion100RecordGivesTheChartTypeAndDropsItsScale) {
    struct Case {
        const char* what;
        TaggedBytes chartGroup;
        int32_t chartType;
    };
    // Only an int under tag 134 sets the chart type. The unknown tag 999 before it is passed over,
    // and a double of 32773 leaves the 32772 that was set before the load, as does an empty group.
    Case cases[] = {
        {"candles", TaggedBytes().Begin().Int(999, 1).Int(134, 32773).End(), 32773},
        {"a double", TaggedBytes().Begin().Double(134, 32773.0).End(), 32772},
        {"none", TaggedBytes().Begin().End(), 32772},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, since the cases share one chart and the first leaves 32773
        // behind.
        chart.Data().chartType = CChartData::kBars;
        TaggedBytes bytes;
        bytes.Begin();
        bytes.Begin().Int(131, 1).Int(135, kLineKind).Append(StudyRecordBytes(3, 1, 0, 3, 0)).End();
        bytes.Append(c.chartGroup);
        // The pane's old scale, with settings unlike a new bars study's. The checks below find
        // autoScale 1, inverted 0 and a high other than 500, so its values must be read past and
        // not applied.
        bytes.Begin().Int(154, 0).Int(168, 1).Int(329, 3).Int(262, 0);
        bytes.Double(189, 500.0).Double(190, 400.0).End();
        bytes.End();
        // A group of its own after the record's outer group, so Load has no reason to reach it.
        bytes.Begin().Int(kTagSentinel, 42).End();

        std::unique_ptr<CBarPane> loaded = Loaded(bytes.Get(), CBarPane::kOldLayoutVersion);
        EXPECT_EQ(chart.Data().chartType, c.chartType);
        ASSERT_EQ(loaded->GetStudyCount(), 2);
        const CStudyBars& bars = *loaded->GetBarsStudy();
        EXPECT_EQ(loaded->GetStudy(1)->studyId, 3);
        EXPECT_EQ(loaded->GetStudy(1)->GetInputStudy(), &bars);
        EXPECT_EQ(bars.valueScale.autoScale, 1);
        EXPECT_EQ(bars.valueScale.inverted, 0);
        EXPECT_NE(bars.valueScale.high, 500.0);
        EXPECT_EQ(bars.valueScale.shown, 1);
        // Nothing past the record was read.
        file->BeginGroup();
        // This would also fail if Load had read too little, as the file would still stand inside
        // the record.
        const CTaggedItem* next = file->ReadItem();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetTag(), kTagSentinel);
        // Saved again, it is a record of today's form.
        std::unique_ptr<CBarPane> again = Loaded(Saved(*loaded), 1000);
        EXPECT_EQ(again->GetStudyCount(), 2);
    }
}

// Damaged layouts of either form: whatever the bytes, the bars study stays
// first and loading, settling, drawing and saving again neither crash nor
// leak nor read out of bounds.
TEST_F(BarPaneRecordTest, RandomDamageNeverHurtsThePane) {
    LineStudy& line = AddOverlay("Line");
    pane->AddStudy(std::make_unique<LineStudy>(&line, &chart.Data(), chart.NextStudyId(), true));
    // Bars are loaded so that the damaged panes have data to calculate and draw with.
    LoadBars(60);
    TaggedBytes old;
    old.Begin();
    old.Begin().Int(131, 1).Int(135, kLineKind).Append(StudyRecordBytes(3, 1, 0, 3, 0)).End();
    old.Begin().Int(134, 32773).End();
    old.Begin().Int(154, 0).Double(189, 500.0).Double(190, 400.0).End().End();
    const std::pair<std::vector<uint8_t>, int32_t> valid[] = {
        {Saved(*pane), 1000},
        {old.Get(), CBarPane::kOldLayoutVersion},
    };
    // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 rng(20260405);
    for (const auto& [good, version] : valid) {
        for (int round = 0; round < 250; ++round) {
            // Each round starts from the good bytes, so damage doesn't build up over the 250
            // rounds.
            std::vector<uint8_t> bytes = good;
            ApplyRandomEdits(bytes, rng, 8);
            std::unique_ptr<CBarPane> loaded = Loaded(bytes, version);
            ASSERT_NE(loaded->GetBarsStudy(), nullptr);
            EXPECT_EQ(loaded->FirstStudy(), loaded->GetBarsStudy());
            // The larger of the two records holds the bars study and two others, and a damaged
            // count must not yield more.
            EXPECT_LE(loaded->GetStudyCount(), 3);
            loaded->OnSeriesLoaded(chart.Data().subscriptionId);
            loaded->Recalculate(1);
            loaded->Draw(recording);
            // The bytes are not compared, since damage may have changed them; only the saving
            // itself is tried.
            Saved(*loaded);
            // A fatal failure inside a helper returns only from that helper, so the test has to
            // ask for it here to stop.
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace pane_test
