#include "plotmere/studies/testing/expect_interval_chain.h"

#include "plotmere/core/series/series.h"
#include "plotmere/studies/sources/script_source.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

namespace study_kit {

const CScriptSource* ExpectReadsThroughSource(const CIntervalStudy& onInterval,
                                              const CSeriesView& expected) {
    SCOPED_TRACE(TitleOf(onInterval));
    const auto& sources = onInterval.GetScriptSources();
    EXPECT_EQ(sources.size(), 2u);
    if (sources.size() != 2) return nullptr;
    const CSeries* read = onInterval.GetInputScriptSource(*sources[1]);
    EXPECT_NE(read, nullptr);
    if (!read) return nullptr;
    ExpectSameSeries(expected, *read);
    return sources[1].get();
}

}  // namespace study_kit
