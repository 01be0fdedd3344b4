#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"
#include "plotmere/studies/testing/test_studies.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

// Draws over its input without outputs of its own, as the auto
// support/resistance lines do.
class OutputlessStudy final : public KitStudy<CStudy> {
public:
    using KitStudy::KitStudy;
    void Calculate() override {}

private:
    const char* Name() const override { return "None"; }
};

class StudyInputs : public TaggedRecordTest {
protected:
    std::vector<std::string> Texts(const CStudyInputList& inputs) { return inputs.GetNames(); }

    // A kit study's record naming its input by id, as a layout stores it.
    static TaggedBytes RecordWithInput(int32_t id, int32_t inputId, int32_t outputIndex) {
        TaggedBytes bytes;
        return bytes.Begin()
            .Begin()
            .Int(198, id)
            .End()
            .Begin()
            .End()
            .Begin()
            .Int(137, outputIndex)
            .Int(198, inputId)
            .End()
            .End();
    }
    PassThroughStudy& Loaded(const TaggedBytes& record) {
        auto study = std::make_unique<PassThroughStudy>(nullptr, &chart.Data(), -1);
        Load(record.Get(), *study);
        return static_cast<PassThroughStudy&>(chart.Insert(0, std::move(study)));
    }

    TestSeriesRouter router;
    FakeChart chart{router};
};

TEST_F(StudyInputs, ANewStudyReadsItsInputsMainOutputOrCloseWithoutOne) {
    CStudy& root = chart.Root();
    auto& mid = chart.Add<MidpointStudy>(0, &root);
    EXPECT_EQ(mid.GetInput().outputIndex, 3);
    EXPECT_EQ(mid.GetInput().studyId, 0);
    EXPECT_EQ(root.GetDependents(), (CStudyArray{&mid}));
    auto& span = chart.Add<PassThroughStudy>(0, &mid);
    EXPECT_EQ(span.GetInput().outputIndex, 0);
    EXPECT_EQ(span.GetInput().studyId, mid.studyId);
    EXPECT_NE(span.studyId, mid.studyId);

    PassThroughStudy forLoading(nullptr, &chart.Data(), -1);
    EXPECT_EQ(forLoading.GetInputStudy(), nullptr);
    EXPECT_EQ(forLoading.GetInput().outputIndex, 3);
    EXPECT_EQ(forLoading.GetInput().studyId, 0);
    EXPECT_EQ(forLoading.studyId, -1);
    EXPECT_EQ(forLoading.scaleFlags, 1);
    EXPECT_EQ(forLoading.valueScale.high, 1.0);
    EXPECT_EQ(forLoading.CStudy::GetColor(), chart.Data().colors[6]);
}

TEST_F(StudyInputs, OutputsAreRegisteredByTitleLeavingOutHiddenOnes) {
    CStudy& root = chart.Root();
    auto& mid = chart.Add<MidpointStudy>(0, &root);
    CStudyInputList inputs;
    mid.RegisterOutputs(inputs, false);
    EXPECT_EQ(Texts(inputs), (std::vector<std::string>{"Mid(Close):Mid", "Mid(Close):Span"}));

    // Hidden: what a study keeps for itself is never an input.
    const_cast<CSeries*>(mid.GetOutput(1))->SetFlags(CStudy::kHiddenOutput);
    CStudyInputList again;
    mid.RegisterOutputs(again, false);
    EXPECT_EQ(Texts(again), (std::vector<std::string>{"Mid(Close):Mid"}));

    auto& none = chart.Add<OutputlessStudy>(0, &root);
    CStudyInputList nothing;
    none.RegisterOutputs(nothing, false);
    EXPECT_EQ(nothing.GetSize(), 0);
}

TEST_F(StudyInputs, APaneLeavesOutTheEditedStudyAndEverythingThatDependsOnIt) {
    CStudy& root = chart.Root();
    const int32_t pane = chart.AddPane();
    auto& a = chart.Add<PassThroughStudy>(pane, &root);
    auto& b = chart.Add<PassThroughStudy>(pane, &a);
    auto& c = chart.Add<PassThroughStudy>(pane, &b);
    auto& other = chart.Add<PassThroughStudy>(pane, &root);

    const CStudyInputList inputs = chart.InputsForDialog(a);
    EXPECT_EQ(inputs.IndexOf(&a, 0), -1);
    EXPECT_EQ(inputs.IndexOf(&b, 0), -1);
    EXPECT_EQ(inputs.IndexOf(&c, 0), -1);
    EXPECT_NE(inputs.IndexOf(&other, 0), -1);
    // The dialog's list has no "Volume" (the price study's output that is not
    // snapped to); a layout is resolved against every output.
    EXPECT_EQ(inputs.IndexOf(&root, 4), -1);
    EXPECT_EQ(inputs.IndexOf(&root, 3), 3);
    EXPECT_EQ(chart.InputsForLoading().IndexOf(&root, 4), 4);
    EXPECT_EQ(inputs.GetNames().front(), "Price:Open");

    // An overlay study is offered its own pane's outputs only.
    auto& overlay = chart.Add<PassThroughStudy>(0, &root);
    overlay.overlay = 1;
    const CStudyInputList own = chart.InputsForDialog(overlay);
    EXPECT_EQ(own.IndexOf(&a, 0), -1);
    EXPECT_NE(own.IndexOf(&root, 0), -1);
}

TEST_F(StudyInputs, ListLookupsByStudyAndById) {
    CStudy& root = chart.Root();
    auto& a = chart.Add<PassThroughStudy>(0, &root);
    const CStudyInputList inputs = chart.InputsForLoading();
    const int32_t last = inputs.GetSize() - 1;
    EXPECT_EQ(inputs.IndexOf(&a, 0), last);
    EXPECT_EQ(inputs.IndexOf(&a, 1), -1);
    EXPECT_EQ(inputs.FindById(a.studyId, 0), inputs.GetAt(last));
    EXPECT_EQ(inputs.FindById(0, 9)->outputIndex, 9);
    EXPECT_EQ(inputs.FindById(0, 10), nullptr);
    EXPECT_EQ(inputs.FindById(77, 0), nullptr);
    EXPECT_EQ(inputs.GetAt(-1), nullptr);
    EXPECT_EQ(inputs.GetAt(inputs.GetSize()), nullptr);
}

TEST_F(StudyInputs, BindingRefusesBadEntriesItselfAndItsDependents) {
    CStudy& root = chart.Root();
    auto& a = chart.Add<PassThroughStudy>(0, &root);
    auto& b = chart.Add<PassThroughStudy>(0, &a);
    // A list built without the pane's rule still can't make a cycle.
    const CStudyInputList all = chart.InputsForLoading();
    for (const int32_t entry : {-1, all.GetSize(), all.IndexOf(&a, 0), all.IndexOf(&b, 0)}) {
        EXPECT_FALSE(a.SetInputFromList(all, entry)) << entry;
        EXPECT_EQ(a.GetInputStudy(), &root);
        EXPECT_EQ(a.GetInput().outputIndex, 3);
    }
    // Another output of the same study keeps the dependent entry.
    ASSERT_TRUE(a.SetInputFromList(all, all.IndexOf(&root, 1)));
    EXPECT_EQ(a.GetInput().outputIndex, 1);
    EXPECT_EQ(root.GetDependents(), (CStudyArray{&a}));
}

TEST_F(StudyInputs, LoadedStudiesFindTheirInputsByIdAfterTheWholeLayout) {
    // The dependent is stored before its input, as layouts may store them.
    PassThroughStudy& dependent = Loaded(RecordWithInput(5, 4, 0));
    PassThroughStudy& input = Loaded(RecordWithInput(4, 0, 3));
    PassThroughStudy& unbound = Loaded(RecordWithInput(6, -1, 0));
    PassThroughStudy& missing = Loaded(RecordWithInput(7, 40, 0));
    chart.ResolveInputs();
    EXPECT_EQ(dependent.GetInputStudy(), &input);
    EXPECT_EQ(input.GetInputStudy(), &chart.Root());
    EXPECT_EQ(chart.Root().GetDependents(), (CStudyArray{&input}));
    EXPECT_EQ(unbound.GetInputStudy(), nullptr);
    EXPECT_EQ(missing.GetInputStudy(), nullptr);
    EXPECT_EQ(missing.GetInput().studyId, 40);
    TickDriver driver(chart, MakeSyntheticBars(30, 1), 1);
    driver.Load(30);
    EXPECT_EQ(dependent.GetOutput(0)->GetCount(), 30);
}

// Saved ids that name a cycle (each study the other's input, a study its own)
// would recurse forever through DependsOn and the notifications: the binding
// that would close the cycle is refused.
TEST_F(StudyInputs, ACraftedCyclicLayoutIsRefused) {
    PassThroughStudy& first = Loaded(RecordWithInput(1, 2, 0));
    PassThroughStudy& second = Loaded(RecordWithInput(2, 1, 0));
    PassThroughStudy& self = Loaded(RecordWithInput(3, 3, 0));
    chart.ResolveInputs();
    EXPECT_EQ(first.GetInputStudy(), &second);
    EXPECT_EQ(second.GetInputStudy(), nullptr);
    EXPECT_EQ(second.GetInput().studyId, 1);
    EXPECT_EQ(self.GetInputStudy(), nullptr);
    EXPECT_FALSE(second.DependsOn(&first));
    EXPECT_TRUE(second.GetDependents() == CStudyArray{&first});
    EXPECT_TRUE(self.GetDependents().empty());

    // Re-binding the chain's top to its own end is refused as well.
    const CStudyInputList inputs = chart.InputsForLoading();
    EXPECT_FALSE(second.SetInputFromList(inputs, inputs.IndexOf(&first, 0)));
    TickDriver driver(chart, MakeSyntheticBars(30, 1), 1);
    driver.Load(30);
    EXPECT_EQ(first.GetOutput(0)->GetCount(), 0);
}

}  // namespace
