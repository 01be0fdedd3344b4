/*
 * Checks an ordered list of conditions that picks a colour for a value, and the way that list is
 * stored in a tagged file. The first condition that holds wins, so order matters in the default
 * sets, after edits and copies, and after a save and load. The file tests build bytes by hand,
 * load them and compare the resulting conditions, including input whose stored count or length
 * does not match its content. Loading replaces what the set held and must leave the file
 * positioned after the set's group.
 */
#include "plotmere/core/conditions/level_set.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/random_edits.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/vector_view.h"

namespace {

// The second operand is not part of this, so a test that cares about it checks it separately. A
// second colour of -1 is what a condition has when none was given.
struct Expected {
    int32_t op;
    double a;
    uint32_t color;
    int32_t second;
};

void ExpectConditions(const CLevelSet& set, const std::vector<Expected>& expected) {
    // A wrong count leaves this helper before the loop, which keeps the index within the expected
    // list; the calling test itself goes on.
    ASSERT_EQ(set.GetCount(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < set.GetCount(); ++i) {
        const auto& e = expected[static_cast<size_t>(i)];
        const CValueCondition* c = set.GetAt(i);
        EXPECT_EQ(c->m_operator, e.op) << i;
        EXPECT_EQ(c->m_operandA, e.a) << i;
        EXPECT_EQ(c->m_color, e.color) << i;
        EXPECT_EQ(c->m_secondColor, e.second) << i;
    }
}

TEST(LevelSetTest, DefaultSetsAppendInOrder) {
    const std::vector<std::vector<Expected>> sets = {
        {{2, 1, 0x33CC33, -1}, {2, 2, 0xFF0000, -1}, {2, 3, 0x00CCFF, -1}, {2, 4, 0x0000FF, -1}},
        {{6, 50, 0xFF0000, -1}, {5, 50, 0x0000FF, -1}},
        {{4, 0, 0x008000, 0xFFFFFF}, {5, 0, 0x0000FF, 0}},
        {{4, 70, 0x33CC33, -1}, {5, 30, 0x0000FF, -1}},
        {{4, 80, 0x33CC33, -1}, {5, 20, 0x0000FF, -1}},
        {{2, 1, 0x0033CC, -1},
         {2, 2, 0x3366FF, -1},
         {2, 3, 0x00FFFF, -1},
         {2, 4, 0xFF0000, -1},
         {2, 5, 0x339900, -1}},
    };
    // Sets are numbered from 1, hence the n - 1 into the table. The numbers just outside, 0 and 7,
    // add nothing.
    for (int n = 1; n <= 6; ++n) {
        CLevelSet set;
        set.AddDefaultSet(n);
        ExpectConditions(set, sets[static_cast<size_t>(n - 1)]);
    }
    CLevelSet none;
    none.AddDefaultSet(0);
    none.AddDefaultSet(7);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(LevelSetTest, FirstHoldingConditionDecides) {
    CLevelSet set;
    set.Add(CValueCondition(4, 60, 0, 0x111111, 5));
    set.AddDefaultSet(2);  // appended after: the earlier condition keeps priority
    EXPECT_EQ(set.GetCount(), 3);
    // 65 meets the condition added first, 55 fails it and takes the first colour of the default
    // set, and 10 falls through to the last condition.
    EXPECT_EQ(set.GetColor(65, 0xABCDEF), 0x111111u);
    EXPECT_EQ(set.GetColor(55, 0xABCDEF), 0xFF0000u);
    EXPECT_EQ(set.GetColor(10, 0xABCDEF), 0x0000FFu);

    uint32_t color = 1;
    int32_t second = 2;
    EXPECT_EQ(set.Match(65, color, second), 1);
    EXPECT_EQ(color, 0x111111u);
    EXPECT_EQ(second, 5);
    CLevelSet empty;
    // Known values in both outputs show that Match leaves them untouched when it returns 0.
    color = 1;
    second = 2;
    EXPECT_EQ(empty.Match(65, color, second), 0);
    EXPECT_EQ(color, 1u);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(empty.GetColor(1, 0xABCDEF), 0xABCDEFu);

    const VectorView series({10.0, kNoValue, 12.0});
    CLevelSet rising;
    rising.Add(CValueCondition(8, 1, 0, 0x00FF00));
    rising.Add(CValueCondition(9, 1, 0, 0x0000FF));
    // ColorAt gets the series and a position instead of a bare value. Bar 0 has no earlier bar and
    // still takes the colour of operator 8, the empty bar 1 falls back to the colour passed in,
    // and bar 2 is coloured again right after the gap.
    EXPECT_EQ(rising.ColorAt(series, 0, 0x777777), 0x00FF00u);
    EXPECT_EQ(rising.ColorAt(series, 1, 0x777777), 0x777777u);
    EXPECT_EQ(rising.ColorAt(series, 2, 0x777777), 0x00FF00u);
}

TEST(LevelSetTest, EditingKeepsOrderAndRefusesBadIndexes) {
    CLevelSet set;
    set.AddDefaultSet(1);
    // Three conditions remain at indexes 0 to 2, so 3 is the first index past the end in the calls
    // below.
    EXPECT_TRUE(set.DeleteAt(1));
    EXPECT_FALSE(set.DeleteAt(3));
    EXPECT_FALSE(set.DeleteAt(-1));
    EXPECT_EQ(set.GetAt(3), nullptr);
    ExpectConditions(set, {{2, 1, 0x33CC33, -1}, {2, 3, 0x00CCFF, -1}, {2, 4, 0x0000FF, -1}});

    CLevelSet copy;
    copy.AddDefaultSet(5);
    // The five conditions already there are replaced, not extended.
    copy.Copy(set);
    ExpectConditions(copy, {{2, 1, 0x33CC33, -1}, {2, 3, 0x00CCFF, -1}, {2, 4, 0x0000FF, -1}});
    copy.GetAt(0)->m_color = 0;
    EXPECT_EQ(set.GetAt(0)->m_color, 0x33CC33u);  // a deep copy
    // Copying a set onto itself must keep its conditions; clearing the target before reading the
    // source would lose them.
    copy.Copy(copy);
    EXPECT_EQ(copy.GetCount(), 3);
    copy.RemoveAll();
    EXPECT_EQ(copy.GetCount(), 0);
}

class LevelSetFileTest : public TaggedFileTest {
protected:
    // The bytes must carry an item tagged 77 after the set's group. Finding it next proves that
    // Load consumed the whole group, even the parts it ignored.
    void Load(const TaggedBytes& bytes, CLevelSet& set) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(bytes.Get()), CTaggedFile::kModeRead));
        set.Load(file);
        // What follows the set is still read in its place.
        const CTaggedItem* next = file.ReadItem();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetTag(), 77);
    }

    // Stores no second operand and no second colour, so a loaded condition shows -1 for the
    // latter.
    static TaggedBytes Condition(int32_t op, double a, int32_t color) {
        return TaggedBytes().Begin().Int(132, op).Double(161, a).Int(163, color).End();
    }
};

TEST_F(LevelSetFileTest, RoundTripsItsConditions) {
    CLevelSet set;
    set.AddDefaultSet(3);
    set.Add(CValueCondition(0, -1.5, 2.25, 0xFEDCBA, 0x010203));
    const std::string path = PathOf("set.bin");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        set.Save(file);
        // The file is closed before its bytes are read back, so that the written data is complete
        // on disk.
        file.Close();
    }
    const auto bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 10u);
    // The group opening and the count item take the first ten bytes. The count has to lead,
    // because the reader takes conditions only after it.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
              TaggedBytes().Begin().Int(131, 3).Get());

    CLevelSet back;
    back.AddDefaultSet(6);  // replaced, not appended to
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    back.Load(file);
    ExpectConditions(
        back, {{4, 0, 0x008000, 0xFFFFFF}, {5, 0, 0x0000FF, 0}, {0, -1.5, 0xFEDCBA, 0x010203}});
    // Expected does not hold this operand, so the round trip of 2.25 is checked here.
    EXPECT_EQ(back.GetAt(2)->m_operandB, 2.25);
}

TEST_F(LevelSetFileTest, ReadsConditionsOnlyAfterACountFirst) {
    CLevelSet set;
    set.AddDefaultSet(2);
    // The group starts with tag 5, so the count behind it no longer counts as first. The condition
    // is skipped and the two earlier defaults are gone as well.
    Load(TaggedBytes().Begin().Int(5, 1).Int(131, 1).Append(Condition(4, 1, 0)).End().Int(77, 0),
         set);
    EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(LevelSetFileTest, DistrustsTheStoredCount) {
    // Two groups stored under a count of two billion: reading stops at the
    // first missing group instead of appending phantom conditions.
    CLevelSet set;
    Load(TaggedBytes()
             .Begin()
             .Int(131, 2000000000)
             .Append(Condition(4, 1, 0x10))
             .Append(Condition(5, 2, 0x20))
             .End()
             .Int(77, 0),
         set);
    ExpectConditions(set, {{4, 1, 0x10, -1}, {5, 2, 0x20, -1}});

    // A count below the groups stored: the rest is skipped with the group.
    CLevelSet fewer;
    Load(TaggedBytes()
             .Begin()
             .Int(131, 1)
             .Append(Condition(4, 1, 0x10))
             .Append(Condition(5, 2, 0x20))
             .End()
             .Int(77, 0),
         fewer);
    EXPECT_EQ(fewer.GetCount(), 1);

    CLevelSet negative;
    // A negative count means no conditions, even though one follows; read as unsigned it would be
    // a huge number.
    Load(TaggedBytes().Begin().Int(131, -5).Append(Condition(4, 1, 0)).End().Int(77, 0), negative);
    EXPECT_EQ(negative.GetCount(), 0);
}

TEST_F(LevelSetFileTest, StopsOnATruncatedFile) {
    // The outer group is never closed and nothing follows it, so this test reads the file itself
    // instead of using the fixture's Load.
    const auto whole = TaggedBytes()
                           .Begin()
                           .Int(131, 3)
                           .Append(Condition(4, 1, 0x10))
                           .Append(Condition(5, 2, 0x20));
    auto bytes = whole.Get();
    bytes.erase(bytes.end() - 3, bytes.end());  // the second condition's colour is cut short
    CTaggedFile file;
    ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
    CLevelSet set;
    set.Load(file);
    EXPECT_TRUE(file.HasError());
    // The second condition is dropped whole, although its operator and operand came before the
    // cut.
    ExpectConditions(set, {{4, 1, 0x10, -1}});
}

TEST_F(LevelSetFileTest, RandomBytesNeverCrashTheReader) {
    // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 rng(20261212);
    const auto seed = TaggedBytes()
                          .Begin()
                          .Int(131, 2)
                          .Append(Condition(4, 1, 0x10))
                          .Append(Condition(9, 3, 0x20))
                          .End()
                          .Get();
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = seed;
        ApplyRandomEdits(bytes, rng, 6);
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
        CLevelSet set;
        set.Load(file);
        // Each stored condition takes at least one byte, so a damaged count must not yield more
        // conditions than the file has bytes.
        EXPECT_LE(set.GetCount(), static_cast<int32_t>(bytes.size()));
        // Formatting has to cope with whatever operators and operands the edits left behind.
        for (int32_t i = 0; i < set.GetCount(); ++i) set.GetAt(i)->Format();
    }
}

}  // namespace
