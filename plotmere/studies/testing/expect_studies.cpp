#include "plotmere/studies/testing/expect_studies.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/studies/base/two_input_study.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/tick_driver.h"

namespace study_kit {

namespace {

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

std::string Describe(const CStudy& study) {
    std::string title;
    study.GetTitle(title);
    return "study " + std::to_string(study.studyId) + " " + title;
}

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectSameInput(const StudyInput& expected, const StudyInput& actual) {
    EXPECT_EQ(actual.study, expected.study);
    EXPECT_EQ(actual.outputIndex, expected.outputIndex);
    EXPECT_EQ(actual.studyId, expected.studyId);
}

}  // namespace

void ExpectSameSeries(const CSeriesView& expected, const CSeriesView& actual) {
    ASSERT_EQ(actual.GetCount(), expected.GetCount());
    for (int32_t i = 0; i < expected.GetCount(); ++i) {
        if (SameBits(expected.GetValue(i), actual.GetValue(i))) continue;
        ADD_FAILURE() << "bar " << i << ": expected " << expected.GetValue(i) << ", got "
                      << actual.GetValue(i);
        return;
    }
}

void ExpectEachPeriodOnItsBars(const CSeriesView& onBars, const SyntheticBars& bars,
                               const CSeriesView& onPeriods, const SyntheticBars& periods) {
    int32_t period = 0;
    for (int32_t bar = 0; bar < bars.Size(); ++bar) {
        while (period + 1 < periods.Size() && periods.dates[period + 1] <= bars.dates[bar])
            ++period;
        if (SameBits(onBars.GetValue(bar), onPeriods.GetValue(period))) continue;
        ADD_FAILURE() << "bar " << bar << " of period " << period << ": expected "
                      << onPeriods.GetValue(period) << ", got " << onBars.GetValue(bar);
        return;
    }
}

void ExpectSameOutputs(const FakeChart& expected, const FakeChart& actual) {
    const std::vector<CStudy*> want = expected.Studies();
    const std::vector<CStudy*> got = actual.Studies();
    ASSERT_EQ(got.size(), want.size());
    for (size_t s = 0; s < want.size(); ++s) {
        SCOPED_TRACE(Describe(*want[s]));
        const CSeriesArray& wantOutputs = want[s]->GetOutputs();
        const CSeriesArray& gotOutputs = got[s]->GetOutputs();
        ASSERT_EQ(gotOutputs.GetSize(), wantOutputs.GetSize());
        for (int32_t i = 0; i < wantOutputs.GetSize(); ++i) {
            SCOPED_TRACE("output " + std::to_string(i) + " " + wantOutputs.GetAt(i)->GetName());
            EXPECT_EQ(gotOutputs.GetAt(i)->GetName(), wantOutputs.GetAt(i)->GetName());
            ExpectSameSeries(*wantOutputs.GetAt(i), *gotOutputs.GetAt(i));
        }
    }
}

void ExpectIncrementalEqualsFull(TestSeriesRouter& router, const SyntheticBars& bars,
                                 const LayoutBuilder& build, const TickPlan& plan) {
    FakeChart ticking(router, bars.interval);
    build(ticking);
    TickDriver driver(ticking, bars, plan.seed);
    driver.Load(plan.initialBars);
    const auto compare = [&] {
        const CDataSeries* series = ticking.Series();
        ASSERT_NE(series, nullptr);
        SCOPED_TRACE("after " + std::to_string(driver.Loaded()) + " bars");
        FakeChart full(router, bars.interval);
        build(full);
        full.Load(BarsOf(*series), series->GetBarCount());
        // What the load posted in turn (a study's own request that the cache
        // answers at once) arrives before anyone looks, as in a window.
        full.Pump();
        ExpectSameOutputs(full, ticking);
    };
    int32_t added = 0;
    while (driver.NextBar()) {
        for (int32_t k = 0; k < plan.reticks; ++k) driver.Retick();
        driver.RestoreLast();
        if (plan.checkEvery > 0 && ++added % plan.checkEvery == 0) compare();
    }
    compare();
    // Two runs that both compute nothing agree without proving anything.
    for (const CStudy* study : ticking.Studies()) {
        const CSeriesArray& outputs = study->GetOutputs();
        bool computed = outputs.GetSize() == 0;
        for (int32_t i = 0; i < outputs.GetSize(); ++i)
            computed |= outputs.GetAt(i)->GetCount() > 0;
        EXPECT_TRUE(computed) << Describe(*study) << " computed nothing";
    }
}

void ExpectSaveLoadRoundTrip(FakeChart& chart, const CStudy& saved, CStudy& loaded) {
    TempFolder folder("study_record");
    const auto write = [](const CStudy& study, const std::string& path) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        study.Save(file);
        file.Close();
    };
    const std::string first = folder.PathOf("saved.bin");
    const std::string again = folder.PathOf("again.bin");
    write(saved, first);
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(first, CTaggedFile::kModeRead));
        loaded.Load(file);
        EXPECT_FALSE(file.HasError());
    }
    write(loaded, again);
    EXPECT_EQ(Bytes(again), Bytes(first));

    loaded.ResolveInput(chart.InputsForLoading());
    ExpectSameInput(saved.GetInput(), loaded.GetInput());
    const auto* savedTwo = dynamic_cast<const CTwoInputStudy*>(&saved);
    const auto* loadedTwo = dynamic_cast<const CTwoInputStudy*>(&loaded);
    ASSERT_EQ(loadedTwo != nullptr, savedTwo != nullptr);
    if (savedTwo) ExpectSameInput(savedTwo->GetSecondInput(), loadedTwo->GetSecondInput());
}

std::vector<uint8_t> SavedBytes(const std::function<void(CTaggedFile&)>& save) {
    TempFolder folder("saved_bytes");
    const std::string path = folder.PathOf("saved.bin");
    {
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        save(file);
    }
    const std::vector<char> bytes = Bytes(path);
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> InputRefBytes(const CStudy& study) {
    return TaggedBytes()
        .Begin()
        .Int(CStudy::kTagInputOutput, study.GetInput().outputIndex)
        .Int(CStudy::kTagStudyId, study.GetInput().studyId)
        .End()
        .Get();
}

void ExpectRecordLayout(const CStudy& study, const std::vector<uint8_t>& ownItems,
                        const std::vector<std::vector<uint8_t>>& groups) {
    TaggedBytes expected;
    expected.Begin().Begin();
    expected.Int(CStudy::kTagStudyId, study.studyId)
        .Int(CStudy::kTagLastValueLabel, study.lastValueLabel)
        .Int(CStudy::kTagReport, study.report)
        .Int(CStudy::kTagScaleFlags, study.scaleFlags);
    for (uint8_t b : ownItems) expected.Raw({b});
    expected.End();
    for (const std::vector<uint8_t>& group : groups) {
        for (uint8_t b : group) expected.Raw({b});
    }
    expected.End();
    EXPECT_EQ(SavedBytes([&](CTaggedFile& file) { study.Save(file); }), expected.Get());
}

void ExpectMatchesMath(const CSeries& output, const std::function<void(CSeries&)>& math) {
    CSeries fresh(output.GetName());
    fresh.Reserve(output.GetCount(), 64);
    fresh.ClearTail();
    math(fresh);
    ExpectSameSeries(fresh, output);
}

}  // namespace study_kit
