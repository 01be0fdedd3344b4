#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/test_studies.h"

namespace study_kit {

// The study's title (GetTitle).
inline std::string TitleOf(const CStudy& study) {
    std::string title;
    study.GetTitle(title);
    return title;
}

// The study's main output (MainOutputIndex).
inline const CSeries& MainOutputOf(const CStudy& study) {
    return *study.GetOutput(study.MainOutputIndex());
}

// The usual start of a studies test: the test router installed for the
// test's life and a chart with its price study on it.
class StudyTest : public ::testing::Test {
protected:
    // An output of the chart's price study (CStudyBars::kOpen .. kVolume).
    const CSeries& Price(int32_t output) const { return *chart.Root().GetOutput(output); }

    TestSeriesRouter router;
    FakeChart chart{router};
};

// A StudyTest with reproducible bars for its studies, loaded by each test as
// it needs them: MakeSyntheticBars(Count, Seed).
template <int32_t Count, uint32_t Seed>
class StudyTestWithBars : public StudyTest {
protected:
    const SyntheticBars bars = MakeSyntheticBars(Count, Seed);
};

}  // namespace study_kit
