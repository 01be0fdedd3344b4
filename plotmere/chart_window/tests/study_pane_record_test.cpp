#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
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

// A catalogue entry, served by no maker while a test says so.
constexpr int32_t kUnmadeKind = 32811;

class StudyPaneRecordTest : public PaneTest {
protected:
    std::vector<uint8_t> Saved(const CStudyPane& from) {
        const std::string path = m_temp.PathOf("pane.bin");
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        from.Save(file);
        file.Close();
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A new pane of the chart that loads the bytes, numbers its studies and
    // resolves their inputs, as a chart loading a layout does.
    std::unique_ptr<CStudyPaneWnd> Loaded(const std::vector<uint8_t>& bytes) {
        const std::string path = m_temp.PathOf("in.bin");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        auto loaded = std::make_unique<CStudyPaneWnd>(&chart.Data());
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        loaded->Load(file);
        loaded->NumberStudies();
        CStudyInputList inputs = chart.InputsForLoading();
        loaded->OfferOutputs(inputs, nullptr, false);
        loaded->ResolveInputs(inputs);
        return loaded;
    }

    static std::vector<int32_t> Ids(const CStudyPane& p) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < p.GetStudyCount(); ++i) ids.push_back(p.GetStudy(i)->studyId);
        return ids;
    }

    // A line study reading the root's close and a band reading the line, on
    // the left scale with its own range; the pane at 15 % with the common
    // scale off.
    void FillPane() {
        LineStudy& line = AddLine("Line");
        auto band = std::make_unique<LineStudy>(&line, &chart.Data(), chart.NextStudyId(), true);
        band->scaleFlags = CStudy::kScaleLeft | CStudy::kScaleOwnRange;
        pane->AddStudy(std::move(band));
        pane->heightPercentage = 15.0;
        pane->SetCommonScale(0);
    }

    ScopedStudyMaker lineMaker{kLineKind, MakeLine};
    ScopedStudyMaker bandMaker{kBandKind, MakeBand};
    TempFolder m_temp{"study_pane_record"};
};

TEST_F(StudyPaneRecordTest, TheRecordIsTheStudyListThenThePanesSettings) {
    ASSERT_EQ(chart.Data().nextStudyId, 1);
    FillPane();
    TaggedBytes expected;
    expected.Begin().Begin().Int(131, 2);
    expected.Int(135, kLineKind).Append(StudyRecordBytes(1, 1, 1, 3, 0));
    expected.Int(135, kBandKind).Append(StudyRecordBytes(2, 6, 1, 0, 1));
    expected.End();
    expected.Begin().Double(136, 15.0).Int(225, 0).Int(356, 1).End();
    expected.End();
    const std::vector<uint8_t> bytes = Saved(*pane);
    ASSERT_EQ(bytes, expected.Get());

    std::unique_ptr<CStudyPaneWnd> loaded = Loaded(bytes);
    ASSERT_EQ(loaded->GetStudyCount(), 2);
    CStudy& line = *loaded->GetStudy(0);
    CStudy& band = *loaded->GetStudy(1);
    EXPECT_EQ(line.commandId, kLineKind);
    EXPECT_EQ(band.commandId, kBandKind);
    EXPECT_EQ(Ids(*loaded), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(line.GetInputStudy(), &chart.Root());
    EXPECT_EQ(band.GetInputStudy(), &line);
    EXPECT_EQ(&loaded->ScaleOf(band), &loaded->LeftScale());
    EXPECT_EQ(loaded->LeftScale().GetScales(), std::vector<CValueScale*>{&band.valueScale});
    EXPECT_EQ(loaded->heightPercentage, 15.0);
    EXPECT_EQ(loaded->GetCommonScale(), 0);
    EXPECT_EQ(loaded->RightScale().commonScale, 0);
    EXPECT_EQ(loaded->LeftScale().commonScale, 0);
    EXPECT_EQ(Saved(*loaded), bytes);
}

// A study of a kind this program can't make is passed over with its record:
// the studies after it load, and the next save keeps them.
TEST_F(StudyPaneRecordTest, AnUnknownKindBetweenTwoKnownLosesOnlyItself) {
    const ScopedStudyMaker unmade{kUnmadeKind, nullptr};
    ASSERT_EQ(GetStudyMaker(kUnmadeKind), nullptr);
    for (const int32_t unknown : {kUnmadeKind, 99999, -1}) {
        SCOPED_TRACE(unknown);
        pane->RemoveStudiesFrom(0);
        chart.Data().nextStudyId = 1;
        LineStudy& line = AddLine("Line");
        AddLine("Gone").commandId = unknown;
        pane->AddStudy(
            std::make_unique<LineStudy>(&line, &chart.Data(), chart.NextStudyId(), true));
        pane->heightPercentage = 30.0;

        std::unique_ptr<CStudyPaneWnd> loaded = Loaded(Saved(*pane));
        ASSERT_EQ(loaded->GetStudyCount(), 2);
        EXPECT_EQ(loaded->GetStudy(1)->commandId, kBandKind);
        EXPECT_EQ(Ids(*loaded), (std::vector<int32_t>{1, 3}));
        EXPECT_EQ(loaded->GetStudy(1)->GetInputStudy(), loaded->GetStudy(0));
        EXPECT_EQ(loaded->heightPercentage, 30.0);
    }
}

// The count comes from the file: the list ends at its group's end whatever it
// says, and a count short of the records leaves the rest unread.
TEST_F(StudyPaneRecordTest, TheStoredCountBoundsTheListButNeverReachesPastIt) {
    struct Case {
        int32_t count;
        int32_t loaded;
    };
    for (const Case c : {Case{2, 2}, Case{7, 2}, Case{1, 1}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.count);
        TaggedBytes bytes;
        bytes.Begin().Begin().Int(131, c.count);
        bytes.Int(135, kLineKind).Append(StudyRecordBytes(4, 1, 1, 3, 0));
        bytes.Int(135, kLineKind).Append(StudyRecordBytes(5, 1, 1, 3, 0));
        bytes.End().Begin().Double(136, 20.0).End().End();
        std::unique_ptr<CStudyPaneWnd> loaded = Loaded(bytes.Get());
        EXPECT_EQ(loaded->GetStudyCount(), c.loaded);
        EXPECT_EQ(loaded->heightPercentage, 20.0);
    }
    // A list that doesn't start with its count loads nothing of it.
    TaggedBytes uncounted;
    uncounted.Begin().Begin().Int(135, kLineKind).Append(StudyRecordBytes(4, 1, 1, 3, 0));
    uncounted.End().Begin().Int(356, 0).End().End();
    std::unique_ptr<CStudyPaneWnd> loaded = Loaded(uncounted.Get());
    EXPECT_EQ(loaded->GetStudyCount(), 0);
    EXPECT_EQ(loaded->showNames, 0);
}

TEST_F(StudyPaneRecordTest, SettingsOfTheWrongKindOrOutsideTheirRangeAreNotTaken) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double height : {nan, inf, -1.0, 100.5, 1e300}) {
        SCOPED_TRACE(height);
        TaggedBytes bytes;
        bytes.Begin().Begin().Int(131, 0).End();
        bytes.Begin().Double(136, height).Double(225, 0.0).Int(356, 7).Int(999, 1).End().End();
        std::unique_ptr<CStudyPaneWnd> loaded = Loaded(bytes.Get());
        EXPECT_EQ(loaded->heightPercentage, 0.0);
        EXPECT_EQ(loaded->GetCommonScale(), 1);
        EXPECT_EQ(loaded->showNames, 1);
    }
    TaggedBytes bytes;
    bytes.Begin().Begin().Int(131, 0).End();
    bytes.Begin().Int(136, 50).Double(136, 100.0).End().End();
    EXPECT_EQ(Loaded(bytes.Get())->heightPercentage, 100.0);
}

// Damaged layouts: whatever the bytes, loading, settling, drawing and saving
// again neither crash nor leak nor read out of bounds.
TEST_F(StudyPaneRecordTest, RandomDamageNeverHurtsThePane) {
    FillPane();
    AddLine("Third", CStudy::kScaleRight, pane->GetStudy(1));
    LoadBars(60);
    const std::vector<uint8_t> valid = Saved(*pane);
    std::mt19937 rng(20260312);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = valid;
        ApplyRandomEdits(bytes, rng, 8);
        std::unique_ptr<CStudyPaneWnd> loaded = Loaded(bytes);
        EXPECT_LE(loaded->GetStudyCount(), 3);
        loaded->ComputeRanges(0, 59, true, true);
        loaded->Draw(recording);
        Saved(*loaded);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace pane_test
