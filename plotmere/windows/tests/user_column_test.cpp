#include "plotmere/windows/quotes/user_column.h"

#include <gtest/gtest.h>

#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/columns/dlg_prop_parser_user.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"

#include <string>
#include <vector>

#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

std::string TextOf(const CQuoteColumnUser& column, const CQuoteItem& row) {
    std::string text;
    return column.GetText(row, text) ? text : "<none>";
}

TEST(UserColumnTest, TextsAndValuesPerRow) {
    TestGrid grid;
    CQuoteItem& a = grid.AddRow("XYZ");
    CQuoteItem& b = grid.AddRow("ABC");
    CQuoteColumnUser column;
    column.SetText(a, "12.5 shares");
    column.SetText(b, "note");
    double value = -1;
    EXPECT_EQ(TextOf(column, a), "12.5 shares");
    EXPECT_EQ(column.GetValue(a, value), 1);
    EXPECT_EQ(value, 12.5);
    EXPECT_EQ(column.GetValue(b, value), 1);
    EXPECT_EQ(value, 0);

    CQuoteItem& c = grid.AddRow();
    EXPECT_EQ(TextOf(column, c), "<none>");
    EXPECT_EQ(column.GetValue(c, value), 0);
    column.SetText(a, "");  // a cleared cell is a cell never typed into
    EXPECT_EQ(TextOf(column, a), "<none>");
    EXPECT_EQ(column.GetEntryCount(), 1);
}

TEST(UserColumnTest, EntriesFollowTheRowNotItsSymbol) {
    TestGrid grid;
    CQuoteItem& row = grid.AddRow("XYZ");
    CQuoteColumnUser column;
    column.AddRow(row);
    column.SetText(row, "keep");
    // A symbol change: the grid removes and re-adds the same row.
    column.RemoveRow(row);
    row.SetSymbol("ABC");
    column.AddRow(row);
    EXPECT_EQ(TextOf(column, row), "keep");
    column.RemoveAllRows();
    EXPECT_EQ(TextOf(column, row), "keep");

    // Deleted for good: the entry goes, and a new row in its place has none.
    column.RemoveRow(row);
    column.OnRowDeleted(row);
    grid.rows.clear();
    CQuoteItem& next = grid.AddRow("XYZ");
    EXPECT_EQ(column.GetEntryCount(), 0);
    EXPECT_EQ(TextOf(column, next), "<none>");
}

TEST(UserColumnTest, PropertiesEditTitleAndAlignmentOnOkOnly) {
    CQuoteColumnUser column;
    column.SetTitle("Notes");
    {
        // The program's dialog, cancelled by the user: shown the column's own.
        dialogs::testing::DialogTurns turns;
        turns.Then(CDlgPropParserUser::IDD, [](dialogs::FakeControls& c) {
            EXPECT_EQ(c.GetText(dialogs::column_ids::kTitle), "Notes");
            c.Type(dialogs::column_ids::kTitle, "Other");
            c.Click(dialogs::kIdCancel);
        });
        EXPECT_EQ(column.EditProperties(kOwner), 0);
        EXPECT_TRUE(turns.AllPlayed());
    }
    EXPECT_EQ(column.GetTitle(), "Notes");

    ScriptedColumnDialogs dialogs;
    dialogs.pickTitle = "Memo";
    dialogs.pickAlignmentIndex = 2;
    dialogs.result = CColumnDialogs::kIdCancel;
    EXPECT_EQ(column.EditProperties(kOwner), 0);
    EXPECT_EQ(column.GetTitle(), "Notes");
    EXPECT_EQ(column.GetAlignment(), kAlignRight);

    dialogs.result = CColumnDialogs::kIdOk;
    EXPECT_EQ(column.EditProperties(kOwner), 1);
    EXPECT_EQ(dialogs.shownTitle, "Notes");
    EXPECT_EQ(dialogs.shownAlignmentIndex, 1);
    EXPECT_EQ(column.GetTitle(), "Memo");
    EXPECT_EQ(column.GetAlignment(), kAlignCenter);
    EXPECT_EQ(column.GetFormatCode(), -1);
}

class UserColumnFileTest : public TaggedRecordTest {};

TEST_F(UserColumnFileTest, EntriesAreSavedByRowNumberAndMappedBackAfterLoad) {
    TestGrid grid;
    CQuoteItem& first = grid.AddRow("XYZ");
    grid.AddRow("ABC");
    CQuoteItem& third = grid.AddRow("DEF");
    CQuoteColumnUser column;
    column.SetTitle("Notes");
    column.SetText(third, "three");
    column.SetText(first, "one");
    const auto bytes = Saved(column);

    const auto expected = TaggedBytes()
                              .Begin()
                              .Begin()
                              .String(212, "Notes")
                              .Int(167, -1)
                              .Int(342, 2)
                              .Begin()
                              .Int(131, 0)
                              .End()
                              .End()
                              .Begin()
                              .Int(131, 2)
                              .Int(341, 1)
                              .End()
                              .Begin()
                              .Begin()
                              .Int(137, 0)
                              .String(328, "one")
                              .End()
                              .Begin()
                              .Int(137, 2)
                              .String(328, "three")
                              .End()
                              .End()
                              .End()
                              .Get();
    EXPECT_EQ(bytes, expected);

    TestGrid other;
    other.AddRow("XYZ");
    other.AddRow("ABC");
    other.AddRow("DEF");
    CQuoteColumnUser loaded;
    Load(bytes, loaded);
    loaded.AfterLoad(other);
    EXPECT_EQ(loaded.GetTitle(), "Notes");
    EXPECT_EQ(TextOf(loaded, *other.rows[0]), "one");
    EXPECT_EQ(TextOf(loaded, *other.rows[1]), "<none>");
    EXPECT_EQ(TextOf(loaded, *other.rows[2]), "three");
    // Saved again, the entries keep their numbers.
    EXPECT_EQ(Saved(loaded), expected);
}

TEST_F(UserColumnFileTest, AfterLoadDropsNumbersOutsideTheRows) {
    TaggedBytes entries;
    for (const auto& [row, text] : std::vector<std::pair<int32_t, std::string>>{
             {-1, "negative"}, {1, "in"}, {2, "at count"}, {7, "beyond"}}) {
        entries.Begin().Int(137, row).String(328, text).End();
    }
    const auto bytes = TaggedBytes()
                           .Begin()
                           .Begin()
                           .Begin()
                           .Int(131, 0)
                           .End()
                           .End()
                           .Begin()
                           .Int(131, 4)
                           .Int(341, 0)
                           .End()
                           .Begin()
                           .Append(entries)
                           .End()
                           .End()
                           .Get();
    TestGrid grid;
    grid.AddRow("XYZ");
    grid.AddRow("ABC");
    CQuoteColumnUser column;
    Load(bytes, column);
    column.AfterLoad(grid);
    EXPECT_EQ(column.GetFlags(), 0);
    EXPECT_EQ(column.GetEntryCount(), 1);
    EXPECT_EQ(TextOf(column, *grid.rows[1]), "in");
}

TEST_F(UserColumnFileTest, ADamagedCountReadsOnlyTheEntriesPresent) {
    const auto bytes = TaggedBytes()
                           .Begin()
                           .Begin()
                           .End()
                           .Begin()
                           .Int(131, 2'000'000'000)
                           .End()
                           .Begin()
                           .Begin()
                           .Int(137, 0)
                           .String(328, "only")
                           .End()
                           .End()
                           .End()
                           .Get();
    TestGrid grid;
    grid.AddRow("XYZ");
    CQuoteColumnUser column;
    Load(bytes, column);
    column.AfterLoad(grid);
    EXPECT_EQ(column.GetEntryCount(), 1);
    EXPECT_EQ(TextOf(column, *grid.rows[0]), "only");
}

}  // namespace
