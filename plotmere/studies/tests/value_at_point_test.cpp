/*
 * Checks how a pixel height and a bar index become a value. A study with hand-filled outputs is
 * placed on a scale with round numbers, so each expected result can be worked out by hand. A value
 * close enough in pixels wins, the main output before the others; otherwise the height is read off
 * the scale. The outputs must be filled before the lookup, as nothing here calculates them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

// Outputs of three bars with the snapping flags; bar 1 of "Main" is missing.
class PointStudy final : public KitStudy<CStudy> {
public:
    PointStudy(CStudy* input, CChartData* chart, int32_t id) : KitStudy(input, chart, id) {
        Fill("Plain", 0, 103.0);
        Fill("Main", kMainOutput, 105.0);
        Fill("Hidden", kHiddenOutput, 104.0);
        Fill("Loose", kNotSnapped, 104.5);
        m_outputs.GetAt(1)->GetBuffer()[1] = kNoValue;
    }
    void Calculate() override {}

private:
    const char* Name() const override { return "Point"; }
    void Fill(const char* name, int32_t flags, double value) {
        CSeries& s = *m_outputs.GetAt(m_outputs.Add(name, flags));
        s.Reserve(3, 0);
        for (int32_t i = 0; i < 3; ++i) s.GetBuffer()[i] = value;
        s.SetCount(3);
    }
};

class ValueAtPoint : public StudyTest {
protected:
    void SetUp() override {
        chart.Data().lineHeight = 0;
        scale.plotHeight = 100;
        // 10 pixels a point: y = 2 + (110 - value) * 10.
        study.valueScale.SetRange(110, 100);
    }

    CPriceScaleWnd scale{&chart.Data()};
    PointStudy study{nullptr, &chart.Data(), 1};
};

// On this scale the main value 105 lies at y 52 and the plain 103 at 72. At y 59 the distance is
// 7, so 105 is taken; at 60 it is 8, and the scale gives 110 - 58 / 10 = 104.2. At 61 the hidden
// and loose values are within reach but ignored.
TEST_F(ValueAtPoint, SnapsWithinSevenPixelsToTheMainOutputThenToOthersElseTakesTheScale) {
    struct Case {
        const char* what;
        int32_t y;
        int32_t bar;
        double value;
    };
    const Case cases[] = {
        {"on the main value", 52, 2, 105.0},
        {"7 pixels below it", 59, 2, 105.0},
        {"7 pixels above it", 45, 2, 105.0},
        {"8 pixels away", 60, 2, 104.2},
        {"near the plain output", 65, 2, 103.0},
        {"near hidden and loose outputs only", 61, 2, 104.1},
        {"main missing at the bar", 72, 1, 103.0},
        {"bar -1", 53, -1, 104.9},
        {"bar at the count", 53, 3, 104.9},
        {"bar past the end", 52, 40, 105.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(study.ValueAtPoint(scale, c.y, c.bar), c.value) << c.what;
    }
}

TEST_F(ValueAtPoint, AStudyWithEmptyOutputsAlwaysTakesTheScale) {
    PassThroughStudy empty(nullptr, &chart.Data(), 2);
    empty.valueScale.SetRange(110, 100);
    // Its one output is still empty.
    EXPECT_DOUBLE_EQ(empty.ValueAtPoint(scale, 52, 0), 105.0);
}

}  // namespace
