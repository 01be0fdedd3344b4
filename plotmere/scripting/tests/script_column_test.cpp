// Script columns in a quote sheet: rows run their scripts as quotes and
// series arrive, each row with its own runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/scripting/tests/script_column_support.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_item.h"

using namespace column_kit;

namespace {

// The difference between the row's last trade and yesterday's close, with two decimals: 12.5 and
// 12.0 show as 0.50.
constexpr const char* kTradeLessYesterday =
    "Sub Calculate()\n"
    "    Dim q As Object\n"
    "    Set q = Quote(\"*\")\n"
    "    SetDecimal(2)\n"
    "    SetValue(q.GetValue(11) - q.GetValue(21))\n"
    "End Sub\n";

using ScriptColumn = ScriptColumnTest;

TEST_F(ScriptColumn, EveryRowShowsItsValueAndFollowsLiveQuotes) {
    CScriptColumn& column = AddScriptColumn(kTradeLessYesterday, "Up");
    Quote("AAA", 12.5, 12.0);
    Quote("BBB", 40.0, 41.25);
    SetRow(0, "AAA");
    SetRow(1, "BBB");
    EXPECT_EQ(Text(column, 0), "0.50");
    EXPECT_EQ(Text(column, 1), "-1.25");
    double value = 0;
    ASSERT_EQ(column.GetValue(Row(1), value), 1);
    EXPECT_EQ(value, -1.25);

    Trade("AAA", 13.0);
    EXPECT_EQ(Text(column, 0), "1.00");
    EXPECT_EQ(Text(column, 1), "-1.25");
    // AddScriptColumn appends, so the script column is the last one. Only the row whose symbol
    // traded may flash in it.
    const int32_t at = sheet->GetColumnCount() - 1;
    EXPECT_TRUE(Row(0).IsFlashing(at));
    EXPECT_FALSE(Row(1).IsFlashing(at));
}

}  // namespace

namespace {

// The colours the recorded paint drew a text in: the last SetBkColor and
// SetTextColor before its ExtTextOut.
struct DrawnColors {
    // Stays false when the text was never drawn; back and fore are then just the last colours in
    // the log, so check this first.
    bool found = false;
    unsigned back = 0;
    unsigned fore = 0;
};

DrawnColors ColorsOf(const platform::ui::RecordingContext& dc, const std::string& text) {
    DrawnColors colors;
    for (const std::string& line : dc.Log()) {
        unsigned value = 0;
        if (std::sscanf(line.c_str(), "SetBkColor(0x%X)", &value) == 1) colors.back = value;
        if (std::sscanf(line.c_str(), "SetTextColor(0x%X)", &value) == 1) colors.fore = value;
        // rfind with position 0 is a test for the start of the line. The text is searched with its
        // quotation marks, so Err doesn't match a longer text that contains it. The first match
        // ends the scan, before later colour changes can overwrite the result.
        if (line.rfind("ExtTextOut(", 0) == 0 &&
            line.find("\"" + text + "\"") != std::string::npos) {
            colors.found = true;
            return colors;
        }
    }
    return colors;
}

TEST_F(ScriptColumn, AScriptThatOnlySetsATextShowsItWithoutAValue) {
    CScriptColumn& column = AddScriptColumn("Sub Calculate()\n    SetText(\"Hold\")\nEnd Sub\n");
    Quote("AAA", 12.5, 12.0);
    SetRow(0, "AAA");
    EXPECT_EQ(Text(column, 0), "Hold");
    double value = 0;
    EXPECT_EQ(column.GetValue(Row(0), value), 0);
    EXPECT_EQ(Text(column, 1), "") << "a blank row runs nothing";
}

// The script's module variable n keeps its value between runs, so each cell shows how often its
// own row has run. If the rows shared an instance, the second would show 2 after the first
// delivery.
TEST_F(ScriptColumn, TwoRowsOfOneSymbolKeepTheirOwnRunnersValuesAndInstances) {
    CScriptColumn& column = AddScriptColumn(
        "Dim n As Integer\nSub Calculate()\n    n = n + 1\n    SetValue(n)\nEnd Sub\n");
    // As the feed does: the quote completes after the rows asked for it.
    SetRow(0, "AAA");
    SetRow(1, "AAA");
    EXPECT_EQ(Text(column, 0), "") << "waits for its quote";
    Quote("AAA", 12.5, 12.0);
    Pump();
    EXPECT_EQ(Text(column, 0), "1.0000");
    EXPECT_EQ(Text(column, 1), "1.0000");
    EXPECT_EQ(column.Recalc(Row(0)), 1);
    EXPECT_EQ(Text(column, 0), "2.0000");
    EXPECT_EQ(Text(column, 1), "1.0000");
    EXPECT_NE(&Runner(column, 0), &Runner(column, 1));
    EXPECT_NE(Runner(column, 0).Instance().Handle(), Runner(column, 1).Instance().Handle());
    // A trade reaches each row through its own quote handle, once.
    Trade("AAA", 13.0);
    // Three runs for row 0: the completed quote, the Recalc and the trade. Row 1 had no Recalc and
    // is one behind. A trade delivered twice would show as 4 and 3.
    EXPECT_EQ(Text(column, 0), "3.0000");
    EXPECT_EQ(Text(column, 1), "2.0000");
}

TEST_F(ScriptColumn, ARuntimeErrorShowsErrWhiteOnRedAndTheRowRunsNoMore) {
    // The first run succeeds with n = 1. The second sets the value 2 and then fails on o, which
    // was never set. The runner therefore still holds 2.0 while the column gives no value, and a
    // further run would change that figure to 3.0.
    CScriptColumn& column = AddScriptColumn(
        "Dim n As Integer\nSub Calculate()\n    Dim o As Object\n    n = n + 1\n"
        "    SetValue(n)\n    If n = 2 Then o.Foo\nEnd Sub\n");
    SetRow(0, "AAA");
    Quote("AAA", 12.5, 12.0);
    Pump();
    EXPECT_EQ(Text(column, 0), "1.0000");
    EXPECT_EQ(column.Recalc(Row(0)), 1) << "the cell turned to Err, which the sheet repaints";
    EXPECT_EQ(Text(column, 0), "Err");
    double value = 0;
    EXPECT_EQ(column.GetValue(Row(0), value), 0);
    int32_t text = 0;
    int32_t cell = 0;
    column.GetCellColors(Row(0), text, cell);
    // Colours have red in the lowest byte, so 0x0000FF is red.
    EXPECT_EQ(text, 0xFFFFFF);
    EXPECT_EQ(cell, 0x0000FF);
    EXPECT_TRUE(Runner(column, 0).HasError());
    Trade("AAA", 14.0);
    EXPECT_EQ(column.Recalc(Row(0)), 0);
    EXPECT_EQ(Runner(column, 0).GetValue(), 2.0) << "nothing ran after the error";

    platform::ui::RecordingContext dc;
    sheet->Draw(dc);
    const DrawnColors drawn = ColorsOf(dc, "Err");
    ASSERT_TRUE(drawn.found);
    EXPECT_EQ(drawn.back, 0x0000FFu);
    EXPECT_EQ(drawn.fore, 0xFFFFFFu);
}

// The parameter list is never closed, so the script can't compile and its instance doesn't open.
// Recalc returns 0 because the cell doesn't change, and the instance must still be closed
// afterwards.
TEST_F(ScriptColumn, ACompileErrorShowsErrAndTheTextIsNotTriedAgain) {
    CScriptColumn& column = AddScriptColumn("Sub Calculate(\n    SetValue(1)\nEnd Sub\n");
    Quote("AAA", 12.5, 12.0);
    SetRow(0, "AAA");
    EXPECT_EQ(Text(column, 0), "Err");
    EXPECT_FALSE(Runner(column, 0).Instance().IsOpen());
    EXPECT_EQ(column.Recalc(Row(0)), 0);
    EXPECT_FALSE(Runner(column, 0).Instance().IsOpen());
}

TEST_F(ScriptColumn, CellColoursAndDecimalsComeFromTheScript) {
    // SetDecimal(102) gives two decimals and a percent sign without scaling the value, so 12.345
    // shows as 12.35%. The cell colour 32768 is 0x008000, green.
    CScriptColumn& column = AddScriptColumn(
        "Sub Calculate()\n    SetDecimal(102)\n    SetValue(12.345)\n"
        "    SetCellColor(32768)\n    SetTextColor(COLOR_IGNORE)\nEnd Sub\n");
    Quote("AAA", 12.5, 12.0);
    SetRow(0, "AAA");
    EXPECT_EQ(Text(column, 0), "12.35%");
    int32_t text = 0;
    int32_t cell = 0;
    column.GetCellColors(Row(0), text, cell);
    EXPECT_EQ(cell, 0x008000);
    EXPECT_EQ(text, -1) << "COLOR_IGNORE is the sheet's own";
    // No runner: the sheet's colours.
    CQuoteItem stray(sheet->GetHandle());
    // text and cell still hold the results of the call above, so the -1 in cell shows that the
    // column writes it even without a runner.
    column.GetCellColors(stray, text, cell);
    EXPECT_EQ(text, -1);
    EXPECT_EQ(cell, -1);
}

struct GetColCase {
    const char* argument;
    // The sheet's column (from 0) whose value the row shows; -1 none.
    int32_t column;
};

// The factory columns: Symbol, High, Low, Trade, Change, Net%.
TEST_F(ScriptColumn, GetColNamesAColumnByTitleOrByAnyIntegralPosition) {
    // Positions count from 1 in the script and from 0 in the sheet, so 4 names column 3 and
    // CByte(2) column 1. Titles must match in case. A Double is refused even when it is whole, as
    // 4.0 and CDbl(4) show, and 0, -1, 99 and 70000 lie outside the sheet's columns.
    const GetColCase cases[] = {
        {"\"Trade\"", 3},   {"4", 3},
        {"CLng(4)", 3},     {"CByte(2)", 1},
        {"\"High\"", 1},    {"\"trade\"", -1},
        {"\"NoSuch\"", -1}, {"0", -1},
        {"99", -1},         {"CLng(-1)", -1},
        {"4.0", -1},        {"CDbl(4)", -1},
        {"Nothing", -1},    {"CLng(70000)", -1},
    };
    Quote("AAA", 12.5, 12.0);
    for (const GetColCase& c : cases) {
        CScriptColumn& column = AddScriptColumn(
            std::string("Sub Calculate()\n    Dim v As Double\n    v = GetCol(") + c.argument +
            ")\n    If v = INVALID Then\n        SetText(\"none\")\n    Else\n"
            "        SetValue(v)\n    End If\nEnd Sub\n");
        // The symbol is set again for each case, because a new script column runs only for rows
        // that take a symbol after it was added.
        SetRow(0, "AAA");
        // The column of a failed lookup stays in the sheet. Later ones are appended behind it, so
        // the factory columns keep positions 1 to 6.
        if (c.column < 0) {
            EXPECT_EQ(Text(column, 0), "none") << c.argument;
            continue;
        }
        double expected = 0;
        // The expected value is read from the named column itself, so the case doesn't depend on
        // how that column works its value out.
        ASSERT_EQ(sheet->GetColumnSlot(c.column)->GetColumn()->GetValue(Row(0), expected), 1);
        EXPECT_EQ(Runner(column, 0).GetValue(), expected) << c.argument;
        sheet->DeleteColumn(sheet->GetColumnCount() - 1);
    }
}

// The value is the last trade of IDX less the row's own: 100.0 - 12.5 = 87.5 at first and 100.0 -
// 13.5 = 86.5 after the two trades. The script asks for IDX in each run, yet the runner holds just
// two quotes, the row's and that of IDX.
TEST_F(ScriptColumn, QuoteOfAnotherSymbolIsMadeOnceAndItsUpdatesRunTheRow) {
    CScriptColumn& column = AddScriptColumn(
        "Sub Calculate()\n    SetValue(Quote(\"IDX\").GetValue(11) - Quote(\"\").GetValue(11))\n"
        "    If Quote(\"*\").GetValue(11) = INVALID Then SetText(\"?\")\nEnd Sub\n");
    Quote("AAA", 12.5, 12.0);
    Quote("IDX", 100.0, 99.0);
    SetRow(0, "AAA");
    EXPECT_EQ(Text(column, 0), "87.5000");
    Trade("AAA", 13.0);
    Trade("AAA", 13.5);
    EXPECT_EQ(zebfake::QuoteHandleCount("IDX"), 1) << "one feed quote however often asked";
    EXPECT_EQ(Runner(column, 0).GetQuoteCount(), 2);
    EXPECT_EQ(Text(column, 0), "86.5000");
    // The other symbol's own update runs the row.
    Trade("IDX", 101.0);
    // 101.0 - 13.5 gives 87.5 again. The cell showed 86.5 just before, so the change can only come
    // from a run that the trade in IDX set off.
    EXPECT_EQ(Text(column, 0), "87.5000");

    // The row's own quote is borrowed; the one the script made goes with the
    // runner.
    sheet->ClearRow(0);
    Pump();
    EXPECT_EQ(zebfake::QuoteHandleCount("IDX"), 0);
}

}  // namespace
