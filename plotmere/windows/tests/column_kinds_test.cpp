/*
 * Checks how quote columns are made by kind number, what they read from a row, and how a slot
 * stores them. CreateQuoteColumn returns a column, or null for a kind it cannot make; SetFieldId
 * then points it at a quote field, and GetText, GetValue and GetIntValue return 1 with the result
 * in the out parameter, or 0 when there is none. CColumnSlot wraps a column with its width and
 * writes both as tagged records, which the last tests read back or build by hand. The script
 * column maker is shared by the process, so the test that installs one also removes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/position_columns.h"
#include "plotmere/windows/quotes/quote_field_columns.h"
#include "plotmere/windows/quotes/quote_field_table.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

TEST(ColumnFactoryTest, KindsAndTheirDefaults) {
    struct Kind {
        int32_t id;
        int32_t format;
        int32_t alignment;
        int32_t flagA;
        bool sortsAsText;
    };
    const std::vector<Kind> kinds = {
        {1, -1, 0, 1, true},   {2, 2, 2, 0, false},  {3, -1, 2, 0, false},
        {4, 102, 2, 0, false}, {5, -1, 2, 0, false}, {6, 2, 2, 0, false},
        {7, 2, 2, 0, false},   {9, -1, 2, 1, true},  {12, 102, 2, 0, false},
    };
    for (const Kind& k : kinds) {
        const auto column = CreateQuoteColumn(k.id, kOwner);
        ASSERT_NE(column, nullptr) << k.id;
        EXPECT_EQ(column->GetTypeId(), k.id);
        EXPECT_EQ(column->GetFormatCode(), k.format) << k.id;
        EXPECT_EQ(column->GetAlignment(), k.alignment) << k.id;
        EXPECT_EQ(column->GetFlagA(), k.flagA) << k.id;
        EXPECT_EQ(column->SortsAsText(), k.sortsAsText) << k.id;
        EXPECT_EQ(column->GetFlagB(), 0);
        EXPECT_EQ(column->GetTitle(), "");
    }
    // No kind at all, and a script column without the scripting layer.
    for (int32_t id : {-1, 0, 8, 14, 25, 1000})
        EXPECT_EQ(CreateQuoteColumn(id, kOwner), nullptr) << id;
}

TEST(ColumnFactoryTest, ScriptColumnsComeFromTheInstalledMaker) {
    // Static, so that the lambda can write to them without a capture; the checks below read them
    // to see what the maker was handed.
    static platform::ui::WindowHandle madeFor = 0;
    static std::string madeWith = "unset";
    SetScriptColumnMaker([](platform::ui::WindowHandle owner, std::string_view text) {
        madeFor = owner;
        madeWith = text;
        return std::make_unique<CQuoteColumn>(QuoteColumnTraits{.typeId = 8});
    });
    const auto column = CreateQuoteColumn(8, kOwner);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetTypeId(), 8);
    EXPECT_EQ(madeFor, kOwner);
    EXPECT_EQ(madeWith, "") << "the default script";
    EXPECT_NE(CreateScriptColumn(kOwner, "Sub Calculate()\nEnd Sub\n"), nullptr);
    EXPECT_EQ(madeWith, "Sub Calculate()\nEnd Sub\n");
    // The maker is process-wide. Left in place it would make kind 8 available to the other tests,
    // and the factory test expects null for it.
    SetScriptColumnMaker(nullptr);
    EXPECT_EQ(CreateQuoteColumn(8, kOwner), nullptr);
    EXPECT_EQ(CreateScriptColumn(kOwner, "x"), nullptr);
}

TEST(QuoteFieldTableTest, RowsInMenuOrder) {
    const auto table = QuoteFieldTable();
    ASSERT_EQ(table.size(), 29u);
    // Commands run on without a gap from 34898, so row 28, the last, has 34926 and a command maps
    // to its row by subtraction.
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].command, 34898 + static_cast<int32_t>(i));
    struct Spot {
        size_t row;
        const char* title;
        const char* shortTitle;
        int32_t field;
        int32_t kind;
    };
    // A row's position is not its field id: VWAP in row 23 reads field 26, and TrdExch in row 24
    // reads field 23.
    for (const Spot& s : std::vector<Spot>{{0, "Symbol", "Sym", 0, 1},
                                           {5, "PE", "PE", 5, 4},
                                           {13, "Volume", "Vol", 13, 3},
                                           {14, "Time", "Tm", 14, 1},
                                           {16, "Net%", "N%", 16, 4},
                                           {23, "VWAP", "VWAP", 26, 2},
                                           {24, "TrdExch", "TEx", 23, 1},
                                           {28, "Group", "Grp", 28, 1}}) {
        EXPECT_STREQ(table[s.row].title, s.title);
        EXPECT_STREQ(table[s.row].shortTitle, s.shortTitle);
        EXPECT_EQ(table[s.row].fieldId, s.field);
        EXPECT_EQ(table[s.row].kind, s.kind);
    }
}

TEST(QuoteFieldTableTest, LookupByExactTitle) {
    EXPECT_EQ(LookupQuoteFieldId("Bid"), 17);
    EXPECT_EQ(LookupQuoteFieldId("Symbol"), 0);
    EXPECT_EQ(LookupQuoteFieldId("VWAP"), 26);
    EXPECT_EQ(LookupQuoteFieldId("bid"), -1);
    EXPECT_EQ(LookupQuoteFieldId("Bid "), -1);
    EXPECT_EQ(LookupQuoteFieldId(""), -1);
}

using FieldColumnTest = FakeQuoteTest;

TEST_F(FieldColumnTest, EachKindReadsItsField) {
    auto row = RowWithQuote("XYZ", {{11, 45.5}, {13, 3e9}, {16, 0}, {15, -1.5}, {21, 100}},
                            "XYZ Corp", {{22, "NYS"}});
    std::string text;
    double value = 0;
    uint32_t number = 0;

    CQuoteColumnText name;
    name.SetFieldId(1);
    EXPECT_EQ(name.GetText(*row, text), 1);
    EXPECT_EQ(text, "XYZ Corp");
    name.SetFieldId(22);
    EXPECT_EQ(name.GetText(*row, text), 1);
    EXPECT_EQ(text, "NYS");
    EXPECT_EQ(name.GetValue(*row, value), 0);

    CQuoteColumnPrice trade;
    trade.SetFieldId(11);
    EXPECT_EQ(trade.GetText(*row, text), 1);
    EXPECT_EQ(text, "45.50");
    EXPECT_EQ(trade.GetValue(*row, value), 1);
    EXPECT_EQ(value, 45.5);
    // A price has no whole-number form, so the call returns 0 even though the value is there.
    EXPECT_EQ(trade.GetIntValue(*row, number), 0);
    trade.SetFieldId(9);  // no low in this quote
    EXPECT_EQ(trade.GetText(*row, text), 0);

    // Volumes past 2^31 are volumes, not negative numbers.
    CQuoteColumnInteger volume;
    volume.SetFieldId(13);
    EXPECT_EQ(volume.GetText(*row, text), 1);
    EXPECT_EQ(text, "3000000000");
    EXPECT_EQ(volume.GetValue(*row, value), 1);
    EXPECT_EQ(value, 3e9);
    // 3000000000 is above the signed 32-bit limit of 2147483647 but fits an unsigned one, so
    // neither the text nor the number may pass through int32_t.
    EXPECT_EQ(volume.GetIntValue(*row, number), 1);
    EXPECT_EQ(number, 3000000000u);

    // The 0 stored for field 16 is not what shows: the column works its value out from fields 15
    // and 21, -1.5 / 100 x 100 = -1.50%.
    CQuoteColumnPercent net;
    net.SetFieldId(16);  // change / yesterday x 100
    EXPECT_EQ(net.GetText(*row, text), 1);
    EXPECT_EQ(text, "-1.50%");
    // The whole number is the percentage in hundredths, -1.50 becoming -150, and travels as
    // unsigned, so it has to be cast back before the sign shows.
    EXPECT_EQ(net.GetIntValue(*row, number), 1);
    EXPECT_EQ(static_cast<int32_t>(number), -150);
}

TEST_F(FieldColumnTest, NoQuoteHandleReadsNothing) {
    CQuoteItem row(kOwner);
    std::string text;
    double value;
    uint32_t number;
    for (int32_t id : {1, 2, 3, 4}) {
        const auto column = CreateQuoteColumn(id, kOwner);
        column->SetFieldId(id == 1 ? 0 : 13);
        EXPECT_EQ(column->GetText(row, text), 0) << id;
        EXPECT_EQ(column->GetValue(row, value), 0) << id;
        EXPECT_EQ(column->GetIntValue(row, number), 0) << id;
        EXPECT_EQ(column->FieldChanged(row), 0) << id;
    }
}

TEST_F(FieldColumnTest, TextFallsBackOnTheRowsSubscription) {
    CQuoteItem row(kOwner);
    // No data is completed for this quote handle in the test, so the name has to come from the
    // series.
    row.SetQuote(feed::Quote::Create("XYZ", nullptr, 0));
    CDataSeries series("XYZ", -6, 0, 0);
    series.SetName("XYZ Industries");
    series.SetLoaded(true);
    row.SetSeries(&series);

    CQuoteColumnText name;
    name.SetFieldId(1);
    std::string text;
    EXPECT_EQ(name.GetText(row, text), 1);
    EXPECT_EQ(text, "XYZ Industries");
    // The series was declared after the row and is destroyed first, so the row must not keep a
    // pointer to it.
    row.SetSeries(nullptr);  // not a router's: nothing to release
}

TEST_F(FieldColumnTest, FieldChangedFollowsTheLastUpdate) {
    auto row = RowWithQuote("XYZ", {{11, 45}, {17, 44.9}});
    CQuoteColumnPrice bid;
    bid.SetFieldId(17);
    CQuoteColumnProfit profit;
    CQuoteColumnPercentProfit percent;
    CQuoteColumnEntryPrice entry;
    // Changes the bid and nothing else: profit depends on the last trade, field 11, and so reports
    // no change until the next update.
    zebfake::UpdateQuote("XYZ", {{17, 44.8}});
    EXPECT_EQ(bid.FieldChanged(*row), 1);
    EXPECT_EQ(profit.FieldChanged(*row), 0);
    zebfake::UpdateQuote("XYZ", {{11, 45.1}});
    EXPECT_EQ(bid.FieldChanged(*row), 0);
    EXPECT_EQ(profit.FieldChanged(*row), 1);
    EXPECT_EQ(percent.FieldChanged(*row), 1);
    EXPECT_EQ(entry.FieldChanged(*row), 0);
}

TEST(PositionColumnTest, SizesAndValues) {
    CQuoteItem row(kOwner);
    CQuoteColumnPositionSize size;
    std::string text;
    double value;
    // Short positions show in brackets instead of with a minus, while GetValue keeps the sign.
    // Large sizes go to exponent form, as 1e+07 for ten million, and 0 is a size, not a missing
    // value.
    for (const auto& [shares, shown] : std::vector<std::pair<double, const char*>>{
             {-200, "(200)"}, {150, "150"}, {0, "0"}, {0.5, "0.5"}, {-1e7, "(1e+07)"}}) {
        row.SetPositionSize(shares);
        EXPECT_EQ(size.GetText(row, text), 1);
        EXPECT_EQ(text, shown);
        EXPECT_EQ(size.GetValue(row, value), 1);
        EXPECT_EQ(value, shares);
    }

    CQuoteColumnEntryPrice entry;
    EXPECT_EQ(entry.GetText(row, text), 0);
    EXPECT_EQ(entry.GetValue(row, value), 0);
    row.SetEntryPrice(50.126);
    EXPECT_EQ(entry.GetText(row, text), 1);
    EXPECT_EQ(text, "50.13");

    CQuoteColumnProfit profit;
    CQuoteColumnPercentProfit percent;
    // Size and entry price are both set by now, but the row has no quote to supply a last trade,
    // so there is no profit.
    EXPECT_EQ(profit.GetText(row, text), 0);
    EXPECT_EQ(percent.GetValue(row, value), 0);
}

class SlotFileTest : public TaggedRecordTest {};

TEST_F(SlotFileTest, CreateColumnTitlesAndSetsTheFieldOfFieldKinds) {
    CColumnSlot slot(kOwner, "Bid", 80, 2, 17);
    ASSERT_NE(slot.GetColumn(), nullptr);
    EXPECT_EQ(slot.GetColumn()->GetTitle(), "Bid");
    EXPECT_EQ(slot.GetColumn()->GetFieldId(), 17);
    EXPECT_EQ(slot.GetWidth(), 80);
    // Kind 5 takes no field, so its field id stays 0 despite the 17 passed in. Kind 14 cannot be
    // made, and the slot drops the column it had instead of keeping it.
    EXPECT_EQ(slot.CreateColumn("Size", 5, 17)->GetFieldId(), 0);
    EXPECT_EQ(slot.CreateColumn("None", 14, 0), nullptr);
    EXPECT_EQ(slot.GetColumn(), nullptr);
    EXPECT_EQ(slot.EditProperties(), 0);
}

TEST_F(SlotFileTest, SlotsRoundTripWithTheirColumns) {
    const std::string path = PathOf("slots.bin");
    {
        CColumnSlot field(kOwner, "Bid", 80, 2, 17);
        field.SetFlag(3);
        field.GetColumn()->SetFormatCode(4);
        field.GetColumn()->GetConditions().AddDefaultSet(2);
        // An empty slot writes a record as well; without it the third slot would not be found at
        // its place when loading in the same order.
        CColumnSlot empty(kOwner, 60);
        CColumnSlot percent(kOwner, "% P/L", 90, 12, 0);
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        field.Save(file);
        empty.Save(file);
        percent.Save(file);
        file.Close();
    }
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    CColumnSlot field(kOwner, 75);
    CColumnSlot empty(kOwner, 75);
    CColumnSlot percent(kOwner, 75);
    EXPECT_TRUE(field.Load(file));
    EXPECT_TRUE(empty.Load(file));
    EXPECT_TRUE(percent.Load(file));

    ASSERT_NE(field.GetColumn(), nullptr);
    EXPECT_EQ(field.GetWidth(), 80);
    EXPECT_EQ(field.GetFlag(), 3);
    EXPECT_EQ(field.GetColumn()->GetTypeId(), 2);
    EXPECT_EQ(field.GetColumn()->GetTitle(), "Bid");
    EXPECT_EQ(field.GetColumn()->GetFieldId(), 17);
    EXPECT_EQ(field.GetColumn()->GetFormatCode(), 4);
    EXPECT_EQ(field.GetColumn()->GetConditions().GetCount(), 2);
    EXPECT_EQ(empty.GetColumn(), nullptr);
    EXPECT_EQ(empty.GetWidth(), 60);
    ASSERT_NE(percent.GetColumn(), nullptr);
    EXPECT_EQ(percent.GetColumn()->GetTypeId(), 12);
    EXPECT_EQ(percent.GetColumn()->GetTitle(), "% P/L");
}

// A slot record with the given type id, holding a field column's record.
TaggedBytes SlotRecord(int32_t typeId, const std::string& title, int32_t fieldId) {
    // Two records in a row: first kind and width (70), then the column's own record, in which a
    // nested part with the title and an empty condition list comes before the field id.
    return TaggedBytes()
        .Begin()
        .Begin()
        .Int(132, typeId)
        .Int(192, 70)
        .End()
        .Begin()
        .Begin()
        .String(212, title)
        .Int(167, 2)
        .Int(342, 2)
        .Begin()
        .Int(131, 0)
        .End()
        .End()
        .Int(169, fieldId)
        .End()
        .End();
}

TEST_F(SlotFileTest, UnknownTypesLeaveTheSlotEmptyAndTheirRecordUnread) {
    // The third slot is what proves the skipping: its column loads with field 19 only if the
    // reader moved past the whole of the two records before it.
    const auto bytes = TaggedBytes()
                           .Append(SlotRecord(14, "Bid", 17))
                           .Append(SlotRecord(0, "Bid", 17))
                           .Append(SlotRecord(2, "Ask", 19))
                           .Get();
    CTaggedFile file;
    ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
    CColumnSlot none(kOwner, 75);
    CColumnSlot zero(kOwner, 75);
    CColumnSlot ask(kOwner, 75);
    // Gives the slot a column first, so the null below shows that Load removes the old one.
    none.CreateColumn("old", 2, 11);
    EXPECT_TRUE(none.Load(file));
    EXPECT_TRUE(zero.Load(file));
    EXPECT_TRUE(ask.Load(file));
    EXPECT_EQ(none.GetColumn(), nullptr);
    EXPECT_EQ(none.GetWidth(), 70);
    EXPECT_EQ(zero.GetColumn(), nullptr);
    ASSERT_NE(ask.GetColumn(), nullptr);
    EXPECT_EQ(ask.GetColumn()->GetFieldId(), 19);
}

TEST_F(SlotFileTest, OldFieldIdsAreTakenFromTheTitle) {
    struct Case {
        int32_t typeId;
        const char* title;
        int32_t stored;
        int32_t loaded;
    };
    // A stored id of 100 or more is replaced by looking up the title: Bid with 100 becomes 17, and
    // an unknown title gives -1. The ids 99 and 16 are kept as stored, whatever the title.
    for (const Case& c : std::vector<Case>{{2, "Bid", 100, 17},
                                           {2, "Whatever", 117, -1},
                                           {3, "Volume", 250, 13},
                                           {1, "Name", 99, 99},
                                           {4, "Net%", 16, 16}}) {
        CColumnSlot slot(kOwner, 75);
        Load(SlotRecord(c.typeId, c.title, c.stored).Get(), slot);
        ASSERT_NE(slot.GetColumn(), nullptr);
        EXPECT_EQ(slot.GetColumn()->GetFieldId(), c.loaded) << c.title << " " << c.stored;
    }
}

}  // namespace
