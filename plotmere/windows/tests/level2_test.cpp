// The level-2 window: the band rule, the symbol and its lock, layouts and
// ".llo" files, and a painted book.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/windows/install_market_windows.h"
#include "plotmere/windows/level2/level2_bands.h"
#include "plotmere/windows/level2/level2_layout.h"
#include "plotmere/windows/level2/level2_wnd.h"
#include "zeb/fake/fake_adapter.h"

using namespace platform::ui;

namespace {

// COLORREF keeps red in the low byte, so 0xCCFFFF is a pale yellow. The band cases pass it as the
// plain row colour, and the painting test expects the same value from a window with default
// colours, so the two must stay equal.
constexpr COLORREF kBack = 0xCCFFFF;

// A row moves on to the next level colour when its price differs from the row just above. With
// four default colours the prices 10.00, 10.00, 9.99, 9.98, 9.97 use levels 1, 1, 2, 3, 4, and
// 9.96 and 9.95 fall back to kBack.
TEST(Level2Bands, ConsecutiveEqualPricesShareALevelColour) {
    const Level2LevelColors levels = DefaultLevel2Colors().bidLevels;
    const std::vector<double> prices{10.00, 10.00, 9.99, 9.98, 9.97, 9.96, 9.95};
    struct Case {
        const char* name;
        Level2LevelColors levels;
        std::vector<double> prices;
        bool showOnlyColored;
        std::vector<COLORREF> expected;
    };
    // kColorNone ends the colouring at that level and does not just skip it. Levels 3 and 4 still
    // hold colours here, yet 9.98 and 9.97 come out as kBack.
    Level2LevelColors oneLevel = levels;
    oneLevel[1] = kColorNone;
    Level2LevelColors none = levels;
    none[0] = kColorNone;
    // With showOnlyColored the result is cut short, not padded: seven prices give five colours, or
    // an empty list when level 1 has none. A zero price takes the background and uses up no level,
    // so the 10.00 after it still gets the first colour. In 10, 9, 10 the last row counts as a
    // third level, because a price is compared with its neighbour and not with earlier rows.
    const std::vector<Case> cases{
        {"default",
         levels,
         prices,
         false,
         {0x66FFFF, 0x66FFFF, 0xCCFFCC, 0xFFFF99, 0xCCCCFF, kBack, kBack}},
        {"only coloured", levels, prices, true, {0x66FFFF, 0x66FFFF, 0xCCFFCC, 0xFFFF99, 0xCCCCFF}},
        {"level 2 transparent",
         oneLevel,
         prices,
         false,
         {0x66FFFF, 0x66FFFF, kBack, kBack, kBack, kBack, kBack}},
        {"none coloured", none, prices, false, {kBack, kBack, kBack, kBack, kBack, kBack, kBack}},
        {"none coloured, only coloured", none, prices, true, {}},
        {"leading zero", levels, {0, 10.00, 9.99}, false, {kBack, 0x66FFFF, 0xCCFFCC}},
        {"back to a price seen", levels, {10, 9, 10}, false, {0x66FFFF, 0xCCFFCC, 0xFFFF99}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Level2RowColors(c.prices, c.levels, kBack, c.showOnlyColored), c.expected)
            << c.name;
    }
    // The count stops at the first kColorNone, which is why oneLevel gives 1 although later
    // entries are set. It matches the levels that Level2RowColors can hand out.
    EXPECT_EQ(ColoredLevelCount(levels), 4);
    EXPECT_EQ(ColoredLevelCount(oneLevel), 1);
    Level2LevelColors all = levels;
    // With no kColorNone in the array, the count must end at the array's size, ten.
    all.fill(0x123456);
    EXPECT_EQ(ColoredLevelCount(all), 10);
}

class Level2Window : public ::testing::Test {
protected:
    // The fake feed is reset and the scripted dialog service is in place before any window exists.
    // The main frame comes next, since MakeFrame creates its children inside it.
    void SetUp() override {
        zebfake::Reset();
        SetDialogService(&answers);
        ASSERT_TRUE(main.CreateFrame({0, 0, 900, 700}, "PlotmereRT", false));
        InstallMarketWindows();
        // A view that follows a broadcast reads the symbol from here. The lambda captures the
        // fixture, so a test can assign `current` and then broadcast.
        GetViewServices().currentSymbol = [this] { return CurrentSymbol{current, 0, 0}; };
        // Counts the calls, so a test can tell that a command marked the workspace as changed
        // exactly once.
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return &main;
        };
    }
    void TearDown() override {
        // The windows go first, while the view kinds, services and dialog answers they may still
        // use are in place. Posted messages are pumped after that, so that none is left in the
        // queue for the next test.
        main.DestroyWindow();
        InstallChildViewKind(kViewKindLevel2, {});
        InstallChildViewKind(kViewKindQuoteSheet, {});
        // The services hold lambdas that capture this fixture, so they must be dropped before it
        // is destroyed.
        GetViewServices() = {};
        dialogs::SetModalHost(nullptr);
        SetDialogService(nullptr);
        PumpPostedMessages();
        zebfake::Reset();
    }

    // Builds a frame through the installed kind, as the program would, and hands its ownership to
    // the main frame. The returned pointer is borrowed and is dead once the frame is closed. A
    // failed creation gives null.
    CBaseFrame* MakeFrame(const Rect& rect = {10, 10, 616, 310}) {
        std::unique_ptr<CBaseFrame> frame = MakeChildFrame(kViewKindLevel2);
        if (!frame->CreateChild(main, rect, frame->Traits().kindName)) return nullptr;
        return static_cast<CBaseFrame*>(&main.AdoptChild(std::move(frame)));
    }
    // The cast to a reference throws std::bad_cast if the installed kind builds some other view,
    // so a wrong registration fails the test here.
    CLevel2Wnd& Make() {
        CBaseFrame* frame = MakeFrame();
        EXPECT_NE(frame, nullptr);
        return dynamic_cast<CLevel2Wnd&>(*frame->GetView());
    }
    static std::string TitleOf(const CLevel2Wnd& view) {
        return dynamic_cast<const CBaseFrame&>(*view.GetParent()).GetTitleText();
    }
    // The folder belongs to the fixture and is removed with it, so files of one test are not seen
    // by another.
    std::string TempPath(const std::string& name) const {
        return dir.filePath(name.c_str()).toStdString();
    }

    // The bids repeat the prices of the band cases: two rows at 10.00, then five single prices.
    // Seven rows thus give six levels, two more than the default colours cover. The ids run on
    // from the bids to the asks, so no two quotes share one.
    static void Book(const std::string& symbol) {
        zebfake::CompleteBook(symbol,
                              {{1, "ARCA", 10.00, 100},
                               {2, "NSDQ", 10.00, 200},
                               {3, "ABCDEFGH", 9.99, 300},
                               {4, "BRUT", 9.98, 400},
                               {5, "EDGX", 9.97, 500},
                               {6, "ISLD", 9.96, 600},
                               {7, "BATS", 9.95, 700}},
                              {{8, "ARCA", 10.01, 100}, {9, "NSDQ", 10.02, 200}});
    }

    QTemporaryDir dir;
    // Declared before `main`, so it is destroyed after the main frame and its children.
    dialogs::testing::ScriptedDialogService answers;
    MdiFrame main;
    // What the currentSymbol service reports, and so the symbol a broadcast offers to an unlocked
    // view.
    std::string current = "MSFT";
    int modified = 0;
};

TEST_F(Level2Window, TheFrameOfKindEightHoldsAnEmptyBookUntilASymbol) {
    CBaseFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<CLevel2Frame*>(frame), nullptr);
    auto* view = dynamic_cast<CLevel2Wnd*>(frame->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), 0xE900u);
    // Before any symbol is set the title has no space in it. The titles the view writes later
    // start with "Level 2".
    EXPECT_EQ(frame->GetTitleText(), "Level2");
    EXPECT_EQ(view->GetBookHandle(), 0u);
    EXPECT_EQ(view->GetBidColoredCount(), 4);
    EXPECT_EQ(view->GetAskColoredCount(), 4);

    view->SetSymbol("IBM", 0, 0, false);
    EXPECT_NE(view->GetBookHandle(), 0u);
    EXPECT_TRUE(zebfake::BookRequested("IBM"));
    EXPECT_EQ(view->GetWindowText(), "Level 2: IBM");
    EXPECT_EQ(frame->GetTitleText(), "Level 2: IBM");
    // An empty symbol is ignored, whatever the last argument says, so the book for IBM stays open.
    view->SetSymbol("", 0, 0, true);
    EXPECT_EQ(view->GetSymbol(), "IBM");

    // Changing the symbol must give back the old book handle as well as open a new one, or handles
    // would pile up at the feed.
    view->SetSymbol("MSFT", 0, 0, false);
    EXPECT_EQ(zebfake::BookHandleCount("IBM"), 0) << "one handle a symbol change";
    // Closing destroys the frame and its view, so neither pointer may be used after this. The
    // check asks the fake feed instead.
    frame->SendMessage(kWmClose);
    EXPECT_EQ(zebfake::BookHandleCount("MSFT"), 0) << "released with the window";
}

// The lock holds against broadcasts, not against Change Symbol.
TEST_F(Level2Window, TheLockStopsBroadcastsButNotChangeSymbol) {
    CLevel2Wnd& view = Make();
    view.SetSymbol("IBM", 0, 0, false);
    // The view is unlocked, so it drops IBM for the symbol the service reports, which the fixture
    // starts as MSFT.
    view.SendMessage(kWmViewBroadcast, 1, 0);
    EXPECT_EQ(view.GetSymbol(), "MSFT");

    // The command flips the lock and marks the workspace as modified. The count of 1 also shows
    // that the symbol changes before it did not mark anything.
    view.SendMessage(kWmCommand, CLevel2Wnd::kCmdSymbolLock, 0);
    EXPECT_TRUE(view.GetSymbolLock());
    EXPECT_EQ(modified, 1);
    // The service now reports a symbol the view does not have. If either broadcast code got past
    // the lock, the view would show AAPL.
    current = "AAPL";
    view.SendMessage(kWmViewBroadcast, 1, 0);
    view.SendMessage(kWmViewBroadcast, 3, 0);
    EXPECT_EQ(view.GetSymbol(), "MSFT");

    // The script runs in place of the user once the dialog opens. It first checks that the dialog
    // starts with the view's present symbol, then types a new one and accepts it.
    dialogs::ScriptedFakeHost host([](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgExpression::kIdSymbol), "MSFT");
        c.Type(CDlgExpression::kIdSymbol, "ORCL");
        c.Click(kIdOk);
    });
    dialogs::SetModalHost(&host);
    view.SendMessage(kWmCommand, CLevel2Wnd::kCmdChangeSymbol, 0);
    EXPECT_EQ(view.GetSymbol(), "ORCL");
    EXPECT_EQ(zebfake::BookHandleCount("ORCL"), 1);
}

// Hands out a series for each symbol asked and keeps the requests.
class SymbolCheckRouter final : public ISeriesRouter {
public:
    // Registers itself for its own lifetime. A test must create it before setting a symbol, or
    // that request is not recorded.
    SymbolCheckRouter() { SetSeriesRouter(this); }
    ~SymbolCheckRouter() override { SetSeriesRouter(nullptr); }

    // Makes a new series for each call, even for a symbol asked before. The router owns them
    // through unique_ptr, so the pointers handed out stay valid while the vector grows, and
    // ReleaseSeries has nothing to free.
    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t, int32_t, int32_t,
                           WindowHandle, bool) override {
        asked.push_back(symbol);
        series.push_back(std::make_unique<CDataSeries>(symbol, interval, 0, 0));
        return series.back().get();
    }
    void ReleaseSeries(CDataSeries*, WindowHandle) override {}
    void RequestFieldValues(CDataSeries*, int32_t, const std::vector<std::string>&) override {}
    // The servers' answer for the last series asked, as the cache posts it.
    void Answer(const CLevel2Wnd& view, uint32_t code) {
        // Guards the back() below, which is undefined on an empty vector. The assertion leaves
        // this helper but not the calling test.
        ASSERT_FALSE(series.empty()) << "nothing asked";
        // The series pointer travels in the message, so the view can tell which request is
        // answered. The pump delivers it before Answer returns, and callers can check the result
        // at once.
        PostMessage(view.GetHandle(), kWmSeriesUpdate, code,
                    reinterpret_cast<LPARAM>(series.back().get()));
        PumpPostedMessages();
    }

    std::vector<std::string> asked;
    std::vector<std::unique_ptr<CDataSeries>> series;
};

// The book has no word for an unknown symbol: the servers' daily closes do.
// An unknown symbol is told, and the window shows the symbol the servers
// knew before it, or none; a symbol no request can carry is told at once and
// changes nothing.
TEST_F(Level2Window, AnUnknownOrRefusedSymbolIsNotFoundAndLeavesNoBlankWindow) {
    SymbolCheckRouter router;
    CLevel2Wnd& view = Make();
    view.SetSymbol("IBM", 0, 0, false);
    // This answer makes IBM a symbol the servers know, and so the one to go back to when a later
    // symbol fails.
    router.Answer(view, kSeriesLoaded);
    // Types a symbol into the scripted Change Symbol dialog. Old messages are cleared first, so
    // each check sees just those of its own change. The host is a local, so it is taken out again
    // before it goes out of scope.
    const auto changeSymbol = [&](const std::string& typed) {
        answers.messages.clear();
        dialogs::ScriptedFakeHost host([&typed](dialogs::FakeControls& c) {
            c.Type(CDlgExpression::kIdSymbol, typed);
            c.Click(kIdOk);
        });
        dialogs::SetModalHost(&host);
        view.SendMessage(kWmCommand, CLevel2Wnd::kCmdChangeSymbol, 0);
        PumpPostedMessages();
        dialogs::SetModalHost(nullptr);
    };
    // Checks symbol, title and book handle together. With no symbol the title is "Level 2" without
    // a colon, and no handle is expected.
    const auto expectShown = [&](const std::string& symbol) {
        EXPECT_EQ(view.GetSymbol(), symbol);
        EXPECT_EQ(TitleOf(view), symbol.empty() ? "Level 2" : "Level 2: " + symbol);
        EXPECT_EQ(zebfake::BookHandleCount(symbol), symbol.empty() ? 0 : 1);
    };

    // A quote mark or a comma makes the symbol unfit for a request. The message therefore comes
    // without any server answer, and the router has still been asked for IBM alone.
    for (const std::string& refused : std::vector<std::string>{"AB\"CD", "AB,CD"}) {
        SCOPED_TRACE(refused);
        changeSymbol(refused);
        EXPECT_EQ(answers.messages,
                  std::vector<std::string>{"The symbol " + refused + " was not found."});
        expectShown("IBM");
        EXPECT_EQ(router.asked, std::vector<std::string>{"IBM"}) << "nothing more asked for";
    }

    // This one is well formed, so the request goes out and nothing is told until the answer comes.
    changeSymbol("ZZZQ");
    EXPECT_TRUE(answers.messages.empty()) << "not yet answered";
    // Answer takes the last series asked for, which is the one for ZZZQ. The failure must restore
    // IBM with a single handle and give back the handle opened for ZZZQ.
    router.Answer(view, kSeriesFailed);
    EXPECT_EQ(answers.messages, std::vector<std::string>{"The symbol ZZZQ was not found."});
    expectShown("IBM");
    EXPECT_EQ(zebfake::BookHandleCount("ZZZQ"), 0);

    // Nothing known before it: the window shows no symbol at all.
    CLevel2Wnd& fresh = Make();
    // The known symbol is kept per window: IBM was confirmed in the other view, and this new one
    // does not fall back to it.
    fresh.SetSymbol("ZZZX", 0, 0, false);
    router.Answer(fresh, kSeriesFailed);
    EXPECT_EQ(fresh.GetSymbol(), "");
    EXPECT_EQ(TitleOf(fresh), "Level 2");
    EXPECT_EQ(zebfake::BookHandleCount("ZZZX"), 0);
}

// A feed thread's change only asks for a repaint; the window takes it on
// its own thread. A window that has gone is not reached.
TEST_F(Level2Window, FeedChangesRepaintTheWindowByItsHandle) {
    CLevel2Wnd& view = Make();
    view.SetSymbol("IBM", 0, 0, false);
    ImageContext surface(view.GetClientRect().Width(), view.GetClientRect().Height());
    // Handles whatever opening the window has queued, so that the paint below leaves it clean.
    // Without a clean start, the later NeedsPaint check could pass with no feed change at all.
    PumpPostedMessages();
    view.PaintUpdate(surface, view.GetClientRect());
    ASSERT_FALSE(view.NeedsPaint());
    // The change is made on another thread and the window learns of it by a posted message, so
    // NeedsPaint is checked after the pump.
    zebfake::RunOnFeedThread([] { Book("IBM"); });
    PumpPostedMessages();
    EXPECT_TRUE(view.NeedsPaint());

    // A second handle on the same symbol, with a callback that does nothing. It keeps a reader on
    // the IBM book after the window has released its own, so the update below still has a book to
    // change.
    const uint32_t late = ZEBL2Create(
        "IBM", [](uint32_t, int32_t, uint32_t) {}, 0);
    // The view is gone from here on. The update and the pump that follow must get through without
    // touching it.
    view.GetParent()->SendMessage(kWmClose);
    zebfake::RunOnFeedThread([] { zebfake::UpdateBook("IBM", {}, {}); });
    PumpPostedMessages();
    ZEBL2Release(late);
}

TEST_F(Level2Window, APaintedBookShowsItsBandsAndCells) {
    CLevel2Wnd& view = Make();
    // The book is complete before the window asks for it, so the first drawing already has its
    // rows without a pump.
    Book("IBM");
    view.SetSymbol("IBM", 0, 0, false);
    const Rect client = view.GetClientRect();
    ImageContext image(client.Width(), client.Height());
    view.Draw(image);

    // The separator is taken off first, then each half holds three columns of a sixth. With a =
    // 600, half is 300 and c is 100: the bid price cell runs from 100 to 200 and is sampled at x =
    // 197.
    const int32_t a = client.Width() - CLevel2Wnd::kSeparatorWidth;
    const int32_t half = a / 2;
    const int32_t c = a / 6;
    const int32_t row = view.GetRowHeight();
    // Near the right edge of each price cell, clear of its text.
    auto bidAt = [&](int32_t r) { return image.GetPixel(2 * c - 3, r * row + row / 2); };
    const std::vector<COLORREF> bands{0x66FFFF, 0x66FFFF, 0xCCFFCC, 0xFFFF99,
                                      0xCCCCFF, kBack,    kBack};
    // There is no heading row: row r starts at r * row. The colours are those of the "default"
    // band case, now read back from the painted pixels.
    for (int32_t r = 0; r < 7; ++r) EXPECT_EQ(bidAt(r), bands[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(bidAt(8), kBack) << "below the book";
    const int32_t askLeft = half + CLevel2Wnd::kSeparatorWidth;
    // The two asks have different prices, 10.01 and 10.02, so they take the first and second level
    // colours.
    EXPECT_EQ(image.GetPixel(askLeft + 2 * c - 3, row / 2), 0x66FFFFu);
    EXPECT_EQ(image.GetPixel(askLeft + 2 * c - 3, row + row / 2), 0xCCFFCCu);
    // The grid: under each row, and down the column edges.
    EXPECT_EQ(image.GetPixel(5, row - 1), 0u);
    // Sampled near the bottom, well under the last quote: the column lines run the full height and
    // do not stop with the rows.
    EXPECT_EQ(image.GetPixel(c, client.Height() - 2), 0u);
    EXPECT_EQ(image.GetPixel(askLeft + c, client.Height() - 2), 0u);
    // The raised bar between the halves.
    EXPECT_EQ(image.GetPixel(half + 2, 50), GetSysColor(kColorBtnFace));

    Level2ColorsValues colors = view.GetColors();
    // The book has five coloured bid rows, so rows 0 to 4 stay and row 5 is left blank. The line
    // under row r lies at (r + 1) * row - 1, which is why 6 * row - 1 is checked for row 5. The
    // image has to be drawn again, because bidAt reads its pixels.
    colors.showOnlyColoredLevels = 1;
    view.SetColors(colors);
    view.Draw(image);
    EXPECT_EQ(bidAt(4), 0xCCCCFFu);
    EXPECT_EQ(bidAt(5), kBack);
    EXPECT_EQ(image.GetPixel(5, 6 * row - 1), kBack) << "no grid line under a row not drawn";
}

// The workspace's record carries the symbol and the frame's place; a layout
// file carries neither and keeps the window's own.
TEST_F(Level2Window, LayoutsRoundTripWithAndWithoutThePlacement) {
    CLevel2Wnd& source = Make();
    source.SetSymbol("IBM", 0, 0, false);
    // The values set here are meant to differ from the defaults, so that a field lost in the file
    // shows up in the copy. Clearing the third bid level leaves two in the count, which shows that
    // the count is worked out again after loading.
    Level2ColorsValues colors = source.GetColors();
    colors.bidLevels[2] = kColorNone;
    colors.askText = 0x010203;
    colors.showOnlyColoredLevels = 1;
    source.SetColors(colors);
    LogFont font = source.GetFont();
    // A negative height asks for a character height and not a cell height, so the sign has to
    // survive the file too.
    font.height = -20;
    font.SetFaceName("Liberation Serif");
    source.SetFont(font);
    source.SetTitle("Depth");
    source.SetSymbolLock(true);
    const std::string workspace = TempPath("ws.bin");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(workspace, CTaggedFile::kModeWrite));
        source.SaveLayout(file, false);
        file.Close();
    }
    // Created at another place and size than the source, so equal placements at the end can come
    // only from the record.
    CBaseFrame* frame = MakeFrame({40, 40, 500, 300});
    auto& copy = dynamic_cast<CLevel2Wnd&>(*frame->GetView());
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(workspace, CTaggedFile::kModeRead));
        // The second argument is false for a workspace record and true for a layout file, as in
        // the damaged-file test. The record is read from its start, with no version item taken off
        // first.
        copy.LoadLayout(file, false, false);
    }
    EXPECT_EQ(copy.GetSymbol(), "IBM");
    EXPECT_NE(copy.GetBookHandle(), 0u) << "a locked symbol is applied";
    EXPECT_TRUE(copy.GetSymbolLock());
    EXPECT_EQ(copy.GetColors().askText, 0x010203u);
    EXPECT_EQ(copy.GetColors().showOnlyColoredLevels, 1);
    EXPECT_EQ(copy.GetBidColoredCount(), 2);
    EXPECT_EQ(copy.GetFont(), font);
    EXPECT_EQ(copy.GetTitle(), "Depth");
    EXPECT_EQ(frame->GetWindowPlacement().normalPosition,
              dynamic_cast<FrameWindow*>(source.GetParent())->GetWindowPlacement().normalPosition);

    const std::string llo = TempPath("depth.llo");
    // The scripted file dialog gives this path to the save command and again to the load command
    // further down.
    answers.fileAnswer = llo;
    source.SendMessage(kWmCommand, CLevel2Wnd::kCmdSaveLayout, 0);
    ASSERT_EQ(answers.fileAsks, 1);
    EXPECT_EQ(answers.lastFileRequest.filter, "Level 2 Layout(*.llo)|*.llo|All Files (*.*)|*.*||");
    EXPECT_TRUE(answers.lastFileRequest.save);
    CLevel2Wnd& other = Make();
    // Given its own symbol before loading, so the check can tell a symbol that was kept from one
    // that was never set.
    other.SetSymbol("ORCL", 0, 0, false);
    other.SendMessage(kWmCommand, CLevel2Wnd::kCmdLoadLayout, 0);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(other.GetSymbol(), "ORCL");
    EXPECT_EQ(other.GetTitle(), "") << "no title in a layout file";
    EXPECT_EQ(other.GetColors().askText, 0x010203u);
    EXPECT_EQ(other.GetFont(), font);
    {
        // A layout file opens with a version item, tag 100 and value 1000. The damaged-file test
        // writes the same one to get past this point.
        CTaggedFile file;
        ASSERT_TRUE(file.Open(llo, CTaggedFile::kModeRead));
        const CTaggedItem* version = file.ReadItem();
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->GetTag(), 100);
        EXPECT_EQ(version->GetInt(), 1000);
    }
}

// A damaged record changes nothing and says why; a file that is not a
// layout is refused.
TEST_F(Level2Window, ADamagedLayoutLeavesTheWindowAsItWas) {
    CLevel2Wnd& view = Make();
    view.SetSymbol("IBM", 0, 0, false);
    const Level2ColorsValues before = view.GetColors();
    const std::string path = TempPath("bad.llo");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        file.WriteInt(100, 1000);
        file.BeginGroup();
        file.BeginGroup();
        // A readable colour comes before a font blob that is too short. A loader that applied
        // items while reading would have changed the colour by the time it met the bad font, so
        // the whole record must be read before anything is applied.
        file.WriteInt(287, 0x000001);
        const uint8_t shortFont[20] = {};
        file.WriteBlob(106, shortFont, sizeof shortFont);
        file.EndGroup();
        file.EndGroup();
        file.Close();
    }
    // LoadLayoutFile turns the failure into a message and returns false. LoadLayout, called
    // further down, lets the CWorkspaceException through to its caller.
    EXPECT_FALSE(view.LoadLayoutFile(path));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find("Load Error"), std::string::npos);
    EXPECT_EQ(view.GetColors().bidText, before.bidText);

    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        // Takes off the version item, since LoadLayout expects to start at the group behind it.
        ASSERT_NE(file.ReadItem(), nullptr);
        EXPECT_THROW(view.LoadLayout(file, true, false), CWorkspaceException);
    }
    EXPECT_EQ(view.GetSymbol(), "IBM");

    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "not a layout";
    }
    EXPECT_FALSE(view.LoadLayoutFile(path));
    // The messages add up over the test. Going from one to two shows that the direct LoadLayout
    // call, which threw, told the user nothing itself.
    EXPECT_EQ(answers.messages.size(), 2u);
    // The folder does not exist, so the file cannot be created. Saving reports that in the same
    // way as loading does.
    EXPECT_FALSE(view.SaveLayoutFile(TempPath("no/such/folder/x.llo")));
    EXPECT_EQ(answers.messages.size(), 3u);
}

TEST_F(Level2Window, TheContextMenuOffersTheLevel2Commands) {
    struct Runner final : MenuRunner {
        // Stands in for showing the menu: it notes the items and looks one level into sub-menus,
        // whose texts get a "> " prefix. Returning 0 means that nothing was chosen, so no command
        // runs.
        uint32_t Track(const Menu& menu, uint32_t flags, Point, WindowHandle) override {
            this->flags = flags;
            for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
                const Menu::Item* item = menu.ItemAt(i);
                texts.push_back(item->text);
                if (item->id == CLevel2Wnd::kCmdSymbolLock) lockChecked = item->checked;
                if (item->IsPopup()) {
                    for (int32_t j = 0; j < item->popup->GetItemCount(); ++j) {
                        texts.push_back("> " + item->popup->ItemAt(j)->text);
                    }
                }
            }
            return 0;
        }
        uint32_t flags = 0;
        bool lockChecked = false;
        std::vector<std::string> texts;
    } runner;
    SetMenuRunner(&runner);
    CLevel2Wnd& view = Make();
    view.SetSymbolLock(true);
    // A position of -1 is what Windows sends when the menu is opened from the keyboard, with no
    // mouse point to use.
    view.SendMessage(kWmContextMenu, view.GetHandle(), -1);
    SetMenuRunner(nullptr);
    EXPECT_EQ(runner.texts, (std::vector<std::string>{
                                "Change Symbol...", "Symbol Lock", "Colors...", "Font...", "Layout",
                                "> Load Layout...", "> Save Layout...", "Close Level 2"}));
    EXPECT_TRUE(runner.lockChecked);
    // Masked, so other tracking flags may be added without breaking the test.
    EXPECT_EQ(runner.flags & kTpmRightButton, kTpmRightButton);
}

// Random bytes as a ".llo" file: refused or read, never a crash.
TEST_F(Level2Window, RandomLayoutFilesAreReadSafely) {
    CLevel2Wnd& view = Make();
    const std::string good = TempPath("good.llo");
    // Starting from a valid file keeps most of the structure intact, so the damage reaches deep
    // into the reader and is not all refused at the first bytes.
    ASSERT_TRUE(view.SaveLayoutFile(good));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(76);
    const std::string path = TempPath("random.llo");
    for (int round = 0; round < 300; ++round) {
        std::string mutated = bytes;
        // Between one and eight bytes are overwritten. Every fifth round also cuts the file, to
        // anything from empty to one byte short. The cut comes last, because the overwriting needs
        // a size above zero.
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            mutated[random() % mutated.size()] = static_cast<char>(random());
        }
        if (round % 5 == 0) mutated.resize(random() % mutated.size());
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << mutated;
        }
        // The result is ignored, as some changes still leave a readable file. One view takes the
        // files in turn, so settings from an accepted one carry over to the next round.
        view.LoadLayoutFile(path);
    }
    SUCCEED();
}

}  // namespace
