/*
 * Tests the list that keeps drawing tools grouped by symbol, and its storage in a tagged file. The
 * fixture's helpers all work on the same file in a temporary folder, so a test can save a list,
 * alter or replace the bytes, and load the result into a fresh list. Loading alone makes no group
 * current; SelectSymbol does that and also finds the bar of each anchor again from its time on the
 * shown series. The later tests feed the reader odd or damaged input and check which tools
 * survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "plotmere/charts/tests/line_tool_test_support.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/tools/line_tool_list.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

using namespace line_tool_testing;

// Every helper goes through Path(), so a save or WriteBytes replaces what the next LoadList reads.
class LineToolList : public ::testing::Test {
protected:
    std::string Path() const { return m_folder.PathOf("tools.bin"); }

    void SaveList(const CLineToolList& list) {
        CTaggedFile file;
        // A failed ASSERT in a helper leaves only the helper, not the test that called it; the
        // test then goes on to its own checks.
        ASSERT_TRUE(file.Open(Path(), CTaggedFile::kModeWrite));
        list.Save(file);
        file.Close();
    }
    bool LoadList(CLineToolList& list) {
        CTaggedFile file;
        // ASSERT macros return without a value, so a function that returns bool has to use EXPECT
        // here.
        EXPECT_TRUE(file.Open(Path(), CTaggedFile::kModeRead));
        return list.Load(file);
    }
    std::vector<uint8_t> FileBytes() const {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) const {
        // Truncating matters when the new bytes are shorter than the old file: without it a
        // cut-down file would keep its former tail.
        std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // A tool placed at two bars of the shown series and committed.
    CLineTool& Commit(CLineToolGroup& group, int32_t kind, int32_t bar1, double price1,
                      int32_t bar2, double price2) {
        auto tool = CreateLineTool(kind, s.timeScale.BarTime(bar1), price1, bar1);
        s.MoveAnchor(*tool, bar2, price2);
        // SetAnchor returns 0 while the tool still needs a point. Only then is a third one placed,
        // five bars later at the first price: an extension from bar 30 at 100 to bar 40 at 150
        // gets its third point at bar 45 and price 100.
        if (s.SetAnchor(*tool, bar2, price2) == 0) s.SetAnchor(*tool, bar2 + 5, price1);
        tool->SetSelected(false);
        group.AddTool(std::move(tool));
        // The local pointer is empty after the move, so the tool is fetched back from the end of
        // the group. The group owns it, and the reference lasts only as long as the tool stays
        // there.
        return *group.GetTool(group.GetToolCount() - 1);
    }

    ToolScales s;

private:
    TempFolder m_folder{"line_tool_list"};
};

TEST_F(LineToolList, KeepsAGroupPerSymbolAndShowsTheSelectedOne) {
    CLineToolList list;
    EXPECT_EQ(list.GetCurrentGroup(), nullptr);
    CLineToolGroup& ibm = list.AddGroup("IBM");
    EXPECT_EQ(list.GetCurrentGroup(), &ibm);
    Commit(ibm, kToolTrendLine, 10, 100, 20, 120);
    CLineToolGroup& msft = list.AddGroup("MSFT");
    Commit(msft, kToolRay, 30, 110, 40, 130);
    Commit(msft, kToolSpeedResistance, 50, 110, 60, 140);

    list.SelectSymbol("IBM", s.timeScale);
    // The reference was taken before the second AddGroup, so this also requires that adding a
    // group doesn't move the existing ones.
    EXPECT_EQ(list.GetCurrentGroup(), &ibm);
    list.SelectSymbol("ibm", s.timeScale);  // symbols keep their case
    EXPECT_EQ(list.GetCurrentGroup(), nullptr);
    list.SelectSymbol("MSFT", s.timeScale);
    EXPECT_EQ(list.GetCurrentGroup(), &msft);

    msft.RemoveTool(5);  // past the end: nothing
    EXPECT_EQ(msft.GetToolCount(), 2);
    // Detaching hands ownership to the caller and closes the gap, so the second tool moves to
    // index 0.
    auto moved = msft.DetachTool(0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetKind(), kToolRay);
    EXPECT_EQ(msft.GetTool(0)->GetKind(), kToolSpeedResistance);
    // Put back at its place; an index past either end stops there.
    msft.InsertTool(0, std::move(moved));
    EXPECT_EQ(msft.GetTool(0)->GetKind(), kToolRay);
    // The inner DetachTool runs before the insertion, so the group holds one tool at that moment.
    // Index 9 is cut to 1 and the ray lands after the speed tool; below, -3 is raised to 0 and
    // brings it back to the front.
    msft.InsertTool(9, msft.DetachTool(0));
    EXPECT_EQ(msft.GetTool(1)->GetKind(), kToolRay);
    msft.InsertTool(-3, msft.DetachTool(1));
    EXPECT_EQ(msft.GetTool(0)->GetKind(), kToolRay);
    // Inserting a null pointer is ignored, so GetTool returns null only for an index outside the
    // group.
    msft.InsertTool(0, nullptr);
    EXPECT_EQ(msft.GetToolCount(), 2);
    msft.RemoveTool(0);
    EXPECT_EQ(msft.GetTool(0)->GetKind(), kToolSpeedResistance);
    msft.RemoveTool(0);
    EXPECT_EQ(msft.GetToolCount(), 0);
    EXPECT_EQ(msft.GetTool(0), nullptr);
    EXPECT_EQ(msft.DetachTool(-1), nullptr);

    list.Clear();
    EXPECT_EQ(list.GetGroupCount(), 0);
    EXPECT_EQ(list.GetCurrentGroup(), nullptr);
}

TEST_F(LineToolList, RoundTripShowsEachSymbolsToolsAfterSelectSymbol) {
    CLineToolList list;
    CLineToolGroup& ibm = list.AddGroup("IBM");
    Commit(ibm, kToolTrendLine, 10, 100, 20, 120);
    Commit(ibm, kToolExtension, 30, 100, 40, 150);
    CLineToolGroup& msft = list.AddGroup("MSFT");
    CLineTool& retracement = Commit(msft, kToolRetracement, 50, 100, 60, 150);
    // Values that differ from the defaults show that style and level were read from the file, not
    // filled in again by the factory.
    retracement.GetLine(0).style.m_markerType = 3;
    retracement.SetSelected(true);  // selected when saved
    retracement.GetLine(7).level->priceLabel = 0;
    SaveList(list);

    CLineToolList loaded;
    ASSERT_TRUE(LoadList(loaded));
    ASSERT_EQ(loaded.GetGroupCount(), 2);
    EXPECT_EQ(loaded.GetCurrentGroup(), nullptr);
    loaded.SelectSymbol("MSFT", s.timeScale);
    CLineToolGroup* shown = loaded.GetCurrentGroup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSymbol(), "MSFT");
    ASSERT_EQ(shown->GetToolCount(), 1);
    const CLineTool& back = *shown->GetTool(0);
    EXPECT_EQ(back.GetKind(), kToolRetracement);
    EXPECT_EQ(back.GetEditState(), retracement.GetEditState());
    ASSERT_EQ(back.GetLineCount(), retracement.GetLineCount());
    for (int32_t i = 0; i < back.GetLineCount(); ++i) {
        const CToolLine& a = retracement.GetLine(i);
        const CToolLine& b = back.GetLine(i);
        EXPECT_EQ(b.kind, a.kind) << i;
        EXPECT_EQ(b.style, a.style) << i;
        EXPECT_EQ(b.anchor1, a.anchor1) << i;  // bars found again
        EXPECT_EQ(b.anchor2, a.anchor2) << i;
        // The tool was selected when saved, so the selection bit is masked out of the expected
        // flags; every other flag must come back unchanged.
        EXPECT_EQ(b.flags, a.flags & ~CToolLine::kSelected) << i;
        EXPECT_EQ(b.level != nullptr, a.level != nullptr) << i;
        if (a.level) {
            EXPECT_EQ(*b.level, *a.level) << i;
        }
    }

    loaded.SelectSymbol("IBM", s.timeScale);
    ASSERT_EQ(loaded.GetCurrentGroup()->GetToolCount(), 2);
    const CLineTool& extension = *loaded.GetCurrentGroup()->GetTool(1);
    EXPECT_EQ(extension.GetKind(), kToolExtension);
    EXPECT_EQ(extension.GetLine(1).anchor2, (CToolAnchor{MinuteTime(45), 100, 45}));
    EXPECT_NEAR(extension.GetLine(8).anchor1.price, 180.9, 1e-9);
}

TEST_F(LineToolList, ToolsOffTheShownSeriesAreHiddenThenBack) {
    CLineToolList list;
    CLineToolGroup& ibm = list.AddGroup("IBM");
    Commit(ibm, kToolTrendLine, 10, 100, 20, 120);
    // This reference is kept through both series changes, so SelectSymbol has to update the lines
    // in place.
    const CToolLine& line = ibm.GetTool(0)->GetLine(0);
    EXPECT_TRUE(line.IsShown());

    // A series starting at minute 15: anchor 1 lies before its first bar.
    s.Show(MinuteSeries("IBM", 15, 100));
    // Show changes only the scale; the tools learn of it through SelectSymbol. The anchors' times
    // stay fixed and the bars follow: minute 10 has no bar in this series and gives -1, while
    // minute 20 is bar 20 - 15 = 5.
    list.SelectSymbol("IBM", s.timeScale);
    EXPECT_EQ(line.anchor1.bar, -1);
    EXPECT_EQ(line.anchor2.bar, 5);
    EXPECT_TRUE(line.flags & CToolLine::kOffSeries);
    EXPECT_FALSE(line.IsShown());
    EXPECT_EQ(ibm.GetToolCount(), 1);  // kept

    s.Show(MinuteSeries("IBM", 5, 100));
    // Minute 10 is now bar 5 and minute 20 is bar 15, so both ends are found and the off-series
    // flag no longer hides the line.
    list.SelectSymbol("IBM", s.timeScale);
    EXPECT_EQ(line.anchor1.bar, 5);
    EXPECT_EQ(line.anchor2.bar, 15);
    EXPECT_TRUE(line.IsShown());
}

TEST_F(LineToolList, SavingClearsSelectionAndKeepsTheEditState) {
    CLineToolList list;
    CLineToolGroup& group = list.AddGroup("IBM");
    // An extension between its releases: selected, edit state 2.
    auto tool = CreateLineTool(kToolExtension, MinuteTime(10), 100, 10);
    // The return value of 0 confirms that the extension still waits for its third point. Saving in
    // this state must not finish or drop the tool.
    ASSERT_EQ(s.SetAnchor(*tool, 20, 150), 0);
    group.AddTool(std::move(tool));
    SaveList(list);

    CLineToolList loaded;
    ASSERT_TRUE(LoadList(loaded));
    loaded.SelectSymbol("IBM", s.timeScale);
    const CLineTool& back = *loaded.GetCurrentGroup()->GetTool(0);
    EXPECT_EQ(back.GetEditState(), CLineTool::kEditThirdPoint);
    for (int32_t i = 0; i < back.GetLineCount(); ++i) {
        EXPECT_FALSE(back.GetLine(i).flags & CToolLine::kSelected) << i;
    }
    EXPECT_TRUE(back.GetLine(1).flags & CToolLine::kVisible);
}

TEST_F(LineToolList, UnknownAndKindlessToolsAreSkippedWithTheirGroups) {
    CLineToolList list;
    CLineToolGroup& group = list.AddGroup("IBM");
    Commit(group, kToolTrendLine, 10, 100, 20, 120);
    const CLineTool& good = *group.GetTool(0);
    // The two groups of a tool record, after its kind item.
    const auto toolGroups = [&](CTaggedFile& file) {
        file.BeginGroup();
        file.WriteInt(277, 0);
        file.WriteInt(131, 1);
        file.EndGroup();
        file.BeginGroup();
        good.GetLine(0).Save(file);
        file.EndGroup();
    };
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(Path(), CTaggedFile::kModeWrite));
        // The nesting is written by hand and must match what the list itself saves: an outer group
        // holding a header with the count, then a group of symbol groups, each with its own header
        // and a group of tools. Every BeginGroup needs its EndGroup.
        file.BeginGroup();
        file.BeginGroup();
        file.WriteInt(131, 1);
        file.EndGroup();
        file.BeginGroup();
        file.BeginGroup();
        file.BeginGroup();
        file.WriteString(102, "IBM");
        // Five tool records follow: a good one, an unknown kind, one without a kind, the pointer,
        // and another good one.
        file.WriteInt(131, 5);
        file.EndGroup();
        file.BeginGroup();
        good.Save(file);
        file.WriteInt(132, 14999);  // a kind nobody knows
        toolGroups(file);
        toolGroups(file);                  // no kind item at all
        file.WriteInt(132, kToolPointer);  // the factory makes no tool of it
        toolGroups(file);
        // A good tool after the three rejected records shows that the reader skipped exactly their
        // groups and stayed in step.
        good.Save(file);
        file.EndGroup();
        file.EndGroup();
        file.EndGroup();
        file.EndGroup();
        file.Close();
    }
    CLineToolList loaded;
    ASSERT_TRUE(LoadList(loaded));
    ASSERT_EQ(loaded.GetGroupCount(), 1);
    const CLineToolGroup& back = *loaded.GetGroup(0);
    // Five records were announced and two are kept, so the stored count is not the resulting tool
    // count.
    ASSERT_EQ(back.GetToolCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.GetTool(i)->GetKind(), kToolTrendLine);
        EXPECT_EQ(back.GetTool(i)->GetLine(0).anchor2.price, 120);
    }
}

TEST_F(LineToolList, StoredCountsOnlyBoundWhatIsRead) {
    CLineToolList list;
    CLineToolGroup& group = list.AddGroup("IBM");
    Commit(group, kToolRetracement, 10, 100, 20, 150);
    SaveList(list);
    std::vector<uint8_t> bytes = FileBytes();
    // Every count item (tag 131) claims two billion entries.
    for (size_t i = 0; i + 9 <= bytes.size(); ++i) {
        if (bytes[i] == 2 && bytes[i + 1] == 131 && bytes[i + 2] == 0 && bytes[i + 3] == 0 &&
            bytes[i + 4] == 0) {
            // The bytes FF FF FF 7F, lowest first, make 2147483647, the largest int32_t. The
            // reader must stop at the end of each group instead of trusting or reserving for that
            // number.
            for (size_t k = 5; k < 9; ++k) bytes[i + k] = k == 8 ? 0x7F : 0xFF;
        }
    }
    WriteBytes(bytes);
    CLineToolList loaded;
    ASSERT_TRUE(LoadList(loaded));
    ASSERT_EQ(loaded.GetGroupCount(), 1);
    ASSERT_EQ(loaded.GetGroup(0)->GetToolCount(), 1);
    EXPECT_EQ(loaded.GetGroup(0)->GetTool(0)->GetLineCount(), 8);
}

TEST_F(LineToolList, ToolsWhoseLinesDontFitTheirKindAreDropped) {
    CLineToolList list;
    CLineToolGroup& group = list.AddGroup("IBM");
    Commit(group, kToolSpeedResistance, 10, 100, 20, 150);
    Commit(group, kToolTrendLine, 10, 100, 20, 150);
    Commit(group, kToolExtension, 10, 100, 20, 150);
    // Two rays can't make a fan; a line kind of 9 draws nothing known.
    auto fan = group.DetachTool(0);
    // A time of -1 with no price gives the empty form of the tool, so exactly the two lines added
    // below are in it. They are copies, and the detached fan keeps its own.
    auto twoRays = CreateLineTool(kToolSpeedResistance, -1, kNoValue, -1);
    twoRays->AddLine(std::make_unique<CToolLine>(fan->GetLine(0)));
    twoRays->AddLine(std::make_unique<CToolLine>(fan->GetLine(1)));
    group.AddTool(std::move(twoRays));
    group.GetTool(1)->GetLine(4).kind = 9;
    SaveList(list);

    CLineToolList loaded;
    ASSERT_TRUE(LoadList(loaded));
    ASSERT_EQ(loaded.GetGroup(0)->GetToolCount(), 1);
    EXPECT_EQ(loaded.GetGroup(0)->GetTool(0)->GetKind(), kToolTrendLine);
}

TEST_F(LineToolList, RandomBytesNeverCrashTheReader) {
    CLineToolList list;
    CLineToolGroup& ibm = list.AddGroup("IBM");
    // The loop relies on the ids from trend line to speed/resistance being consecutive; it puts
    // all six drawable kinds into the file.
    for (int32_t kind = kToolTrendLine; kind <= kToolSpeedResistance; ++kind) {
        Commit(ibm, kind, 10, 100, 20, 150);
    }
    Commit(list.AddGroup("MSFT"), kToolExtension, 30, 100, 40, 150);
    SaveList(list);
    const std::vector<uint8_t> valid = FileBytes();

    // The fixed seed makes every run use the same bytes, so a failing round can be repeated.
    std::mt19937 random(35);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes;
        if (round % 2 == 0) {
            // Damage a valid file: flipped bytes, then maybe cut it short.
            bytes = valid;
            // Even rounds overwrite one to seven bytes of the valid file, and those divisible by 3
            // also cut it to a random shorter length, possibly zero.
            for (int k = 0; k < 1 + round % 7; ++k) {
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            }
            if (round % 3 == 0) bytes.resize(random() % bytes.size());
        } else {
            // Odd rounds use up to 299 random bytes. The length can be 0, hence the check before
            // the first byte is set.
            bytes.resize(random() % 300);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            if (!bytes.empty()) bytes[0] = 254;
        }
        WriteBytes(bytes);
        CLineToolList loaded;
        // The result is ignored on purpose: a failed load is fine here, but whatever the list
        // holds afterwards must still work.
        LoadList(loaded);
        // Whatever was read is usable.
        for (int32_t g = 0; g < loaded.GetGroupCount(); ++g) {
            loaded.SelectSymbol(loaded.GetGroup(g)->GetSymbol(), s.timeScale);
            CLineToolGroup& group = *loaded.GetGroup(g);
            for (int32_t t = 0; t < group.GetToolCount(); ++t) {
                CLineTool& tool = *group.GetTool(t);
                ASSERT_TRUE(tool.HasShape());
                tool.IsValid();
                // Bar 50 is at x = 597 - 49 x 6 = 303 and price 150 at y = 50 x 2 + 2 = 102. The
                // results of these calls don't matter; the test passes if none of them crashes on
                // a tool that survived the load.
                s.BeginDrag(tool, s.X(50), s.Y(150));
                s.MoveAnchor(tool, 55, 140);
                s.SetAnchor(tool, 56, 141);
                tool.Clone();
            }
        }
    }
}

}  // namespace
