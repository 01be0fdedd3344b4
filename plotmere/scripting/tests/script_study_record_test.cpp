// The script study's record: its items in their order, a protected text
// stored complemented after its marker and loaded back, a title cut to a
// short string, and damaged records that load without harm.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/scripting/script_prelude.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/fake_chart.h"

using namespace study_kit;

namespace {

// The fixture compares saved bytes with bytes built by hand, so a changed order or type of an item
// fails here even while saving and loading still agree with each other.
class ScriptStudyRecord : public TaggedRecordTest {
protected:
    CScriptStudy& Study() { return chart.Add<CScriptStudy>(0, &chart.Root()); }
    // The study stands outside the chart's tree and belongs to the caller. It points at the
    // chart's data, so it must be gone before the fixture is.
    std::unique_ptr<CScriptStudy> ForLoading() {
        return std::make_unique<CScriptStudy>(nullptr, &chart.Data(), -1);
    }
    // The item group of a record as the bytes must be.
    static TaggedBytes Items(int32_t id, const std::string& title, const std::string& stored,
                             int32_t placement) {
        // Two groups are opened and one is closed, so the bytes are the start of a record and not
        // a whole one. What follows the item group is not compared here.
        TaggedBytes bytes;
        bytes.Begin().Begin().Int(198, id).Int(177, 1).Int(178, 1).Int(224, 1);
        bytes.String(212, title).LongString(322, stored).Int(197, placement).End();
        return bytes;
    }
    static bool StartsWith(const std::vector<uint8_t>& bytes, const TaggedBytes& prefix) {
        const std::vector<uint8_t>& head = prefix.Get();
        // The size is checked first, since std::equal reads as many bytes from the record as the
        // prefix has and would run past the end of a shorter one.
        return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
    }

    // The router is declared before the chart that is built on it, so it is made first and
    // destroyed last.
    TestSeriesRouter router;
    FakeChart chart{router};
};

TEST_F(ScriptStudyRecord, ItsItemsInOrderAndARoundTrip) {
    CScriptStudy& study = Study();
    study.SetTitle("Crossings");
    study.SetText("Sub Calculate()\n    x = 1\nEnd Sub\n");
    study.SetChartPlacement(1);
    EXPECT_TRUE(StartsWith(Saved(study), Items(study.studyId, "Crossings",
                                               "Sub Calculate()\n    x = 1\nEnd Sub\n", 1)));
    std::unique_ptr<CScriptStudy> loaded = ForLoading();
    ExpectSaveLoadRoundTrip(chart, study, *loaded);
    std::string title;
    loaded->GetTitle(title);
    EXPECT_EQ(title, "Crossings");
    // The title also names the main output, so loading has to carry it there as well.
    EXPECT_EQ(loaded->GetOutput(0)->GetName(), "Crossings");
    EXPECT_EQ(loaded->GetText(), study.GetText());
    EXPECT_EQ(loaded->GetChartPlacement(), 1);
    EXPECT_EQ(loaded->overlay, 1);
}

TEST_F(ScriptStudyRecord, AProtectedTextIsStoredComplementedAfterItsMarker) {
    // Every byte value, 0xFF among them, which is stored as NUL.
    std::string body = "Sub Calculate()\n";
    // The counter is an int because an unsigned char would wrap before 256 and never end the loop.
    // It starts at 1, which keeps NUL out of the text itself.
    for (int c = 1; c < 256; ++c) body += static_cast<char>(c);
    const std::string text = std::string(kProtectedMarker) + body;
    std::string stored = std::string(kProtectedMarker);
    // The complement is taken on an int and cut back to its low byte: 'S' is 0x53 and is stored as
    // 0xAC. Complementing again gives 0x53 back.
    for (const char c : body) stored += static_cast<char>(~static_cast<unsigned char>(c));

    CScriptStudy& study = Study();
    study.SetText(text);
    EXPECT_TRUE(StartsWith(Saved(study), Items(study.studyId, "Script", stored, -1)));
    std::unique_ptr<CScriptStudy> loaded = ForLoading();
    Load(Saved(study), *loaded);
    EXPECT_EQ(loaded->GetText(), text);

    // Only the exact marker at the very start protects a text.
    for (const std::string& plain :
         {std::string("' protected\nSub X()"), std::string(" ' PROTECTED\nSub X()"),
          std::string(kProtectedMarker)}) {
        // The three texts have the marker in lower case, the marker after a space, and the marker
        // with nothing behind it to complement. The same study held a protected text before, which
        // must leave no trace.
        study.SetText(plain);
        EXPECT_TRUE(StartsWith(Saved(study), Items(study.studyId, "Script", plain, -1)));
    }
}

TEST_F(ScriptStudyRecord, ATitleIsSavedAsAShortStringOfAtMost127Characters) {
    CScriptStudy& study = Study();
    // Of the 200 characters 127 are kept, and the next item must follow at once, so a longer title
    // would fail the comparison too.
    study.SetTitle(std::string(200, 'T'));
    const std::string text(kDefaultScriptText);
    EXPECT_TRUE(StartsWith(Saved(study), Items(study.studyId, std::string(127, 'T'), text, -1)));
}

TEST_F(ScriptStudyRecord, UnknownAndMistypedItemsAreSkipped) {
    TaggedBytes bytes;
    // Title and text come first with the wrong type, around an unknown item 500. Each must be
    // stepped over by its own size, or the good items after it would be misread.
    bytes.Begin().Begin().Int(198, 9).Double(212, 1.5).String(500, "x").Int(322, 7);
    bytes.String(212, "Mine").Int(177, 0).LongString(322, "Sub Calculate()\nEnd Sub\n");
    bytes.Double(197, 1).End().Begin().End().Begin().End().End();
    std::unique_ptr<CScriptStudy> loaded = ForLoading();
    Load(bytes.Get(), *loaded);
    EXPECT_EQ(loaded->studyId, 9);
    EXPECT_EQ(loaded->lastValueLabel, 0);
    std::string title;
    loaded->GetTitle(title);
    EXPECT_EQ(title, "Mine");
    EXPECT_EQ(loaded->GetText(), "Sub Calculate()\nEnd Sub\n");
    // The placement came as a double, so it is skipped and the study keeps its default.
    EXPECT_EQ(loaded->GetChartPlacement(), -1);
}

TEST_F(ScriptStudyRecord, DamagedRecordsLoadWithoutHarm) {
    CScriptStudy& study = Study();
    study.SetText(std::string(kProtectedMarker) + "Sub Calculate()\nEnd Sub\n");
    const std::vector<uint8_t> valid = Saved(study);
    // The fixed seed makes the same damage on every run, so a failure can be repeated.
    std::mt19937 random(20260817);
    // Zero is answered for an empty range, because an earlier edit may have emptied the record and
    // a remainder by zero is undefined.
    const auto below = [&](size_t n) { return n == 0 ? 0 : random() % n; };
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> bytes = valid;
        for (int edits = 1 + static_cast<int>(below(5)); edits > 0; --edits) {
            const size_t at = below(bytes.size());
            switch (below(4)) {
                case 0:
                    if (!bytes.empty()) bytes[at] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at),
                                 static_cast<uint8_t>(random()));
                    break;
                case 2:
                    if (!bytes.empty()) bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at));
                    break;
                default:
                    // The position lies below the size, so a record that is not empty loses at
                    // least one byte, and at 0 it loses them all.
                    bytes.resize(at);
                    break;
            }
        }
        std::unique_ptr<CScriptStudy> loaded = ForLoading();
        Load(bytes, *loaded);
        // Whatever a damaged record left in the study must also be fit to save.
        Saved(*loaded);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
