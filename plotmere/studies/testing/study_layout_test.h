#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace study_kit {

// The start of a test that loads studies from hand-built layouts, damaged or
// of older forms: a fresh folder for the files, the test router installed
// for the test's life and a chart for the studies to load against.
class StudyLayoutTest : public TaggedFileTest {
protected:
    // Loads `record`, the bytes of a whole study record, into the study.
    void LoadRecord(CStudy& study, const std::vector<uint8_t>& record) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(record), CTaggedFile::kModeRead));
        study.Load(file);
    }

    // Loads a record that is only an item group holding `items` (tagged
    // values as TaggedBytes writes them): every item left out, the common
    // ones included, keeps the study's default.
    void LoadItems(CStudy& study, const std::vector<uint8_t>& items) {
        TaggedBytes bytes;
        bytes.Begin().Begin();
        for (uint8_t b : items) bytes.Raw({b});
        bytes.End().End();
        LoadRecord(study, bytes.Get());
    }

    TestSeriesRouter router;
    FakeChart chart{router};
};

}  // namespace study_kit
