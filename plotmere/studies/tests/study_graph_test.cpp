/*
 * Tests the graph that studies form through their inputs and dependents, on a fake chart fed with
 * generated bars. Adding a study links it to its input; a load or tick then starts at the price
 * study and travels down the lists of dependents. Probe studies write what happens to them into a
 * shared log, so the order of calls can be compared as text. The later tests delete or rebind
 * inputs and check that both ends of a link agree and that calculation stops or resumes
 * accordingly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"
#include "probe_study.h"

using namespace study_kit;

namespace {

class StudyGraph : public StudyTest {
protected:
    bool HasDependent(const CStudy& input, const CStudy* study) const {
        const CStudyArray& d = input.GetDependents();
        return std::find(d.begin(), d.end(), study) != d.end();
    }

    SyntheticBars bars = MakeSyntheticBars(60, 7);
    std::vector<std::string> log;
};

// The tree root -> A -> B, A -> C, and a study on both B and C.
void BuildTree(FakeChart& chart) {
    // Must build the same tree each time it is called, in the same order, since the order of
    // adding decides the order of notification.
    CStudy& root = chart.Root();
    const int32_t pane = chart.AddPane();
    auto& a = chart.Add<AverageStudy>(pane, &root, 5);
    auto& b = chart.Add<AverageStudy>(pane, &a, 3);
    auto& c = chart.Add<PassThroughStudy>(pane, &a, 4);
    // Closes a diamond: a change in A reaches this study by way of B and again by way of C.
    chart.Add<DifferenceStudy>(pane, &b, &c);
    chart.Add<MidpointStudy>(0, &root);
}

TEST_F(StudyGraph, ATreeTickedBarByBarEqualsAFullRunBitForBit) {
    const SyntheticBars many = MakeSyntheticBars(160, 11);
    ExpectIncrementalEqualsFull(router, many, BuildTree, {.initialBars = 25, .checkEvery = 15});
    // Starts from a single bar, so nearly everything is built up by ticks, with repeated ticks on
    // the bars along the way.
    ExpectIncrementalEqualsFull(router, MakeSyntheticBars(90, 12, 5), BuildTree,
                                {.initialBars = 1, .reticks = 3, .seed = 3});
}

TEST_F(StudyGraph, NotificationAndResetRunDepthFirstInTheOrderAdded) {
    CStudy& root = chart.Root();
    auto& a = chart.Insert(0, std::make_unique<ProbeStudy>(&root, &chart.Data(), 1, &log, "A"));
    chart.Insert(0, std::make_unique<ProbeStudy>(&a, &chart.Data(), 2, &log, "B"));
    chart.Insert(0, std::make_unique<ProbeStudy>(&root, &chart.Data(), 3, &log, "C"));
    // The result counts direct dependents: A and C give 2, although B is reached as well, through
    // A. B comes before C in the log because A's branch is finished first.
    EXPECT_EQ(root.NotifyDependents(), 2);
    EXPECT_EQ(root.ResetDependents(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"calc A", "calc B", "calc C", "reset A", "reset B",
                                             "reset C"}));
}

// On a load the first input notifies the study while the second has no values
// yet, so it waits; on a tick it runs after each input, the second run seeing
// both inputs' new last bar.
TEST_F(StudyGraph, ATwoInputStudyCalculatesAfterEachInputOnceBothHaveValues) {
    CStudy& root = chart.Root();
    auto& a = chart.Add<PassThroughStudy>(0, &root);
    auto& b = chart.Add<PassThroughStudy>(0, &root);
    auto& d = chart.Add<DifferenceStudy>(0, &a, &b);
    // The probe hangs below the two-input study, so each calculation that study passes on appears
    // in the log as "calc E".
    auto& e = chart.Insert(0, std::make_unique<ProbeStudy>(&d, &chart.Data(), 9, &log, "E"));
    TickDriver driver(chart, bars, 1);
    driver.Load(10);
    // Reached through both inputs, the study is reset twice.
    EXPECT_EQ(log, (std::vector<std::string>{"reset E", "reset E", "calc E"}));
    log.clear();
    driver.Retick();
    EXPECT_EQ(log, (std::vector<std::string>{"calc E", "calc E"}));
    // The search follows second inputs too: E reads D, and D reads B as its second input.
    EXPECT_TRUE(e.DependsOn(&b));
    EXPECT_TRUE(e.DependsOn(&root));
    EXPECT_FALSE(a.DependsOn(&e));
}

TEST_F(StudyGraph, DependentsAreKeptOnceAndRemovedByFirstOccurrence) {
    CStudy& root = chart.Root();
    auto& a = chart.Add<PassThroughStudy>(0, &root);
    auto& b = chart.Add<PassThroughStudy>(0, &root);
    // Both studies joined the list when they were made, so adding them again must change nothing.
    root.AddDependent(&a);
    root.AddDependent(&b);
    EXPECT_EQ(root.GetDependents(), (CStudyArray{&a, &b}));
    EXPECT_EQ(root.RemoveDependent(&a), 1);
    // Removing a study that is no longer listed leaves the list alone and returns the same value
    // as before.
    EXPECT_EQ(root.RemoveDependent(&a), 1);
    EXPECT_EQ(root.GetDependents(), (CStudyArray{&b}));
}

TEST_F(StudyGraph, RemovingAStudyResetsItsDependentsUntilTheyGetANewInput) {
    TickDriver driver(chart, bars, 1);
    auto& a = chart.Add<AverageStudy>(0, &chart.Root(), 5);
    auto& b = chart.Add<AverageStudy>(0, &a, 3);
    auto& c = chart.Add<PassThroughStudy>(0, &b);
    driver.Load(30);
    ASSERT_EQ(b.GetOutput(0)->GetCount(), 30);
    ASSERT_TRUE(c.DependsOn(&a));

    // Removal takes out just A; B and C stay on the chart, with B unbound.
    chart.Remove(&a);
    EXPECT_EQ(b.GetInputStudy(), nullptr);
    // Study 0 with output 0 also names the price study's first output, so these numbers alone
    // don't tell that B is unbound; the null pointer does.
    EXPECT_EQ(b.GetInput().outputIndex, 0);
    EXPECT_EQ(b.GetInput().studyId, 0);
    EXPECT_EQ(b.GetOutput(0)->GetCount(), 0);
    EXPECT_EQ(b.GetLastComputedBar(), 0);
    EXPECT_FALSE(c.DependsOn(&a));
    // New data must not revive an unbound study: its output stays empty through a new bar and a
    // repeated tick.
    driver.NextBar();
    driver.Retick();
    EXPECT_EQ(b.GetOutput(0)->GetCount(), 0);

    const CStudyInputList inputs = chart.InputsForDialog(b);
    ASSERT_TRUE(b.SetInputFromList(inputs, inputs.IndexOf(&chart.Root(), 3)));
    driver.NextBar();
    // The bars are 30 loaded, one added while B was unbound and one added now. A count of 32 shows
    // that B recovered the whole history and not just the bars since it was bound again.
    EXPECT_EQ(b.GetOutput(0)->GetCount(), 32);
}

// Each input of a two-input study is unbound when either side goes: the
// second input never keeps a pointer to a deleted study, and the study drops
// a deleted second input. Run under the address sanitizer.
TEST_F(StudyGraph, DeletingEitherSideOfASecondInputLeavesNoDanglingReference) {
    for (const bool deleteInput : {true, false}) {
        SCOPED_TRACE(deleteInput ? "second input deleted" : "two-input study deleted");
        // Each case deletes part of its graph, so each gets a chart of its own.
        FakeChart fresh(router);
        TickDriver driver(fresh, bars, 2);
        auto& a = fresh.Add<AverageStudy>(0, &fresh.Root(), 5);
        auto& b = fresh.Add<PassThroughStudy>(0, &fresh.Root());
        auto& d = fresh.Add<DifferenceStudy>(0, &a, &b);
        driver.Load(20);
        ASSERT_EQ(d.GetOutput(0)->GetCount(), 20);
        if (deleteInput) {
            fresh.Remove(&b);
            EXPECT_EQ(d.GetSecondInputStudy(), nullptr);
            // The first input is still bound, but a difference needs both, so the output is
            // emptied and stays empty through the ticks below.
            EXPECT_EQ(d.GetOutput(0)->GetCount(), 0);
            EXPECT_EQ(d.GetInputStudy(), &a);
        } else {
            fresh.Remove(&d);
            EXPECT_TRUE(a.GetDependents().empty());
            EXPECT_TRUE(b.GetDependents().empty());
        }
        // These ticks walk the lists of dependents, so a pointer left to the deleted study would
        // be followed here.
        for (int32_t i = 0; i < 3; ++i) {
            driver.NextBar();
            driver.Retick();
        }
        // In the other case the study itself has been deleted, and its reference must not be used.
        if (deleteInput) {
            EXPECT_EQ(d.GetOutput(0)->GetCount(), 0);
        }
    }
}

TEST_F(StudyGraph, RebindingLeavesTheOldInputUnlessTheOtherInputStillReadsIt) {
    CStudy& root = chart.Root();
    auto& a = chart.Add<PassThroughStudy>(0, &root);
    auto& b = chart.Add<PassThroughStudy>(0, &root);
    auto& d = chart.Add<DifferenceStudy>(0, &a, &b);
    // Made once and used for all three rebindings. The pair of inputs goes from (A, B) to (A, A),
    // then (B, A), then (B, price study).
    const CStudyInputList inputs = chart.InputsForDialog(d);

    ASSERT_TRUE(d.SetSecondInputFromList(inputs, inputs.IndexOf(&a, 0)));
    EXPECT_FALSE(HasDependent(b, &d));
    // Both inputs now read A, yet the study is listed there once, so A notifies it once.
    EXPECT_EQ(a.GetDependents(), (CStudyArray{&d}));
    EXPECT_EQ(d.GetSecondInput().studyId, a.studyId);

    ASSERT_TRUE(d.SetInputFromList(inputs, inputs.IndexOf(&b, 0)));
    // The first input has moved to B, but the second still reads A, so that link must survive.
    EXPECT_TRUE(HasDependent(a, &d));
    EXPECT_TRUE(HasDependent(b, &d));

    ASSERT_TRUE(d.SetSecondInputFromList(inputs, inputs.IndexOf(&root, 1)));
    // With the second input moved away, nothing reads A any more and the link goes.
    EXPECT_FALSE(HasDependent(a, &d));
    EXPECT_EQ(d.GetSecondInput().outputIndex, 1);
    EXPECT_EQ(d.GetSecondInput().studyId, 0);
}

}  // namespace
