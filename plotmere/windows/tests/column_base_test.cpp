/*
 * Tests how quote columns map format codes to dialog lists, turn values into text and colours,
 * take back property edits and keep their settings in a record. The dialog tests script the user's
 * picks, then compare the column with what it held before. The file tests save a column or build
 * its tagged bytes by hand, then load them into another column.
 */
#include "plotmere/windows/quotes/quote_column.h"

#include <gtest/gtest.h>

#include "plotmere/dialogs/columns/dlg_prop_column.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"

#include <string>
#include <vector>

#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/windows/quotes/column_format_choice.h"
#include "plotmere/windows/quotes/position_columns.h"
#include "plotmere/windows/quotes/quote_field_columns.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

TEST(ColumnFormatChoiceTest, CodesAndAlignmentsShowAsListIndexes) {
    // Codes up to 10 show at their own index. Those from 100 on show at the code less 94, so 102
    // is at 8, except 3000, which is at 11. Codes 6 and 100 therefore share index 6, and 1000
    // gives 906, an index outside the list.
    const std::vector<std::pair<int32_t, int32_t>> codes = {
        {-1, -1}, {0, 0},    {2, 2},     {5, 5},      {6, 6},       {10, 10},     {100, 6},
        {102, 8}, {104, 10}, {3000, 11}, {1000, 906}, {2000, 1906}, {4000, 3906}, {5000, 4906},
    };
    for (const auto& [code, index] : codes)
        EXPECT_EQ(ColumnFormatToChoice(code, kAlignLeft).formatIndex, index) << code;
    EXPECT_EQ(ColumnFormatToChoice(2, kAlignLeft).alignmentIndex, 0);
    EXPECT_EQ(ColumnFormatToChoice(2, kAlignRight).alignmentIndex, 1);
    EXPECT_EQ(ColumnFormatToChoice(2, kAlignCenter).alignmentIndex, 2);
}

TEST(ColumnFormatChoiceTest, UntouchedListsKeepTheStoredValues) {
    // Codes the list can only show approximately: 6-10 decimals share the
    // entries of the percent codes, the others lie beyond the list.
    for (int32_t code : {-1, 0, 2, 6, 7, 10, 100, 104, 1000, 2000, 3000, 4000, 5000}) {
        // 24 is tried beside the three named alignments to show that a stored value without an
        // entry of its own survives as well.
        for (int32_t alignment : {kAlignLeft, kAlignRight, kAlignCenter, 24}) {
            int32_t storedCode = code;
            int32_t storedAlignment = alignment;
            // The stored values go in and come out through the same variables, so an unchanged
            // index can leave them alone. Code 7 shows at index 7, which would mean 101 if it were
            // picked afresh, yet 7 has to stay.
            ColumnFormatFromChoice(ColumnFormatToChoice(code, alignment), storedCode,
                                   storedAlignment);
            EXPECT_EQ(storedCode, code);
            EXPECT_EQ(storedAlignment, alignment);
        }
    }
}

TEST(ColumnFormatChoiceTest, APickedEntryMapsToItsCode) {
    struct Case {
        int32_t stored;
        int32_t picked;
        int32_t code;
    };
    // A changed index from 6 to 10 means the index plus 94, so 8 becomes 102; index 11 means 3000,
    // and the lower ones stand for themselves. The stored codes 7, 1000 and 3000 check that a real
    // pick replaces a value the list shows only roughly.
    const std::vector<Case> cases = {
        {2, 6, 100}, {2, 10, 104}, {2, 11, 3000},  {2, 0, 0},     {2, 5, 5},
        {7, 2, 2},   {1000, 3, 3}, {3000, 8, 102}, {100, 7, 101},
    };
    for (const Case& c : cases) {
        int32_t code = c.stored;
        int32_t alignment = kAlignRight;
        // Alignment index 1 is what kAlignRight already shows as, so only the format may change.
        ColumnFormatFromChoice({c.picked, 1}, code, alignment);
        EXPECT_EQ(code, c.code) << c.stored << " -> index " << c.picked;
        EXPECT_EQ(alignment, kAlignRight);
    }
    struct Aligned {
        int32_t stored;
        int32_t picked;
        int32_t alignment;
    };
    for (const Aligned& a : std::vector<Aligned>{
             {kAlignRight, 0, kAlignLeft}, {24, 1, kAlignRight}, {kAlignLeft, 2, kAlignCenter}}) {
        int32_t code = 2;
        int32_t alignment = a.stored;
        // Format index 2 matches the stored code 2, so only the alignment may change.
        ColumnFormatFromChoice({2, a.picked}, code, alignment);
        EXPECT_EQ(alignment, a.alignment) << a.stored << " -> index " << a.picked;
        EXPECT_EQ(code, 2);
    }
}

using ColumnCellTest = FakeQuoteTest;

TEST_F(ColumnCellTest, FormatCodesOfAPriceCell) {
    struct Case {
        double value;
        int32_t code;
        const char* text;
    };
    // Code 4000 reads the number as year, month and day digits: 20050304 becomes 03/04/2005. Zero
    // comes out blank under 3000 and 4000, and under 5000 the value 3 reads "Yes".
    const std::vector<Case> cases = {
        {12.345, 2, "12.35"},
        {0, 3000, ""},
        {7, 3000, "7"},
        {0, 4000, ""},
        {20050304, 4000, "03/04/2005"},
        {19991231, 4000, "12/31/1999"},
        {12.5, 102, "12.50%"},
        {3, 5000, "Yes"},
    };
    for (const Case& c : cases) {
        auto row = RowWithQuote("XYZ", {{8, c.value}});
        CQuoteColumnPrice column;
        column.SetFieldId(8);
        column.SetFormatCode(c.code);
        // The old content shows that GetText replaces the text even when the result is blank, and
        // it returns 1 then too.
        std::string text = "stale";
        EXPECT_EQ(column.GetText(*row, text), 1);
        EXPECT_EQ(text, c.text) << c.value << " / " << c.code;
    }
}

TEST_F(ColumnCellTest, CellColoursComeFromTheFirstConditionTheValueMeets) {
    CQuoteColumnEntryPrice column;
    // 80 meets both conditions and takes the colours of the first. 60 meets only the second, which
    // names no text colour, so the text stays at -1. 40 and a missing price meet neither.
    column.GetConditions().Add(
        CValueCondition(CValueCondition::kGreater, 70, 0, 0x33CC33, 0x112233));
    column.GetConditions().Add(CValueCondition(CValueCondition::kGreater, 50, 0, 0x0000FF));
    CQuoteItem row(kOwner);
    struct Case {
        double entry;
        int32_t text;
        int32_t cell;
    };
    for (const Case& c : std::vector<Case>{
             {80, 0x112233, 0x33CC33}, {60, -1, 0x0000FF}, {40, -1, -1}, {kNoValue, -1, -1}}) {
        row.SetEntryPrice(c.entry);
        // Starting from 5 proves that both outputs are written, with -1 for no colour.
        int32_t text = 5;
        int32_t cell = 5;
        column.GetCellColors(row, text, cell);
        EXPECT_EQ(text, c.text) << c.entry;
        EXPECT_EQ(cell, c.cell) << c.entry;
    }
}

TEST(ColumnPropertiesTest, CancelledOrMissingDialogChangesNothing) {
    CQuoteColumnPrice column;
    column.SetFormatCode(7);
    {
        // The program's dialog, cancelled by the user: shown the column's own.
        dialogs::testing::DialogTurns turns;
        turns.Then(CDlgPropColumn::IDD, [](dialogs::FakeControls& c) {
            EXPECT_EQ(c.GetCurSel(dialogs::property_ids::kPriceFormat), 7);
            // A different entry is picked before Cancel, so the check after this block would
            // notice if the pick were taken over.
            c.Select(dialogs::property_ids::kPriceFormat, 11);
            c.Click(dialogs::kIdCancel);
        });
        EXPECT_EQ(column.EditProperties(kOwner), 0);
        EXPECT_TRUE(turns.AllPlayed());
    }
    EXPECT_EQ(column.GetFormatCode(), 7);

    ScriptedColumnDialogs dialogs;
    // The scripted dialog makes every kind of change and then cancels, so format, alignment and
    // conditions must each come back untouched.
    dialogs.result = CColumnDialogs::kIdCancel;
    dialogs.pickFormatIndex = 11;
    dialogs.pickAlignmentIndex = 2;
    dialogs.addCondition = true;
    EXPECT_EQ(column.EditProperties(kOwner), 0);
    EXPECT_EQ(column.GetFormatCode(), 7);
    EXPECT_EQ(column.GetAlignment(), kAlignRight);
    EXPECT_EQ(column.GetConditions().GetCount(), 0);
}

TEST(ColumnPropertiesTest, OkTakesBackFormatAlignmentAndConditions) {
    CQuoteColumnPrice column;
    column.SetFormatCode(104);
    // This set holds two conditions, which the dialog is shown; the one it adds makes three.
    column.GetConditions().AddDefaultSet(4);
    ScriptedColumnDialogs dialogs;
    dialogs.pickFormatIndex = 11;
    dialogs.pickAlignmentIndex = 2;
    dialogs.addCondition = true;
    EXPECT_EQ(column.EditProperties(kOwner), 1);
    EXPECT_EQ(dialogs.shownOwner, kOwner);
    // The stored code 104 shows at 104 - 94 = 10.
    EXPECT_EQ(dialogs.shownFormatIndex, 10);
    EXPECT_EQ(dialogs.shownAlignmentIndex, 1);
    EXPECT_EQ(dialogs.shownConditionCount, 2);
    EXPECT_EQ(column.GetFormatCode(), 3000);
    EXPECT_EQ(column.GetAlignment(), kAlignCenter);
    EXPECT_EQ(column.GetConditions().GetCount(), 3);
}

class ColumnFileTest : public TaggedRecordTest {};

TEST_F(ColumnFileTest, BaseRecordRoundTrip) {
    CQuoteColumn column({.formatCode = 3, .alignment = kAlignCenter});
    column.SetTitle("Mine");
    column.GetConditions().AddDefaultSet(3);
    const auto bytes = Saved(column);

    CQuoteColumn loaded;
    Load(bytes, loaded);
    EXPECT_EQ(loaded.GetTitle(), "Mine");
    EXPECT_EQ(loaded.GetFormatCode(), 3);
    EXPECT_EQ(loaded.GetAlignment(), kAlignCenter);
    // ASSERT stops the test on a wrong count, before GetAt is asked for conditions that aren't
    // there.
    ASSERT_EQ(loaded.GetConditions().GetCount(), 2);
    EXPECT_EQ(loaded.GetConditions().GetAt(0)->m_color, 0x008000u);
    EXPECT_EQ(loaded.GetConditions().GetAt(1)->m_secondColor, 0);
}

TEST_F(ColumnFileTest, AnEmptySavedTitleKeepsTheConstructorsTitle) {
    // Built by hand to get an empty title (212) beside a format code of 4 (167) and a nested
    // condition list that counts 0 (131).
    const auto bytes =
        TaggedBytes().Begin().String(212, "").Int(167, 4).Begin().Int(131, 0).End().End().Get();
    CQuoteColumn column;
    column.SetTitle("QTD:D");
    column.GetConditions().AddDefaultSet(4);
    Load(bytes, column);
    EXPECT_EQ(column.GetTitle(), "QTD:D");
    EXPECT_EQ(column.GetFormatCode(), 4);
    EXPECT_EQ(column.GetConditions().GetCount(), 0);  // the list is replaced whole
}

}  // namespace
