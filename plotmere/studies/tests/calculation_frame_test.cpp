/*
 * Checks the frame that a study's Calculate runs inside: the begin step that yields an input
 * series or null, the loop from the last computed bar, and the finish step that records progress
 * and titles. Small studies are added to a fake chart, a driver loads bars or ticks them, and the
 * tests then read output counts, values and the last computed bar. Studies are configured before
 * the load, because loading is what makes them compute.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"
#include "probe_study.h"

using namespace study_kit;

namespace {

// Writes its input `shift` bars later, reading the output the test selects.
class ShiftedStudy final : public KitStudy<CStudy> {
public:
    ShiftedStudy(CStudy* input, CChartData* chart, int32_t id, int32_t shift)
        : KitStudy(input, chart, id) {
        // The shift lives in the base's parameter, so Calculate uses one number for the request to
        // BeginCalculation, the write offset and the final count.
        parameter = shift;
        m_outputs.Add("Shifted", kMainOutput);
    }
    void Calculate() override {
        const CSeries* input = BeginCalculation(1, 0, parameter);
        // Returning before any write or FinishCalculation leaves the output count and last
        // computed bar as they were, which the bad index case below relies on.
        if (!input) return;
        const int32_t count = input->GetCount();
        CSeries& out = *MutableOutput(0);
        // Starts at the last computed bar, not after it, since that bar may have changed. With 30
        // bars done and a shift of 5, a tick rewrites slot 34 from input 29.
        for (int32_t i = m_lastComputedBar; i < count; ++i)
            out.GetBuffer()[i + parameter] = input->GetValue(i);
        out.SetCount(count + parameter);
        FinishCalculation(count);
    }
    void SelectOutput(int32_t index) { m_input.outputIndex = index; }

private:
    const char* Name() const override { return "Shift"; }
};

class CalculationFrame : public StudyTest {
protected:
    CStudy& root = chart.Root();
    TickDriver driver{chart, MakeSyntheticBars(40, 5), 9};
    std::vector<std::string> log;
};

TEST_F(CalculationFrame, AStudyThatCantComputeKeepsItsOutputsAndTellsNoDependent) {
    auto& unbound = chart.Add<PassThroughStudy>(0, nullptr);
    // Needs 41 bars, one more than the load below supplies.
    auto& tooShort = chart.Add<PassThroughStudy>(0, &root, 41);
    auto& badIndex = chart.Add<ShiftedStudy>(0, &root, 0);
    badIndex.SelectOutput(10);
    // Reads outputs 1 and 2 by index: a one-output input has neither.
    auto& pass = chart.Add<PassThroughStudy>(0, &root);
    auto& fewOutputs = chart.Add<MidpointStudy>(0, &pass);
    for (CStudy* s : {static_cast<CStudy*>(&unbound), static_cast<CStudy*>(&tooShort),
                      static_cast<CStudy*>(&badIndex), static_cast<CStudy*>(&fewOutputs)}) {
        // Each probe reads one of the failing studies and logs under its id, so a calculation
        // passed on to a dependent would show in the log.
        chart.Insert(0, std::make_unique<ProbeStudy>(s, &chart.Data(), chart.NextStudyId(), &log,
                                                     std::to_string(s->studyId)));
    }
    driver.Load(40);
    // The pass-through did compute, so the midpoint study on it fails for want of outputs, not of
    // data.
    EXPECT_EQ(pass.GetOutput(0)->GetCount(), 40);
    for (const CStudy* s : {static_cast<CStudy*>(&unbound), static_cast<CStudy*>(&tooShort),
                            static_cast<CStudy*>(&badIndex), static_cast<CStudy*>(&fewOutputs)}) {
        EXPECT_EQ(s->GetOutput(0)->GetCount(), 0) << s->studyId;
        EXPECT_EQ(s->GetLastComputedBar(), 0) << s->studyId;
    }
    // Only the resets of the load reached the probes.
    for (const std::string& line : log) EXPECT_EQ(line.rfind("reset", 0), 0u) << line;
}

TEST_F(CalculationFrame, TheLastBarIsRecomputedOnEveryTickAndTheMathResumes) {
    auto& pass = chart.Add<PassThroughStudy>(0, &root);
    auto& average = chart.Add<AverageStudy>(0, &root, 5);
    driver.Load(30);
    EXPECT_EQ(pass.GetLastComputedBar(), 29);
    chart.SetLastBar(1, 2, 3, 77.5, 4);
    EXPECT_EQ(pass.GetOutput(0)->GetValue(29), 77.5);
    EXPECT_EQ(pass.GetLastComputedBar(), 29);
    driver.NextBar();
    EXPECT_EQ(pass.GetLastComputedBar(), 30);
    // The average was built over a load, a tick and a new bar; one run over the root's closes must
    // give the same values.
    ExpectMatchesMath(*average.GetOutput(0),
                      [&](CSeries& out) { CalcEMASeries(*root.GetOutput(3), out, 0, 5, 0); });
}

TEST_F(CalculationFrame, OutputsGrowByTheShiftWithNewSlotsMissing) {
    auto& shifted = chart.Add<ShiftedStudy>(0, &root, 5);
    driver.Load(30);
    const CSeries& out = *shifted.GetOutput(0);
    EXPECT_EQ(out.GetCount(), 35);
    EXPECT_GE(out.GetCapacity(), 35 + 64);
    for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(IsNoValue(out.GetValue(i))) << i;
    EXPECT_EQ(out.GetValue(34), root.GetOutput(3)->GetValue(29));
    // Progress counts input bars: 29 is the last of 30, though the output reaches slot 34.
    EXPECT_EQ(shifted.GetLastComputedBar(), 29);
}

TEST_F(CalculationFrame, FinishingRetitlesAndColoursTheStyledOutputs) {
    auto& average = chart.Add<AverageStudy>(0, &root, 5);
    average.style.m_conditional = 1;
    average.style.m_levelSet.AddDefaultSet(2);
    driver.Load(30);
    // The output's name is overwritten by the title, and the input list
    // offers it under that name.
    EXPECT_EQ(average.GetOutput(0)->GetName(), "EMA(Close)");
    CStudyInputList inputs;
    average.RegisterOutputs(inputs, false);
    EXPECT_EQ(inputs.GetNames(), std::vector<std::string>{"EMA(Close):EMA(Close)"});
    EXPECT_EQ(average.style.m_colors.size(), 30u);
}

TEST_F(CalculationFrame, ResettingEmptiesEveryOutputAndStartsOver) {
    auto& mid = chart.Add<MidpointStudy>(0, &root);
    driver.Load(30);
    // The reset alone computes nothing, so the counts are read at zero before Calculate refills
    // from bar 0.
    mid.ResetCalculation();
    EXPECT_EQ(mid.GetOutput(0)->GetCount(), 0);
    EXPECT_EQ(mid.GetOutput(1)->GetCount(), 0);
    EXPECT_EQ(mid.GetLastComputedBar(), 0);
    mid.Calculate();
    EXPECT_EQ(mid.GetOutput(1)->GetCount(), 30);
}

}  // namespace
