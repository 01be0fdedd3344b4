/*
 * Tests the main frame from outside: its status bar, the connection's events, the index tickers,
 * menus, commands and closing. Most tests send the frame a message and read the bar or the
 * recorded dialogs; a few log on to a socket peer that the test plays itself. The bar's 14 parts
 * are the status text (0), five tickers of a name and a value each (1 to 10), the request count
 * (11) and the server's and the feed's icons (12 and 13). Work the frame posts to itself shows
 * only after Pump.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/global_atoms.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/default_bar_counts.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_symbol.h"
#include "plotmere/dialogs/settings/dlg_default_bars.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/shell/app/profile_binary.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/frame/main_frame.h"
#include "plotmere/shell/frame/main_menu.h"
#include "plotmere/shell/tests/main_frame_fixture.h"

namespace shell_test {
namespace {

using namespace platform::ui;

// Null for an id without an icon. Tests compare what the pointers lead to, so equal pictures count
// as equal, whichever copy the bar holds.
const Bitmap* Icon(int32_t id) {
    return ResourceTable::Instance().FindIcon(id);
}

// Checks the bar before any event or ticker, then the places of the bar, the panel and the chart
// area within the frame.
TEST_F(MainFrameTest, TheStatusBarAsCreated) {
    EXPECT_EQ(GetMainFrame(), frame.get());
    ASSERT_EQ(Bar().GetPartCount(), 14);
    EXPECT_EQ(Bar().GetDlgCtrlID(), CMainFrame::kIdStatusBar);
    // The text the bar starts with. The connection isn't connected here, but no event has told the
    // frame so.
    EXPECT_EQ(Bar().GetText(0), "Connected");
    EXPECT_EQ(Bar().GetTextFlags(0), kSbtNoBorders);
    EXPECT_EQ(Bar().GetText(11), "Req:0");
    EXPECT_EQ(Bar().GetTextFlags(11), 0u);
    EXPECT_EQ(Bar().GetTipText(11), "Outstanding Requests");
    for (int32_t part : {12, 13}) {
        EXPECT_EQ(Bar().GetText(part), "");
        EXPECT_EQ(Bar().GetTextFlags(part), kSbtNoBorders);
        ASSERT_NE(Bar().GetIcon(part), nullptr);
        EXPECT_EQ(*Bar().GetIcon(part), *Icon(kIconConnected));
    }
    EXPECT_EQ(Bar().GetTipText(12), "Quenlor Server Status");
    EXPECT_EQ(Bar().GetTipText(13), "Data Feed Status");
    EXPECT_EQ(frame->GetControlPanel().GetDlgCtrlID(), CControlPanel::kId);
    EXPECT_EQ(frame->GetMdiClient().GetParent(), &frame->GetControlPanel());
    // The panel above the bar, the bar along the bottom, the client in the panel.
    const Rect client = frame->GetClientRect();
    // The height comes from the frame's own measure, so the check holds for any font or icon size.
    const int32_t height = frame->GetMeasure().barHeight;
    EXPECT_EQ(Bar().GetWindowRectInParent(),
              (Rect{0, client.bottom - height, client.right, client.bottom}));
    EXPECT_EQ(frame->GetControlPanel().GetWindowRectInParent(),
              (Rect{0, 0, client.right, client.bottom - height}));
    // The client right of the navigator, between the toolbar and the
    // interval tabs.
    CControlPanel& panel = frame->GetControlPanel();
    const Rect mdi = frame->GetMdiClient().GetWindowRectInParent();
    EXPECT_EQ(mdi.left, panel.GetModeBarWidth() + panel.GetNavigatorWidth() + 6);
    EXPECT_EQ(mdi.top, panel.ToolBar().GetWindowRectInParent().bottom);
    EXPECT_EQ(mdi.right, panel.GetClientRect().right);
    EXPECT_EQ(mdi.bottom, panel.IntervalBar().GetWindowRectInParent().top);
}

// One step of a sequence rather than a case by itself: the frame is not reset between rows.
struct EventCase {
    uint32_t code;
    const char* text;    // part 0 afterwards
    int32_t serverIcon;  // part 12's icon afterwards
};

TEST_F(MainFrameTest, ConnectionEventsShowTheirTextAndTheServersIcon) {
    // Rows that repeat the text above them are events that must change nothing. After the
    // time-out, for instance, the next six keep "Timed Out: Retrying" until the second logon. The
    // last text ends after the colon because the connection has no error to add.
    const EventCase cases[] = {
        {kConnectionLost, "Disconnected: Retrying", kIconDisconnected},
        {kConnectionLoggedOn, "Connected", kIconConnected},
        {kConnectionRefused, "Connection Refused", kIconConnected},
        {kConnectionTimedOut, "Timed Out: Retrying", kIconDisconnected},
        {kConnectionIndexListsLoaded, "Timed Out: Retrying", kIconDisconnected},
        {kConnectionFeed101, "Timed Out: Retrying", kIconDisconnected},
        {kConnectionFeed102, "Timed Out: Retrying", kIconDisconnected},
        {10, "Timed Out: Retrying", kIconDisconnected},
        // An entry no longer cached: nothing to make.
        {kConnectionUseFeedHistory, "Timed Out: Retrying", kIconDisconnected},
        {kConnectionLoggedOn, "Connected", kIconConnected},
        {kConnectionNoServer, "No Connection", kIconDisconnected},
        {kConnectionServerError, "Server Error: ", kIconDisconnected},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.code);
        // The frame answers 1 even for an event that changes nothing on the bar.
        EXPECT_EQ(Event(c.code), 1);
        EXPECT_EQ(Bar().GetText(0), c.text);
        EXPECT_EQ(*Bar().GetIcon(12), *Icon(c.serverIcon));
        EXPECT_EQ(*Bar().GetIcon(13), *Icon(kIconConnected)) << "the feed's stays";
    }
    // None of these events may open a message box.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainFrameTest, FeedEventsSetTheFeedsIconAndTooltip) {
    // Until the first feed event the part shows the tip it was created with.
    EXPECT_EQ(Bar().ToolTipTextAt(Corner(13)), "Data Feed Status");
    // Only part 13 follows the feed; the server's icon in part 12 is checked below to stay.
    Event(kConnectionFeedDown);
    EXPECT_EQ(*Bar().GetIcon(13), *Icon(kIconDisconnected));
    EXPECT_EQ(frame->GetFeedToolTip(), "Ostrane: Disconnected");
    Event(kConnectionFeedUp);
    EXPECT_EQ(*Bar().GetIcon(13), *Icon(kIconConnected));
    EXPECT_EQ(Bar().ToolTipTextAt(Corner(13)), "Ostrane: Connected");
    EXPECT_EQ(*Bar().GetIcon(12), *Icon(kIconConnected)) << "the server's stays";
    // The server's icon says what the connection's status text says.
    EXPECT_EQ(Bar().ToolTipTextAt(Corner(12)), "Disconnected");
    EXPECT_EQ(Bar().ToolTipTextAt(Corner(11)), "Outstanding Requests");
}

// Against a peer of the test's own: the logon answered, then two server
// messages and a reply that breaks the protocol.
TEST_F(MainFrameTest, ServerMessagesOldestFirstAndTheServersError) {
    server_test::RawPeer peer;
    // Points the connection at the test's own socket, so the logon below reaches `peer`.
    connection->SetHostList(peer.HostList());
    // The 1 only says that the logon has begun; it is complete when the peer's answer has been
    // read, which the wait below sees to.
    ASSERT_EQ(connection->Logon("demo", "demo"), 1);
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(server_test::VerbOf(peer.ReadLine()), "LIN");
    ASSERT_TRUE(peer.Send(server_test::kAcceptedLogon));
    ASSERT_TRUE(server_test::PumpUntil([&] { return connection->IsLoggedOn(); }));
    // Both messages go out in one write, each ended by a carriage return, so the connection has to
    // split them. "<NL>" stands for a line break in the text.
    ASSERT_TRUE(peer.Send("XBD,1,2|0,0,1,0,1,first<NL>line\rXBD,1,3|0,0,1,0,1,second\r"));
    ASSERT_TRUE(server_test::PumpUntil([&] { return dialogs.messages.size() >= 2; }));
    // Pumps on for a while with a condition that never holds, to give an unwanted third box the
    // chance to appear. The result doesn't matter.
    server_test::PumpUntil([] { return false; }, 50);
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"first\nline", "second"}));

    ASSERT_TRUE(peer.Send("XBD,1,4|nonsense\r"));
    // The logon has set "Connected", so any other text means that the error has arrived.
    ASSERT_TRUE(server_test::PumpUntil([&] { return Bar().GetText(0) != "Connected"; }));
    EXPECT_EQ(Bar().GetText(0), "Server Error: " + connection->GetServerError());
    // With an empty error the comparison above would pass on the bare prefix.
    EXPECT_NE(connection->GetServerError(), "");
}

// The reconnect loop runs while the frame is the notify window: a proxy that
// fails is shown by the frame, on its own thread.
TEST_F(MainFrameTest, ProxyErrorsAreShownInTheirBox) {
    uint16_t closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The listener closes at the end of the block, so
        // its number is then one that nobody listens on.
        platform::TcpListener probe;
        ASSERT_TRUE(probe.Listen("127.0.0.1", 0));
        closedPort = probe.Port();
    }
    connection->SetProxy({1, 5, "127.0.0.1", closedPort, 0, "", ""});
    // The call itself reports the failure; the box is the frame's work and is waited for
    // separately.
    EXPECT_EQ(connection->Connect("127.0.0.1", 3990), CServerConnection::kConnectProxyError);
    ASSERT_TRUE(server_test::PumpUntil([&] { return !dialogs.messages.empty(); }));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No connection is available."});
    // The frame has taken the notice from the connection, so it can't be shown twice.
    EXPECT_FALSE(connection->PopProxyNotice().has_value());
}

// Mended: after a logon the count shows at once, so a count that fell to 0
// while the connection was down doesn't stay standing.
TEST_F(MainFrameTest, TheRequestCountShowsWhenItChangesAndAfterALogon) {
    // Written past the frame, which still believes it last showed 0. The heartbeat compares with
    // that and leaves the 7 standing; the logon writes the count without comparing.
    Bar().SetText(11, "Req:7");
    Event(kConnectionHeartbeat);
    EXPECT_EQ(Bar().GetText(11), "Req:7") << "0 as shown last";
    Event(kConnectionLoggedOn);
    EXPECT_EQ(Bar().GetText(11), "Req:0");

    server_test::RawPeer peer;
    connection->SetHostList(peer.HostList());
    ASSERT_EQ(connection->Logon("demo", "demo"), 1);
    ASSERT_TRUE(peer.Accept());
    peer.ReadLine();
    ASSERT_TRUE(peer.Send(server_test::kAcceptedLogon));
    ASSERT_TRUE(server_test::PumpUntil([&] { return connection->IsLoggedOn(); }));
    // The peer never answers this request, so the count stays at 1 for the check.
    connection->QueueRequest("RID", "PLMT,D,10");
    ASSERT_TRUE(server_test::PumpUntil([&] { return connection->GetOutstandingRequests() == 1; }));
    // The heartbeat finds 1 where 0 was shown last, and so writes the new count.
    Event(kConnectionHeartbeat);
    EXPECT_EQ(Bar().GetText(11), "Req:1");
}

// The event hands the atom over: the frame reads the symbol from it and must delete it, or it
// would stay in the global table.
TEST_F(MainFrameTest, ANotFoundSymbolIsShownOnlyWhenItsAtomCanBeRead) {
    const Atom atom = GlobalAddAtom("QQQX");
    ASSERT_NE(atom, kNoAtom);
    Event(kConnectionNoData, atom);
    Pump();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"The symbol QQQX was not found."}));
    EXPECT_FALSE(GlobalGetAtomName(atom).has_value()) << "deleted";

    // An atom deleted before the event has no name to read, the same as the 0 sent below.
    const Atom gone = GlobalAddAtom("GONE");
    GlobalDeleteAtom(gone);
    // Counted after the deletion, so an equal count at the end shows that the two events neither
    // added nor removed an atom.
    const size_t atoms = GlobalAtomCount();
    Event(kConnectionNoData, gone);
    Event(kConnectionNoData, 0);
    Pump();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(GlobalAtomCount(), atoms);
}

TEST_F(MainFrameTest, AForcedExitDestroysTheFrame) {
    Event(kConnectionForcedExit);
    // Only the window is gone; the frame object still belongs to the fixture and can be asked.
    EXPECT_FALSE(frame->IsCreated());
    EXPECT_TRUE(dialogs.messages.empty()) << "no question, no save";
}

// Starts the tickers on top of the plain frame. Their quotes come from a fake feed, which also
// counts the handles open for each symbol.
class TickerTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        frame->StartTickers();
    }
    void Complete(const std::string& symbol, double last, std::optional<double> change) {
        zebfake::QuoteData data;
        data.values[ZEB_QF_LAST_TRADE] = last;
        // Without a change the field is left out altogether, which is not the same as a change of
        // 0.
        if (change) data.values[ZEB_QF_NET_CHANGE] = *change;
        zebfake::CompleteQuote(symbol, data);
        // The quote reaches the frame as a posted message, so the bar is up to date only after
        // this.
        Pump();
    }
};

TEST_F(TickerTest, TheDefaultTickersAndTheirQuotes) {
    const char* symbols[] = {"$PMX", "$PMT", "$PMS", "$PMV", "PLMT"};
    for (int32_t i = 0; i < 5; ++i) {
        // Ticker i has its name in part 1 + 2i and its value in the part after it: the fourth,
        // with i = 3, uses 7 and 8.
        EXPECT_EQ(Bar().GetText(1 + 2 * i), symbols[i]);
        EXPECT_EQ(Bar().GetTextFlags(1 + 2 * i), kSbtNoBorders);
        // One handle for each symbol: a second would be one that nobody releases.
        EXPECT_EQ(zebfake::QuoteHandleCount(symbols[i]), 1);
        EXPECT_TRUE(zebfake::QuoteRequested(symbols[i]));
    }
}

TEST_F(TickerTest, ValuesWithTheirArrows) {
    // An `icon` of 0 means that the part must have none.
    struct Case {
        const char* symbol;
        int32_t part;
        double last;
        std::optional<double> change;
        const char* text;
        int32_t icon;
    };
    // Values are rounded to two places, so -12.126 shows as -12.13. A change of 0 is written
    // "+0.00" but gets no arrow, and without a change the brackets are left out too.
    const Case cases[] = {
        {"$PMX", 2, 1450.254, 3.5, "$1450.25 (+3.50)", kIconPriceUp},
        {"$PMT", 4, 980.0, -12.126, "$980.00 (-12.13)", kIconPriceDown},
        {"$PMS", 6, 520.5, 0.0, "$520.50 (+0.00)", 0},
        {"PLMT", 10, 48.0, std::nullopt, "$48.00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        Complete(c.symbol, c.last, c.change);
        EXPECT_EQ(Bar().GetText(c.part), c.text);
        if (c.icon == 0) {
            EXPECT_EQ(Bar().GetIcon(c.part), nullptr);
        } else {
            ASSERT_NE(Bar().GetIcon(c.part), nullptr);
            EXPECT_EQ(*Bar().GetIcon(c.part), *Icon(c.icon));
        }
    }
    EXPECT_EQ(Bar().GetText(8), "") << "$PMV has no quote yet";

    // The same quote now falls, so the text and the arrow must both turn.
    zebfake::UpdateQuote("$PMX", {{ZEB_QF_LAST_TRADE, 1440.0}, {ZEB_QF_NET_CHANGE, -6.75}});
    Pump();
    EXPECT_EQ(Bar().GetText(2), "$1440.00 (-6.75)");
    EXPECT_EQ(*Bar().GetIcon(2), *Icon(kIconPriceDown));
    // Only a new last price is worth an update.
    zebfake::UpdateQuote("$PMX", {{ZEB_QF_BID, 1439.0}});
    // Counts the messages instead of pumping them. The queue was emptied above, so 0 means that
    // the bid alone caused no message.
    EXPECT_EQ(PostedMessageCount(), 0u);
}

TEST_F(TickerTest, AnUpdateForAnotherQuoteChangesNothing) {
    Complete("$PMX", 1450.0, 1.0);
    // A valid handle, but not one the frame opened; the 0 sent after it is no handle at all.
    const uint32_t stranger = ZEBQCreate("OTHER", nullptr, 0);
    frame->SendMessage(kWmIndexTicker, 0, static_cast<LPARAM>(stranger));
    frame->SendMessage(kWmIndexTicker, 0, 0);
    // Goes through the five value parts. Only the first has had a quote, so the others must still
    // be empty.
    for (int32_t part = 2; part <= 10; part += 2) {
        EXPECT_EQ(Bar().GetText(part), part == 2 ? "$1450.00 (+1.00)" : "") << part;
    }
    ZEBQRelease(stranger);
}

TEST_F(TickerTest, RightClicksOffTheTickersOpenNothing) {
    // Part 0 is the status text and 11 to 13 the count and the icons; the tickers lie between
    // them.
    for (int32_t part : {0, 11, 12, 13}) RightClick(part);
    EXPECT_TRUE(modal.shown.empty());
}

TEST_F(TickerTest, ARightClickOnATickerChangesItThroughTheSymbolDialog) {
    Complete("$PMT", 980.0, 1.0);
    // The script plays the user. It runs while the dialog is up, so it must be set before the
    // click.
    modal.script = [](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgSymbol::kIdSymbol), "$PMT");
        c.Type(CDlgSymbol::kIdSymbol, "hrbr");
        c.Click(dialogs::kIdOk);
    };
    // A copy, since the click lays the bar out anew.
    const Rect nameBefore = *Bar().GetRect(3);
    // Part 4 is the value and part 3 the name of the second ticker; the click further down on 3
    // opens the same dialog.
    RightClick(4);
    EXPECT_EQ(modal.shown, (std::vector<int32_t>{CDlgSymbol::IDD}));
    // The symbol typed in small letters is stored and shown in capitals.
    EXPECT_EQ(Bar().GetText(3), "HRBR");
    // The old value and arrow belong to another symbol, so they go at once, before the new quote
    // comes.
    EXPECT_EQ(Bar().GetText(4), "");
    EXPECT_EQ(Bar().GetIcon(4), nullptr);
    EXPECT_EQ(profile->GetString("DEFAULTS", "TICKER2"), "HRBR");
    // A second store reads the file again, which shows that the change was written out and not
    // just kept in memory.
    EXPECT_EQ(platform::ProfileStore(ProfilePath()).GetString("DEFAULTS", "TICKER2"), "HRBR");
    // The old symbol's handle is released, and the new one has exactly one.
    EXPECT_EQ(zebfake::QuoteHandleCount("$PMT"), 0);
    EXPECT_EQ(zebfake::QuoteHandleCount("HRBR"), 1);
    EXPECT_NE(Bar().GetRect(3)->Width(), nameBefore.Width()) << "measured again";
    Complete("HRBR", 35.5, 0.25);
    EXPECT_EQ(Bar().GetText(4), "$35.50 (+0.25)");

    modal.script = [](dialogs::FakeControls& c) {
        c.Type(CDlgSymbol::kIdSymbol, "NOVA");
        c.Click(dialogs::kIdCancel);
    };
    RightClick(3);
    EXPECT_EQ(Bar().GetText(3), "HRBR");
    EXPECT_EQ(Bar().GetText(4), "$35.50 (+0.25)");
    // After Cancel, no quote may have been opened for the symbol typed.
    EXPECT_EQ(zebfake::QuoteHandleCount("NOVA"), 0);
}

TEST_F(TickerTest, StoredTickersReplaceTheDefaults) {
    // Destroying the first frame releases the quotes its tickers opened, so the count checked at
    // the end is the new frame's alone.
    frame.reset();
    // Keys count from 1, so TICKER4 is the ticker with i = 3, whose name is in part 7. It must be
    // stored before the new frame starts its tickers.
    profile->SetString("DEFAULTS", "TICKER4", "KSTR");
    frame = std::make_unique<CMainFrame>(*connection, *profile);
    ASSERT_TRUE(frame->LoadFrame());
    frame->MoveWindow({0, 0, 1400, 800});
    frame->StartTickers();
    EXPECT_EQ(Bar().GetText(7), "KSTR");
    EXPECT_EQ(zebfake::QuoteHandleCount("$PMV"), 0);
}

// Each part's right edge is the next one's minus its width, twice the
// vertical border and the gap; the last leaves room for the grip unless the
// frame is maximised.
TEST_F(TickerTest, PartEdgesMaximisedAndNot) {
    const StatusBar::Borders borders = Bar().GetBorders();
    const StatusMeasure& measure = frame->GetMeasure();
    // Checks the parts from the right: the last one's edge from the width kept free, then each
    // part's width. Part 0 has no fixed width; it starts at 0 and takes what is left.
    const auto check = [&](int32_t rightmost) {
        const int32_t width = frame->GetClientRect().Width();
        EXPECT_EQ(Bar().GetRect(13)->right, width - rightmost - borders.between);
        for (int32_t k = 13; k >= 1; --k) {
            EXPECT_EQ(Bar().GetRect(k)->Width(), measure.widths[k] + 2 * borders.vertical) << k;
        }
        EXPECT_EQ(Bar().GetRect(0)->left, 0);
    };
    // The room for the grip is a scroll bar's width and two borders.
    check(GetSystemMetrics(kSmCxVScroll) + 2 * GetSystemMetrics(kSmCxBorder));
    EXPECT_FALSE(Bar().SizeGripRect().IsEmpty());
    frame->Maximize();
    // A maximised frame can't be sized by its corner, so the grip goes and the last part moves
    // right into its room.
    check(0);
    EXPECT_TRUE(Bar().SizeGripRect().IsEmpty());
    EXPECT_EQ(measure.widths[12], measure.iconSize);
    EXPECT_GE(measure.iconSize, 16);
    // One pixel above the icon and one below: a 16-pixel icon gives a bar 18 high.
    EXPECT_EQ(measure.barHeight, 2 + measure.iconSize);
}

// The icons and arrows as the bar paints them.
TEST_F(TickerTest, TheStatusBarsPixels) {
    Complete("$PMX", 1450.0, 2.0);
    const Bitmap image = Bar().RenderClient();
    // An icon stands right after the part's left border and is centred in the height less one
    // pixel at the top and bottom. In a part 22 high it starts at 1 + (22 - 2 - 16) / 2 = 3.
    const auto iconAt = [&](int32_t part) {
        const Rect r = *Bar().GetRect(part);
        return Point{r.left + Bar().GetBorders().vertical, r.top + 1 + (r.Height() - 2 - 16) / 2};
    };
    const auto matches = [&](int32_t part, const Bitmap& icon) {
        const Point at = iconAt(part);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                // Transparent pixels of the icon are passed over, as the bar's own background
                // shows there; each of the others must match exactly.
                if (icon.At(x, y) != kColorNone && image.At(at.x + x, at.y + y) != icon.At(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(matches(12, *Icon(kIconConnected)));
    EXPECT_TRUE(matches(13, *Icon(kIconConnected)));
    EXPECT_TRUE(matches(2, *Icon(kIconPriceUp)));
    Event(kConnectionLost);
    const Bitmap after = Bar().RenderClient();
    const Point lamp = iconAt(12);
    // Compares the middle pixel of the server's icon in both pictures, taken before and after the
    // event.
    EXPECT_NE(after.At(lamp.x + 8, lamp.y + 8), image.At(lamp.x + 8, lamp.y + 8));
}

TEST_F(MainFrameTest, TheHelpMenuNamesTheProgramAndTheFeed) {
    int32_t updates = 0;
    // The hook counts its calls and checks that the menu it gets is the one with the recent files.
    GetShellHooks().updateRecentFileMenu = [&](Menu& file) {
        EXPECT_NE(file.FindItem(shell_ids::kRecentFileFirst), nullptr);
        ++updates;
    };
    Menu& menu = *frame->GetMenu();
    // What the system sends before it opens a menu; the names are filled in then.
    frame->SendMessage(kWmInitMenu, reinterpret_cast<WPARAM>(&menu));
    EXPECT_EQ(updates, 1);
    // Help is found as the last item of the menu bar, not by a fixed index.
    const Menu& help = *menu.ItemAt(menu.GetItemCount() - 1)->popup;
    EXPECT_EQ(help.FindItem(shell_ids::kHelp)->text, "Plotmere Help");
    EXPECT_EQ(help.FindItem(shell_ids::kAppAbout)->text, "About Plotmere");
    EXPECT_EQ(help.FindItem(shell_ids::kSymbolGuide)->text, "Ostrane Symbol Guide");
    EXPECT_EQ(help.FindItem(shell_ids::kServiceHelp)->text, "Ostrane Help");
}

TEST_F(MainFrameTest, HelpPagesAndHousekeepingCommands) {
    for (uint32_t id : {shell_ids::kHelp, shell_ids::kSymbolGuide, shell_ids::kServiceHelp,
                        shell_ids::kPurgeUnusedSeries}) {
        EXPECT_EQ(frame->SendMessage(kWmCommand, id), 1) << id;
    }
    // Three addresses from four commands, in the order they were sent: purging opens no page.
    EXPECT_EQ(dialogs.urls,
              (std::vector<std::string>{"http://127.0.0.1:3991/help/Ostrane/inst/Help.htm",
                                        ZEBGetSymbolURL(), ZEBGetHelpURL()}));

    // A copy, to tell what the dialog changed from what it left.
    const DefaultBarCounts before = GetDefaultBarCounts();
    // The new count is typed but cancelled, so the daily count must stay as it was.
    modal.script = [](dialogs::FakeControls& c) {
        c.Type(CDlgDefaultBars::kIdDaily, "750");
        c.Click(dialogs::kIdCancel);
    };
    frame->SendMessage(kWmCommand, shell_ids::kDefaultBars);
    EXPECT_EQ(GetDefaultBarCounts().daily, before.daily);
    modal.script = [](dialogs::FakeControls& c) {
        // The dialog opens with the counts in force; the weekly one is only read, and must come
        // through OK unchanged.
        EXPECT_EQ(c.GetText(CDlgDefaultBars::kIdWeekly), "416");
        c.Type(CDlgDefaultBars::kIdDaily, "750");
        c.Click(dialogs::kIdOk);
    };
    frame->SendMessage(kWmCommand, shell_ids::kDefaultBars);
    EXPECT_EQ(GetDefaultBarCounts().daily, 750);
    EXPECT_EQ(GetDefaultBarCounts().weekly, before.weekly);
}


// Without a web browser on the system every web page the program opens is
// told in a message box naming its address; with one, nothing is said.
TEST_F(MainFrameTest, AWebPageNoBrowserCanOpenIsToldWithItsAddress) {
    for (uint32_t id : {shell_ids::kNewBrowser, shell_ids::kHelp, shell_ids::kSymbolGuide,
                        shell_ids::kServiceHelp}) {
        SCOPED_TRACE(id);
        // The same command runs first with a browser and then without, so the message can only
        // come from the lack of one.
        dialogs.hasBrowser = true;
        frame->SendMessage(kWmCommand, id);
        Pump();
        EXPECT_TRUE(dialogs.messages.empty());

        dialogs.hasBrowser = false;
        // Drops the address the first run recorded, so that element 0 is the one this run tried to
        // open.
        dialogs.urls.clear();
        frame->SendMessage(kWmCommand, id);
        Pump();
        ASSERT_EQ(dialogs.urls.size(), 1u);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], "No web browser could open " + dialogs.urls[0] + ".");
        // The next command's first check expects no messages at all.
        dialogs.messages.clear();
    }
}
// The panel is offered every command first, whichever child is active; what
// nobody handles reaches the application last.
TEST_F(MainFrameTest, ThePanelComesFirstAndUnclaimedItemsAreGrayed) {
    // An active chart child gives the command another place to go; the panel and the application
    // must still get their turn.
    MdiChildFrame child;
    ASSERT_TRUE(child.CreateChild(*frame, {0, 0, 300, 200}, "Chart"));
    // The command is handled at once, but the close is only posted, so the frame isn't destroyed
    // while its own message is still being handled.
    EXPECT_EQ(frame->SendMessage(kWmCommand, shell_ids::kAppExit), 1);
    EXPECT_TRUE(frame->IsCreated()) << "closed once the route has ended";

    Menu& file = *frame->GetMenu()->ItemAt(0)->popup;
    // Asks for each item whether anything would handle it, and grays it if nothing does.
    UpdateMenuItems(*frame, file);
    EXPECT_FALSE(file.FindItem(shell_ids::kAppExit)->grayed);
    EXPECT_TRUE(file.FindItem(shell_ids::kNewChart)->grayed) << "nothing handles it yet";
    Menu& tools = *frame->GetMenu()->ItemAt(2)->popup;
    UpdateMenuItems(*frame, tools);
    EXPECT_FALSE(tools.FindItem(shell_ids::kDefaultBars)->grayed);
    EXPECT_FALSE(tools.FindItem(shell_ids::kPurgeUnusedSeries)->grayed);

    bool askedToSave = false;
    // Setting the hook after the exit command is still in time, since the close waits in the queue
    // until Pump. Returning true lets it go on.
    GetShellHooks().askSave = [&] {
        askedToSave = true;
        return true;
    };
    Pump();
    EXPECT_TRUE(askedToSave);
    EXPECT_FALSE(frame->IsCreated());
}

TEST_F(MainFrameTest, ClosingAsksFirstAndCancelKeepsTheProgramRunning) {
    frame->StartTickers();
    // False is the user's Cancel. It must stop the close before anything is undone or stored: the
    // window stays, the quote stays open and no placement is written.
    GetShellHooks().askSave = [] { return false; };
    frame->SendMessage(kWmClose);
    EXPECT_TRUE(frame->IsCreated());
    EXPECT_EQ(zebfake::QuoteHandleCount("$PMX"), 1);
    EXPECT_FALSE(profile->GetString("DEFAULTS", "FRAME").has_value());

    GetShellHooks().askSave = [] { return true; };
    // Read before the close, since afterwards there is no window to ask.
    const WindowPlacement placement = frame->GetWindowPlacement();
    frame->SendMessage(kWmClose);
    EXPECT_FALSE(frame->IsCreated());
    // Closing has to release each ticker's quote, not only the first.
    for (const char* symbol : {"$PMX", "$PMT", "$PMS", "$PMV", "PLMT"}) {
        EXPECT_EQ(zebfake::QuoteHandleCount(symbol), 0) << symbol;
    }
    // Opened afresh from the file, so only a placement that was really written out is found.
    const platform::ProfileStore saved(ProfilePath());
    const auto bytes = ReadProfileBinary(saved, "DEFAULTS", "FRAME", WindowPlacement::kSize);
    ASSERT_TRUE(bytes.has_value());
    // The stored bytes must give back the same placement, which checks the writing and the reading
    // together.
    EXPECT_EQ(WindowPlacement::FromBytes(bytes->data(), bytes->size()), placement);
}

}  // namespace
}  // namespace shell_test
