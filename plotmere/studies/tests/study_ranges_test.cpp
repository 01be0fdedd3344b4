/*
 * Checks the functions that set a study's value range and the labels of its last values. Each case
 * puts a stale range and label in place, sets the last computed bar and runs one rule, so the
 * expected numbers show whether the rule replaced the old state or left it alone. The rules read
 * outputs with fixed values, where M marks a bar without one. A second test runs several rules
 * with the labels switched off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

constexpr double M = kNoValue;
constexpr double kLargest = std::numeric_limits<double>::max();

// Outputs with given values and a last computed bar set by the test.
class ValuesStudy final : public KitStudy<CStudy> {
public:
    ValuesStudy(CChartData* chart, const std::vector<std::vector<double>>& outputs)
        : KitStudy(nullptr, chart, 1) {
        for (const auto& values : outputs) {
            CSeries& s = *m_outputs.GetAt(m_outputs.Add("V", 0));
            // The buffer has to be reserved before it is written; the count is set once the values
            // are in.
            s.Reserve(static_cast<int32_t>(values.size()), 0);
            for (size_t i = 0; i < values.size(); ++i) s.GetBuffer()[i] = values[i];
            s.SetCount(static_cast<int32_t>(values.size()));
        }
    }
    // Empty, so the values given to the constructor stay as they are.
    void Calculate() override {}
    void SetLastComputed(int32_t bar) { m_lastComputedBar = bar; }
    RangedOutput Ranged(int32_t i, platform::ui::COLORREF color) const {
        return {GetOutput(i), color};
    }

private:
    const char* Name() const override { return "Values"; }
};

struct Label {
    double value;
    platform::ui::COLORREF text;
    platform::ui::COLORREF background;
    bool operator==(const Label&) const = default;
};

class StudyRanges : public StudyTest {
protected:
    // Label 0 is the scale's crosshair label; the study's follow it.
    std::vector<Label> Labels() const {
        std::vector<Label> labels;
        for (int32_t i = 1; i < study.valueScale.labelsInUse; ++i) {
            const CScaleLabel& l = study.valueScale.Label(i);
            EXPECT_EQ(l.formatCode, 2);
            labels.push_back({l.value, l.text, l.background});
        }
        return labels;
    }
    // An earlier pass's range and label, to see what a rule leaves alone.
    void Stale() {
        study.rangeMax = -1;
        study.rangeMin = -2;
        study.valueScale.ResetLabels();
        // Labels() reads this back as {-5, 0, 0}; its format code is 2 because Labels() expects
        // that of every label it returns.
        study.valueScale.AddLabel(-5, 2, 0, 0);
    }

    // Output 0 has six bars with gaps at 0 and 3; output 1 ends after three, so rules meet outputs
    // of unequal length. Outputs 2 and 3 serve as upper and lower band.
    ValuesStudy study{&chart.Data(),
                      {{M, 3, 9, M, 5, 7}, {1, 1, 1}, {10, 11, 12, 13}, {0, -1, M, -3}}};
    static constexpr platform::ui::COLORREF kLight = 0xFFFFFF;  // black text
    static constexpr platform::ui::COLORREF kDark = 0x000080;   // white text
};

TEST_F(StudyRanges, EachRuleRangesItsBarsAndLabelsTheLastValues) {
    const RangedOutput first = study.Ranged(0, kLight);
    const RangedOutput second = study.Ranged(1, kDark);
    const RangedOutput both[] = {first, second};
    const Label stale{-5, 0, 0};
    struct Case {
        const char* rule;
        int32_t lastComputed;
        // Called in the loop below, after the stale state and the last computed bar are set, not
        // while the table is built.
        std::function<void()> run;
        double max, min;
        std::vector<Label> labels;
    };
    // Over bars 0 to 4 of both outputs, form A labels only the 5, as output 1 has no bar 4; the
    // computed rule also labels output 1, at its own last bar. Without a visible computed bar,
    // form B and the computed rule leave range and label stale. If the last bar holds M, as bar 3
    // does for form B, the stale label goes and none replaces it.
    const std::vector<Case> cases = {
        {"A over all bars",
         5,
         [&] {
             RangeFormA(study, {&first, 1}, 0, 10);
         },
         9,
         3,
         {{7, 0, kLight}}},
        {"A labels at the last visible bar",
         5,
         [&] { RangeFormA(study, both, 0, 4); },
         9,
         1,
         {{5, 0, kLight}}},
        {"A before any calculation",
         0,
         [&] {
             // With the last computed bar at 0 the range is still taken from the values, but the
             // labels aren't touched.
             RangeFormA(study, {&first, 1}, 0, 10);
         },
         9,
         3,
         {stale}},
        {"B clips to the count",
         5,
         [&] { RangeFormB(study, first, 1, 10); },
         9,
         3,
         {{7, 0, kLight}}},
        {"B with no value at its last bar", 5, [&] { RangeFormB(study, first, 0, 3); }, 9, 3, {}},
        {"B with no visible bar", 5, [&] { RangeFormB(study, first, -9, -1); }, -1, -2, {stale}},
        {"B after the last computed bar",
         3,
         [&] { RangeFormB(study, first, 4, 8); },
         -1,
         -2,
         {stale}},
        {"computed rule",
         5,
         [&] { RangeOfOutputs(study, both, 0, 4); },
         9,
         1,
         {{5, 0, kLight}, {1, 0xFFFFFF, kDark}}},
        {"computed rule, nothing visible",
         5,
         [&] { RangeOfOutputs(study, both, 0, -1); },
         -1,
         -2,
         {stale}},
        {"bands clip to the middle and skip it",
         5,
         [&] {
             const RangedOutput labelled[] = {study.Ranged(2, kLight), study.Ranged(3, kDark),
                                              second};
             // The middle's three bars limit the range to bars 0 to 2, so 13 and -3 at bar 3 don't
             // count and the result is 12 and -1. Output 3 holds M at bar 2 and gets no label.
             RangeOfBands(study, *study.GetOutput(2), *study.GetOutput(3), *study.GetOutput(1),
                          labelled, 0, 10);
         },
         12,
         -1,
         {{12, 0, kLight}, {1, 0xFFFFFF, kDark}}},
        {"fixed", 5, [&] { SetFixedRange(study, 100, 0); }, 100, 0, {stale}},
        {"from zero", 5, [&] { RangeFromZero(study, first, 1, 2); }, 9, 0, {{9, 0, kLight}}},
        {"nothing present",
         5,
         [&] {
             // Bar 3 of output 0 is M, so no value enters the range and it comes out inverted,
             // with the maximum below the minimum.
             RangeFormA(study, {&first, 1}, 3, 3);
         },
         -kLargest,
         kLargest,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Has to come before the rule in each pass, or a case that expects stale values would see
        // those of the case before it.
        Stale();
        study.SetLastComputed(c.lastComputed);
        c.run();
        EXPECT_EQ(study.rangeMax, c.max);
        EXPECT_EQ(study.rangeMin, c.min);
        EXPECT_EQ(Labels(), c.labels);
    }
}

TEST_F(StudyRanges, WithTheLabelFlagOffNoRuleTouchesTheLabels) {
    study.lastValueLabel = 0;
    study.SetLastComputed(5);
    Stale();
    const RangedOutput first = study.Ranged(0, kLight);
    RangeFormA(study, {&first, 1}, 0, 10);
    RangeFormB(study, first, 0, 10);
    RangeOfOutputs(study, {&first, 1}, 0, 10);
    RangeFromZero(study, first, 0, 10);
    // The old label must be the only one left: with the flag off, these rules neither add their
    // own nor clear what is there.
    const std::vector<Label> stale{{-5, 0, 0}};
    EXPECT_EQ(Labels(), stale);
}

}  // namespace
