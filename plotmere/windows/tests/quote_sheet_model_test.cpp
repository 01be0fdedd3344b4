// The quote sheet's model without a window: rows, columns, the lookup of
// rows by quote handle, sorting and the cells as text, over a stand-in feed.
#include "plotmere/windows/sheet/quote_sheet_model.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/sheet/quote_sheet_feed.h"
#include "plotmere/windows/tests/logging_column.h"

namespace {

using sheet_testing::LoggingColumn;

constexpr int32_t kWidth = 75;
// The type for which CColumnSlot::MakeColumn must make a CQuoteColumnUser: AddTextColumn casts
// what it gets to that class by reference, so another class would throw std::bad_cast.
constexpr int32_t kUserColumnType = 9;

// Hands out handles from 1000 and logs what the model asks, noting whether
// another thread could take the sheet lock at that moment.
class FeedStandIn final : public IQuoteSheetFeed {
public:
    // An empty symbol gets 0, with no handle set and nothing logged. Otherwise the counter goes up
    // before it is used, so the first row gets 1000 and the next 1001, and handles are not used
    // twice within a test.
    uint32_t SubscribeRow(CQuoteItem& item) override {
        if (item.GetSymbol().empty()) return 0;
        item.SetQuote(feed::Quote(++lastHandle));
        Log("subscribe " + item.GetSymbol());
        return lastHandle;
    }
    void RequestQuote(uint32_t quote) override { Log("request " + std::to_string(quote)); }
    // Rows without a handle may come here too; they leave no line in the log.
    void ReleaseRow(feed::Quote quote, CDataSeries*) override {
        if (quote) Log("release " + std::to_string(quote.Id()));
    }

    // Log dereferences this, so it has to be set before the model first subscribes, requests or
    // releases a row.
    platform::RankedRecursiveMutex* lock = nullptr;
    uint32_t lastHandle = 999;
    std::vector<std::string> log;

private:
    // The sheet lock is recursive: try_lock on the calling thread would succeed even while that
    // thread holds it. A second thread tries instead and fails while the caller is inside the
    // lock, which adds " (locked)" to the entry. The join comes before `free` is read, so the
    // answer is complete.
    void Log(const std::string& what) {
        bool free = false;
        std::thread other([&] {
            if (lock->try_lock()) {
                free = true;
                lock->unlock();
            }
        });
        other.join();
        log.push_back(what + (free ? "" : " (locked)"));
    }
};

class QuoteSheetModelTest : public ::testing::Test {
protected:
    QuoteSheetModelTest() { feed.lock = &model.GetLock(); }

    // Writes over rows from 0 on and leaves rows beyond the list in place. The log is cleared so
    // that a test sees only its own calls, but the handle counter goes on: after one symbol the
    // next handle is 1001.
    void SetSymbols(const std::vector<std::string>& symbols) {
        for (size_t row = 0; row < symbols.size(); ++row)
            model.SetRowSymbol(symbols[row], static_cast<int32_t>(row));
        feed.log.clear();
    }
    std::vector<std::string> Symbols() const {
        std::vector<std::string> symbols;
        for (int32_t row = 0; row < model.GetRowCount(); ++row)
            symbols.push_back(model.GetRowItem(row)->GetSymbol());
        return symbols;
    }
    CQuoteColumnUser& AddTextColumn(const std::string& title) {
        CQuoteColumn* made = model.PlaceColumn(
            -1, CColumnSlot::MakeColumn(platform::ui::kNoWindow, title, kUserColumnType, 0),
            kWidth);
        EXPECT_NE(made, nullptr);
        return dynamic_cast<CQuoteColumnUser&>(*made);
    }
    LoggingColumn& AddLoggingColumn(int32_t typeId = 2) {
        auto made = std::make_unique<LoggingColumn>(columnLog, typeId);
        // Taken before the move: the pointer changes owner but the column stays where it is, so
        // the reference holds for as long as the model keeps the column.
        LoggingColumn& column = *made;
        model.PlaceColumn(-1, std::move(made), kWidth);
        return column;
    }
    // The row the model finds for the handle of the row now at `row`.
    int32_t FoundRow(int32_t row) const {
        return model.RowOfQuote(model.GetRowItem(row)->GetQuoteHandle());
    }

    // The order of these members matters. The model is built last, from a finished feed, and
    // destroyed first, while the feed and the column log it may still reach are alive.
    FeedStandIn feed;
    std::vector<std::string> columnLog;
    CQuoteSheetModel model{feed};
};

// Subscribing happens inside the sheet lock, releasing and asking for the
// quote outside it: the feed's own locks come after the sheet's.
TEST_F(QuoteSheetModelTest, SetRowSymbolSubscribesInsideTheLockAndReleasesOutside) {
    AddLoggingColumn();
    EXPECT_EQ(model.SetRowSymbol("IBM", 2), 2);
    EXPECT_EQ(model.GetRowCount(), 3);
    // Rows 0 to 2 are first made empty, each announced to the column. Row 2 is then taken out and
    // announced again once it has its symbol and handle, so the column sees both together.
    EXPECT_EQ(columnLog, (std::vector<std::string>{"AddRow ", "AddRow ", "AddRow ", "RemoveRow ",
                                                   "AddRow IBM handle"}));
    EXPECT_EQ(feed.log, (std::vector<std::string>{"subscribe IBM (locked)", "request 1000"}));
    EXPECT_EQ(model.RowOfQuote(1000), 2);

    feed.log.clear();
    // An empty symbol gives up the handle but keeps the row, which is why -1 below appends at row
    // 3 and not at 2.
    EXPECT_EQ(model.SetRowSymbol("", 2), 2);
    EXPECT_EQ(feed.log, (std::vector<std::string>{"release 1000"}));
    EXPECT_EQ(model.RowOfQuote(1000), -1);
    EXPECT_EQ(model.SetRowSymbol("MSFT", -1), 3);
    EXPECT_EQ(model.GetRowItem(3)->GetGrid(), &model);
}

// The lookup by quote handle follows every change of the rows' order.
TEST_F(QuoteSheetModelTest, RowsFoundByHandleFollowInsertDeleteMoveAndSort) {
    SetSymbols({"A", "B", "C", "D"});
    model.InsertEmptyRow(1);
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"A", "", "B", "C", "D"}));
    EXPECT_EQ(FoundRow(4), 4);
    EXPECT_TRUE(model.DeleteRow(0));
    // Four rows are left after the first deletion, so index 4 is already out of range.
    EXPECT_FALSE(model.DeleteRow(4));
    EXPECT_EQ(FoundRow(3), 3);

    EXPECT_EQ(model.MoveRow(3, 0), 0);
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"D", "", "B", "C"}));
    EXPECT_EQ(FoundRow(0), 0);
    EXPECT_EQ(FoundRow(3), 3);

    CQuoteColumnUser& name = AddTextColumn("Name");
    // The empty row gets no text, so the sort has to place a row without a value; it goes last,
    // after "delta".
    for (const auto& [row, text] :
         std::vector<std::pair<int32_t, std::string>>{{0, "delta"}, {2, "bravo"}, {3, "charlie"}}) {
        name.SetText(*model.GetRowItem(row), text);
    }
    EXPECT_TRUE(model.ClickSortColumn(0, false));
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"B", "C", "D", ""}));
    // Stops before row 3, the empty row, which has no handle to look up.
    for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(FoundRow(row), row);
    model.ClearAllRows();
    EXPECT_EQ(model.GetRowCount(), 0);
    EXPECT_EQ(model.RowOfQuote(1001), -1);
}

// A row dragged past the last row lands after empty rows that fill up to
// the row above the target.
TEST_F(QuoteSheetModelTest, MoveRowPutsTheRowAtTheTargetOrPastTheEnd) {
    struct Case {
        int32_t row;
        int32_t target;
        int32_t placed;
        std::vector<std::string> symbols;
    };
    // The row is taken out before it is placed. For 0->3 two rows remain, so A lands at 2. For
    // 1->6 A and C remain, empty rows fill 2 to 4 and B lands at 5, one above the target. A target
    // of -1 means the end.
    const std::vector<Case> cases = {
        {0, 2, 2, {"B", "C", "A"}},  {2, 0, 0, {"C", "A", "B"}},
        {0, 3, 2, {"B", "C", "A"}},  {1, 6, 5, {"A", "C", "", "", "", "B"}},
        {1, -1, 2, {"A", "C", "B"}},
    };
    for (const Case& c : cases) {
        // The case before may have left more rows than three, as 1->6 leaves six; the surplus is
        // deleted so that each case starts from A, B, C.
        SetSymbols({"A", "B", "C"});
        while (model.GetRowCount() > 3) model.DeleteRow(3);
        EXPECT_EQ(model.MoveRow(c.row, c.target), c.placed) << c.row << "->" << c.target;
        EXPECT_EQ(Symbols(), c.symbols) << c.row << "->" << c.target;
    }
}

TEST_F(QuoteSheetModelTest, SortKeysFollowMovedColumnsAndGoWithTheirColumns) {
    SetSymbols({"A", "B", "C"});
    CQuoteColumnUser& first = AddTextColumn("First");
    CQuoteColumnUser& second = AddTextColumn("Second");
    for (const auto& [row, a, b] : std::vector<std::tuple<int32_t, const char*, const char*>>{
             {0, "x", "3"}, {1, "y", "1"}, {2, "x", "2"}}) {
        first.SetText(*model.GetRowItem(row), a);
        second.SetText(*model.GetRowItem(row), b);
    }
    // Neither a column past the end nor a slot without a column can be sorted by, and neither
    // attempt leaves a key behind.
    EXPECT_FALSE(model.ClickSortColumn(5, false));
    model.InsertEmptyColumn(0, kWidth);
    EXPECT_FALSE(model.ClickSortColumn(0, false));
    EXPECT_TRUE(model.GetSortKeys().empty());

    EXPECT_TRUE(model.ClickSortColumn(1, false));
    // Passing true adds a second key after the first. "First" puts A and C (both "x") before B
    // ("y"); "Second" then orders C ("2") before A ("3").
    EXPECT_TRUE(model.ClickSortColumn(2, true));
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"C", "A", "B"}));

    model.SwapColumns(1, 2);
    // Keys hold column positions, so after a swap or a deletion they are brought up to date here.
    // Their priority stays: "First" remains the leading key though it now stands at 2.
    model.FollowSortColumns();
    ASSERT_EQ(model.GetSortKeys().size(), 2u);
    EXPECT_EQ(model.GetSortKeys()[0].column, 2);
    EXPECT_EQ(model.GetSortKeys()[1].column, 1);

    EXPECT_TRUE(model.DeleteColumn(2));
    model.FollowSortColumns();
    ASSERT_EQ(model.GetSortKeys().size(), 1u);
    EXPECT_EQ(model.GetSortKeys()[0].column, 1);
    // Only "Second" is left as a key, with B "1", C "2" and A "3".
    EXPECT_TRUE(model.SortRows());
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"B", "C", "A"}));
    model.ClearSortKeys();
    EXPECT_FALSE(model.SortRows());
}

// Pasted text fills consecutive rows; the cells leave as CSV, only rows
// with a quote handle, fields that need it quoted.
TEST_F(QuoteSheetModelTest, PastedSymbolsFillRowsAndTheCellsLeaveAsCsv) {
    SetSymbols({"A"});
    // Commas and line ends both separate symbols, and a run of them yields no empty row. With -1
    // the three symbols go after A; "JPM" at 2 then replaces MSFT.
    EXPECT_EQ(model.PutSymbols("IBM,\r\nMSFT\n\nDELL", -1), 3);
    EXPECT_EQ(model.PutSymbols("JPM", 2), 1);
    EXPECT_EQ(model.PutSymbols(",\n", 0), 0);
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"A", "IBM", "JPM", "DELL"}));

    model.InsertEmptyColumn(-1, kWidth);
    CQuoteColumnUser& note = AddTextColumn("Note, \"quoted\"");
    note.SetText(*model.GetRowItem(0), "one,two");
    note.SetText(*model.GetRowItem(1), "plain");
    model.InsertEmptyRow(1);
    // The slot without a column still takes a field, hence the leading commas. The empty row 1 is
    // left out, and JPM and DELL have no note. Quotes within a quoted field are doubled.
    EXPECT_EQ(model.DataAsCsv(),
              ",\"Note, \"\"quoted\"\"\"\n"
              ",\"one,two\"\n"
              ",plain\n"
              ",\n"
              ",\n");
    std::vector<std::string> symbols{"kept"};
    // Appends to what the list holds and skips the empty row, while RowsBySymbol gives real row
    // positions: JPM is at 3, counting that row.
    model.GetSymbols(symbols);
    EXPECT_EQ(symbols, (std::vector<std::string>{"kept", "A", "IBM", "JPM", "DELL"}));
    EXPECT_EQ(model.RowsBySymbol().at("JPM"), 3);
}

TEST_F(QuoteSheetModelTest, ValuesByIndexAndTitle) {
    SetSymbols({"A", "B"});
    CQuoteColumnUser& shares = AddTextColumn("Shares");
    shares.SetText(*model.GetRowItem(0), "12.5");
    EXPECT_EQ(model.GetColumnValueByIndex(0, 0), 12.5);
    EXPECT_EQ(model.GetColumnValueByTitle(0, "Shares"), 12.5);
    // In turn: a row before the first, a row past the last, a column past the last, and a cell
    // without text.
    for (const auto& [row, column] :
         std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {2, 0}, {0, 1}, {1, 0}}) {
        EXPECT_EQ(model.GetColumnValueByIndex(row, column), kNoValue) << row << "," << column;
    }
    EXPECT_EQ(model.GetColumnValueByTitle(0, "shares"), kNoValue);
    EXPECT_EQ(model.FindColumn(kUserColumnType, "Shares"), 0);
    EXPECT_EQ(model.FindColumn(2, "Shares"), -1);
    EXPECT_TRUE(model.ClearColumn(0));
    EXPECT_EQ(model.GetColumnValueByIndex(0, 0), kNoValue);
}

// A deleted row's user-value entries go with it; a row that only changes
// its symbol keeps them.
TEST_F(QuoteSheetModelTest, ADeletedRowsEntriesGoWithIt) {
    CQuoteColumnUser& user = AddTextColumn("Note");
    SetSymbols({"A", "B"});
    user.SetText(*model.GetRowItem(0), "first");
    user.SetText(*model.GetRowItem(1), "second");
    // Setting a symbol calls RemoveRow and then AddRow on the columns, as the first test's log
    // shows; the entry has to outlive that pair.
    model.SetRowSymbol("Z", 0);
    EXPECT_EQ(user.GetEntryCount(), 2);
    model.DeleteRow(0);
    EXPECT_EQ(user.GetEntryCount(), 1);
    model.ClearAllRows();
    EXPECT_EQ(user.GetEntryCount(), 0);
}

TEST_F(QuoteSheetModelTest, ScriptColumnsSetTheFlagWhileThereIsOne) {
    EXPECT_FALSE(model.HasScriptColumns());
    AddLoggingColumn(kScriptColumnType);
    EXPECT_TRUE(model.HasScriptColumns());
    // Placing at an index that is in use replaces the column there, so the only script column goes
    // and the flag with it.
    model.PlaceColumn(0, std::make_unique<LoggingColumn>(columnLog), kWidth);
    EXPECT_FALSE(model.HasScriptColumns());
    model.InsertColumn(0, std::make_unique<LoggingColumn>(columnLog, kScriptColumnType), kWidth);
    EXPECT_TRUE(model.HasScriptColumns());
    EXPECT_TRUE(model.ClearColumn(0));
    EXPECT_FALSE(model.HasScriptColumns());
}

// A layout's columns and rows come in whole: the old rows go (their
// handles with them), the new ones are subscribed and asked for outside the
// lock, the keys go.
TEST_F(QuoteSheetModelTest, ReplaceContentsSubscribesTheNewRowsAndDropsTheKeys) {
    SetSymbols({"OLD"});
    AddTextColumn("Old");
    ASSERT_TRUE(model.ClickSortColumn(0, false));

    std::vector<CQuoteSheetModel::SlotPtr> columns;
    columns.push_back(model.NewSlot(kWidth));
    columns.back()->ReplaceColumn(std::make_unique<LoggingColumn>(columnLog));
    std::vector<CQuoteSheetModel::RowPtr> rows;
    for (const char* symbol : {"NEW", ""}) {
        // Rows are built without a handle; ReplaceContents subscribes them. It does so before the
        // columns hear of them, as "AddRow NEW handle" shows.
        rows.push_back(model.NewRow());
        rows.back()->SetSymbol(symbol);
    }
    model.ReplaceContents(std::move(columns), &rows);
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"NEW", ""}));
    EXPECT_EQ(feed.log, (std::vector<std::string>{"subscribe NEW (locked)", "request 1001"}));
    EXPECT_EQ(columnLog, (std::vector<std::string>{"AddRow NEW handle", "AddRow "}));
    EXPECT_EQ(model.RowOfQuote(1001), 0);
    EXPECT_EQ(model.RowOfQuote(1000), -1);
    EXPECT_TRUE(model.GetSortKeys().empty());

    // Without rows only the columns change.
    model.ReplaceContents({}, nullptr);
    EXPECT_EQ(model.GetColumnCount(), 0);
    EXPECT_EQ(model.GetRowCount(), 2);
}

}  // namespace
