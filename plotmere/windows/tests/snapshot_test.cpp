// The chart's snapshot panel: its cells, sizing, flashes, menu and record.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/window.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/quotes/quote_field_table.h"
#include "plotmere/windows/snapshot/snapshot_wnd.h"
#include "zeb/fake/fake_adapter.h"

using namespace platform::ui;

namespace {

// Chooses one command from the next menu and keeps its items' texts.
class OneChoice final : public MenuRunner {
public:
    // Writes the texts flat: each top-level item in order, with a popup's entries directly after
    // the item that opens it and marked "> ". The answer is the preset choice whatever the menu
    // holds, and it stays set for later clicks until a test changes it.
    uint32_t Track(const Menu& menu, uint32_t, Point, WindowHandle) override {
        texts.clear();
        for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
            const Menu::Item* item = menu.ItemAt(i);
            texts.push_back(item->text);
            // Taken while the menu is up, before the chosen command is returned, so it shows the
            // state the click found and not the one it leads to. A menu without this item leaves
            // the old value standing.
            if (item->id == CSnapshotWnd::kCmdVertical) verticalChecked = item->checked;
            if (!item->IsPopup()) continue;
            for (int32_t j = 0; j < item->popup->GetItemCount(); ++j) {
                texts.push_back("> " + item->popup->ItemAt(j)->text);
            }
        }
        return choice;
    }
    uint32_t choice = 0;
    bool verticalChecked = false;
    std::vector<std::string> texts;
};

class SnapshotPanel : public ::testing::Test {
protected:
    // The fake feed and the clock are set before the panel exists, so that it starts from a known
    // time. A fatal check that fails here makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        zebfake::Reset();
        platform::SetMonotonicMillisecondsForTesting(now);
        SetMenuRunner(&menus);
        ASSERT_TRUE(chartWindow.Create(nullptr, {0, 0, 600, 400}, kWsVisible));
        panel = std::make_unique<CSnapshotWnd>(&chart);
        ASSERT_TRUE(panel->CreatePanel(&chartWindow));
        panel->ShowWindow(true);
        // Completed before a test sets the symbol. The numbers agree with each other: 101.25
        // against a previous close of 100 is a net change of 1.25. The list has no
        // ZEB_QF_LAST_TRADE, the field the flash test updates.
        zebfake::CompleteQuote(
            "IBM", {"Intl Business Machines",
                    {{ZEB_QF_LAST, 101.25}, {ZEB_QF_PREV_CLOSE, 100}, {ZEB_QF_NET_CHANGE, 1.25}},
                    {{ZEB_QF_TEXT2, "NYSE"}}});
    }
    // The panel goes before the window it was created on. The menu runner is a member of the
    // fixture, so its pointer has to be withdrawn before the fixture dies.
    void TearDown() override {
        panel.reset();
        chartWindow.DestroyWindow();
        SetMenuRunner(nullptr);
        // Tests install lambdas here that may hold references to their own locals, which are gone
        // by now. The hooks are cleared before the pump below, so that no late message can call
        // one.
        GetMarketServices() = {};
        GetViewServices() = {};
        PumpPostedMessages();
        platform::SetMonotonicMillisecondsForTesting(std::nullopt);
        zebfake::Reset();
    }

    // Paints until the panel has sized itself to its cells.
    std::unique_ptr<ImageContext> Paint() {
        // Draw can resize the panel, and then the image just painted has the old size. A round
        // counts only if the client area is the same before and after Draw; otherwise the next
        // round paints again at the new size.
        for (int round = 0; round < 3; ++round) {
            PumpPostedMessages();
            const Rect client = panel->GetClientRect();
            // A panel without a width or height still gets an image of at least one pixel each
            // way, so the first Draw has something to measure and paint on.
            auto image = std::make_unique<ImageContext>(std::max(client.Width(), 1),
                                                        std::max(client.Height(), 1));
            panel->Draw(*image);
            if (panel->GetClientRect() == client) return image;
        }
        ADD_FAILURE() << "the panel keeps resizing";
        // ADD_FAILURE does not stop the test, so callers still need an image they can dereference.
        return std::make_unique<ImageContext>(1, 1);
    }
    // Takes client coordinates and sends screen coordinates, as non-client mouse messages carry
    // them. The message is a non-client one because the panel reports its inside as caption.
    // SendMessage returns after the menu has been tracked and its command handled, so tests check
    // the result on the next line.
    void RightClick(Point client) {
        panel->ClientToScreen(client);
        panel->SendMessage(kWmNcRButtonUp, kHtCaption, MakePointParam(client.x, client.y));
    }
    // Read from the chart at each call and never below 1, so that positions computed from it still
    // differ from row to row.
    int32_t Row() const { return std::max(chart.lineHeight, 1); }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (int32_t i = 0; i < panel->GetCellCount(); ++i)
            labels.push_back(panel->GetCell(i)->label);
        return labels;
    }

    // Milliseconds. Changing this alone moves no clock: the new value has to be passed to
    // SetMonotonicMillisecondsForTesting again.
    uint64_t now = 1'000'000;
    OneChoice menus;
    // The panel is built with this object's address, so it is declared ahead of the panel and
    // outlives it.
    CChartData chart;
    Window chartWindow;
    std::unique_ptr<CSnapshotWnd> panel;
};

TEST_F(SnapshotPanel, ANewSymbolShowsThreeCellsStackedExactlyThreeRowsHigh) {
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Sym", "Trd", "N%"}));
    EXPECT_EQ(panel->GetCell(1)->caption, "Trade");
    EXPECT_EQ(panel->GetCell(1)->column->GetFieldId(), ZEB_QF_LAST_TRADE);
    panel->SetSymbol("IBM");
    // One handle serves all three cells; the cells do not each open their own.
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 1);
    Paint();
    const Rect client = panel->GetClientRect();
    // Stacked cells take one row each, so the height grows with the cell count while the width
    // stays that of a single label and value.
    EXPECT_EQ(client.Height(), 3 * Row());
    EXPECT_EQ(client.Width(), panel->GetLabelWidth() + panel->GetValueWidth());
    EXPECT_GT(panel->GetValueWidth(), 2 * chart.spaceWidth);
    EXPECT_EQ(panel->SendMessage(kWmNcHitTest, 0, MakePointParam(5, 5)), kHtCaption);

    panel->SetSymbol("MSFT");
    // Changing the symbol must give back the old handle as well as take a new one, or the count
    // for IBM would stay at 1.
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 0);
    EXPECT_EQ(zebfake::QuoteHandleCount("MSFT"), 1);
}

TEST_F(SnapshotPanel, APairQuotesItsFirstLongSymbolButShowsOnlyTheBackground) {
    // Knows a single pair and refuses everything else, which gives the test both outcomes of the
    // lookup.
    GetMarketServices().firstLongSymbol = [](const std::string& pair, std::string& symbol) {
        if (pair != "#IBM-MSFT") return false;
        symbol = "IBM";
        return true;
    };
    // Sized by hand and drawn directly rather than through Paint, so the sample points below fit:
    // two opposite corners and the middle of an 80 by 40 area.
    panel->MoveWindow({0, 0, 80, 40});
    panel->SetSymbol("#IBM-MSFT");
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 1);
    const Rect client = panel->GetClientRect();
    ImageContext image(client.Width(), client.Height());
    panel->Draw(image);
    for (const Point p : {Point{0, 0}, Point{40, 20}, Point{79, 39}}) {
        EXPECT_EQ(image.GetPixel(p.x, p.y), chart.colors[28]) << p.x << "," << p.y;
    }
    // The lookup returns false for this name, so the panel must end without a handle instead of
    // keeping the one for IBM.
    panel->SetSymbol("#UNKNOWN");
    EXPECT_EQ(panel->GetQuoteHandle(), 0u);
}

TEST_F(SnapshotPanel, HorizontalIsOneRowHighAndAsWideAsAllCells) {
    int modified = 0;
    GetViewServices().markMainFrameModified = [&modified] {
        ++modified;
        return nullptr;
    };
    panel->SetSymbol("IBM");
    Paint();
    menus.choice = CSnapshotWnd::kCmdVertical;
    RightClick({2, 2});
    // The check mark was recorded when the menu opened, with the panel still vertical; the command
    // ran afterwards. That is why this is true and the next line expects the opposite.
    EXPECT_TRUE(menus.verticalChecked);
    EXPECT_FALSE(panel->IsVertical());
    // One command marks the main frame modified exactly once; the painting and sizing before it do
    // not count.
    EXPECT_EQ(modified, 1);
    Paint();
    const Rect client = panel->GetClientRect();
    EXPECT_EQ(client.Height(), Row());
    EXPECT_EQ(client.Width(), 3 * (panel->GetLabelWidth() + panel->GetValueWidth()));

    // The second cell, by where it is across.
    menus.choice = 0;
    // One pixel past the first cell's label and value, so dividing x by the cell width gives index
    // 1. With choice 0 the click only records the cell.
    RightClick({panel->GetLabelWidth() + panel->GetValueWidth() + 1, 2});
    EXPECT_EQ(panel->GetClickedCell(), 1);
}

// Before the first paint the cells have no width: a right click side by
// side finds no cell instead of dividing by zero.
TEST_F(SnapshotPanel, AClickBeforeThePanelHasWidthsFindsNoCell) {
    // Paint is left out on purpose here: it would give the cells their widths. The first click
    // only turns the panel horizontal, where cells are looked up by x.
    menus.choice = CSnapshotWnd::kCmdVertical;
    RightClick({1, 1});
    ASSERT_FALSE(panel->IsVertical());
    menus.choice = CSnapshotWnd::kCmdDeleteCell;
    RightClick({5, 1});
    // The delete command still arrives, but with index -1 it has no cell to act on, so all three
    // remain.
    EXPECT_EQ(panel->GetClickedCell(), -1);
    EXPECT_EQ(panel->GetCellCount(), 3);
}

TEST_F(SnapshotPanel, TheFieldsMenuPutsTradeExchangeIntoTheClickedCell) {
    panel->SetSymbol("IBM");
    Paint();
    menus.choice = 34922;
    // One pixel into the second row, which is cell 1 when the cells are stacked.
    RightClick({2, Row() + 1});
    // Four top-level texts and 26 popup entries. "Fields" is the last of the four, at index 3, so
    // its entries begin at index 4 and 4 + 12 is the thirteenth of them.
    EXPECT_EQ(menus.texts.size(), 4u + 26u);
    EXPECT_EQ(menus.texts[0], "Vertical Orientation");
    EXPECT_EQ(menus.texts[3], "Fields");
    EXPECT_EQ(menus.texts[4 + 12], "> Trade Exchange");
    ASSERT_EQ(panel->GetClickedCell(), 1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Sym", "TEx", "N%"}));
    EXPECT_EQ(panel->GetCell(1)->caption, "TrdExch");
    EXPECT_EQ(panel->GetCell(1)->column->GetFieldId(), ZEB_QF_TEXT2);
    std::string text;
    panel->GetCell(1)->column->GetText(panel->GetItem(), text);
    EXPECT_EQ(text, "NYSE");

    // Commands past the table, and cells that aren't there, change nothing.
    panel->SendMessage(kWmCommand, kFirstQuoteFieldCommand + kQuoteFieldCount);
    // The click falls in row index 5 while only cells 0 to 2 exist. The list is filled with empty
    // cells up to that index, so three cells become six.
    menus.choice = CSnapshotWnd::kCmdInsertCell;
    RightClick({2, 5 * Row() + 1});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Sym", "TEx", "N%", "", "", ""}));
    // Deleting cell 0 moves the others up by one, and the empty cells at the end stay.
    menus.choice = CSnapshotWnd::kCmdDeleteCell;
    RightClick({2, 1});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"TEx", "N%", "", "", ""}));
}

// A change flashes its cell from the tick that brought it until the first
// timer tick 3 seconds on: 3 to 4 seconds.
TEST_F(SnapshotPanel, AChangedValueFlashesForThreeToFourSeconds) {
    panel->SetSymbol("IBM");
    Paint();
    now += 400;
    platform::SetMonotonicMillisecondsForTesting(now);
    zebfake::RunOnFeedThread([] { zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 102.0}}); });
    // Only the cell whose column shows the updated field flashes: cell 1 holds ZEB_QF_LAST_TRADE,
    // cell 0 does not.
    EXPECT_TRUE(panel->GetItem().IsFlashing(1));
    EXPECT_FALSE(panel->GetItem().IsFlashing(0));
    const std::unique_ptr<ImageContext> flashing = Paint();
    // One pixel into the value part. The heights used below are the middle of the second row,
    // which flashes, and of the first, which keeps the background.
    const int32_t x = panel->GetLabelWidth() + 1;
    EXPECT_EQ(flashing->GetPixel(x, Row() + Row() / 2), chart.colors[31]);
    EXPECT_EQ(flashing->GetPixel(x, Row() / 2), chart.colors[28]);

    // The change came at 1,000,400. The timer message is sent by hand, first one millisecond
    // before kFlashDuration has passed, then at exactly that age, which already ends the flash.
    // Time alone ends nothing; the tick does.
    now += CSnapshotWnd::kFlashDuration - 1;
    platform::SetMonotonicMillisecondsForTesting(now);
    panel->SendMessage(kWmTimer, CSnapshotWnd::kFlashTimer);
    EXPECT_TRUE(panel->GetItem().IsFlashing(1));
    now += 1;
    platform::SetMonotonicMillisecondsForTesting(now);
    panel->SendMessage(kWmTimer, CSnapshotWnd::kFlashTimer);
    EXPECT_FALSE(panel->GetItem().IsFlashing(1));
    EXPECT_EQ(Paint()->GetPixel(x, Row() + Row() / 2), chart.colors[28]);
}

// gtest builds a new fixture for each test, so each one gets its own temporary directory, which
// QTemporaryDir removes again with its files.
class SnapshotRecord : public SnapshotPanel {
protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // A failed ASSERT returns from this helper only, and the calling test carries on. The file is
    // closed here so that the record can be opened for reading next.
    void SaveTo(const std::string& path, const CSnapshotWnd& from) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        from.Save(file);
        file.Close();
    }
    // An exception from Load passes through to the test and fails it, so tests that expect one
    // call Load themselves.
    void LoadFrom(const std::string& path, CSnapshotWnd& into) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        into.Load(file);
    }
    QTemporaryDir dir;
};

TEST_F(SnapshotRecord, TheRecordRoundTrips) {
    panel->SetSymbol("IBM");
    Paint();
    // The three clicks all hit the first cell. It becomes Trade Exchange, then an empty cell is
    // inserted ahead of it, then the panel turns horizontal. The cells are now empty, TEx, Trd and
    // N%.
    menus.choice = 34922;
    RightClick({2, 1});
    menus.choice = CSnapshotWnd::kCmdInsertCell;
    RightClick({2, 1});
    menus.choice = CSnapshotWnd::kCmdVertical;
    RightClick({2, 1});
    const std::string path = Path("snapshot.bin");
    SaveTo(path, *panel);

    CSnapshotWnd copy(&chart);
    ASSERT_TRUE(copy.CreatePanel(&chartWindow));
    LoadFrom(path, copy);
    EXPECT_FALSE(copy.IsVertical());
    ASSERT_EQ(copy.GetCellCount(), 4);
    EXPECT_EQ(copy.GetCell(0)->label, "");
    EXPECT_EQ(copy.GetCell(0)->column, nullptr);
    EXPECT_EQ(copy.GetCell(1)->label, "TEx");
    EXPECT_EQ(copy.GetCell(1)->caption, "TrdExch");
    ASSERT_NE(copy.GetCell(1)->column, nullptr);
    EXPECT_EQ(copy.GetCell(1)->column->GetFieldId(), ZEB_QF_TEXT2);
    EXPECT_EQ(copy.GetCell(3)->column->GetFieldId(), ZEB_QF_PERCENT_CHANGE);
    // The symbol is set after loading, so this shows that the restored column works on a live
    // quote and not only that its id came back.
    copy.SetSymbol("IBM");
    std::string text;
    copy.GetCell(1)->column->GetText(copy.GetItem(), text);
    EXPECT_EQ(text, "NYSE");
}

// Cells of a kind that is no quote field load empty; a damaged record
// changes nothing and says so.
TEST_F(SnapshotRecord, ForeignKindsLoadEmptyAndDamagedRecordsChangeNothing) {
    const std::string path = Path("odd.bin");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        file.BeginGroup();
        file.BeginGroup();
        file.WriteInt(340, 1);
        file.WriteInt(131, 2);
        file.EndGroup();
        file.BeginGroup();
        // Each cell is a group within a group, and entry 132 carries the kind. Kind 13 loads
        // without a column and kind 2 with one, yet both count as cells.
        for (const int32_t kind : {13, 2}) {
            file.BeginGroup();
            file.BeginGroup();
            file.WriteString(212, "Field");
            file.WriteString(346, "F");
            file.WriteInt(132, kind);
            file.EndGroup();
            file.EndGroup();
        }
        file.EndGroup();
        file.EndGroup();
        file.Close();
    }
    LoadFrom(path, *panel);
    ASSERT_EQ(panel->GetCellCount(), 2);
    EXPECT_EQ(panel->GetCell(0)->column, nullptr);
    EXPECT_NE(panel->GetCell(1)->column, nullptr);

    // The cell list written below is always empty, so none of these counts matches it: a few too
    // many, far too many, and negative.
    for (const int32_t count : {3, 100000, -1}) {
        {
            CTaggedFile file;
            ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
            file.BeginGroup();
            file.BeginGroup();
            file.WriteInt(340, 0);
            file.WriteInt(131, count);
            file.EndGroup();
            file.BeginGroup();
            file.EndGroup();
            file.EndGroup();
            file.Close();
        }
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        EXPECT_THROW(panel->Load(file), CWorkspaceException) << count;
        // The two cells are those of the record loaded above. Load therefore has to read and check
        // the whole record before it changes the panel.
        EXPECT_EQ(panel->GetCellCount(), 2);
        EXPECT_TRUE(panel->IsVertical());
    }
}

// Random changes to a saved record: read or refused, never a crash.
TEST_F(SnapshotRecord, RandomRecordsAreReadSafely) {
    const std::string good = Path("good.bin");
    SaveTo(good, *panel);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixed seed gives the same 300 records in every run, so a failing round can be repeated.
    std::mt19937 random(123);
    const std::string path = Path("random.bin");
    for (int round = 0; round < 300; ++round) {
        std::string mutated = bytes;
        // One to eight bytes are overwritten; a byte can be hit twice or receive the value it
        // already had.
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i)
            mutated[random() % mutated.size()] = static_cast<char>(random());
        // Every fifth round also cuts the record to between 0 and size - 1 bytes, so even an empty
        // file is possible.
        if (round % 5 == 0) mutated.resize(random() % mutated.size());
        {
            // The block closes the stream, and so writes out the bytes, before the file is opened
            // for reading.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << mutated;
        }
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        try {
            // The panel is not reset between rounds, so each load starts from whatever the last
            // accepted record left. An exception of another type is not caught and fails the test.
            panel->Load(file);
        } catch (const CWorkspaceException&) {
        }
        EXPECT_LE(panel->GetCellCount(), CSnapshotWnd::kMaxCells);
    }
}

}  // namespace
