/*
 * Checks how a browser window turns an address format and a symbol into a page, and what it keeps
 * through its lock, its dialogs, its record and a saved workspace. The BrowserUrlTest cases call
 * the string functions alone. The BrowserTest cases create views through the workspace manager,
 * load pages from a server inside this process and answer dialogs through modal.script, which has
 * to be set before the command that opens one. The address can be read right after a command, but
 * page text needs WaitForPage first, as loading depends on the event loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_web_page.h"
#include "plotmere/dialogs/other/dlg_web_pages.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/shell/browser/browser_view.h"
#include "plotmere/shell/browser/url_format.h"
#include "plotmere/shell/browser/url_templates.h"
#include "plotmere/shell/tests/browser_test_support.h"
#include "plotmere/shell/tests/workspace_test_support.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

// A doubled percent sign becomes one, and a mark in either case, %s or %S, takes the symbol. Later
// marks and a lone percent sign stay as they are.
TEST(BrowserUrlTest, OnlyTheFirstSymbolMarkTakesTheEncodedSymbol) {
    struct Case {
        const char* format;
        const char* symbol;
        const char* url;
    };
    // The symbol is percent-encoded but the format's own text is not: in "$PMX 50%" the dollar
    // sign becomes %24, the space %20 and the percent sign %25, while the %20 already in "a%20b"
    // passes through. The last row has two backslashes in the format, and both remain in the
    // address.
    const Case cases[] = {
        {"http://h/q?s=%s", "PLMT", "http://h/q?s=PLMT"},
        {"http://h/q?s=%s&again=%s", "PLMT", "http://h/q?s=PLMT&again=%s"},
        {"http://h/q?p=100%%&s=%S", "PLMT", "http://h/q?p=100%&s=PLMT"},
        {"http://h/a%20b?s=%s", "A B", "http://h/a%20b?s=A%20B"},
        {"http://h/q?s=%s", "A&B#C", "http://h/q?s=A%26B%23C"},
        {"http://h/q?s=%s", "$PMX 50%", "http://h/q?s=%24PMX%2050%25"},
        {"http://h/q?s=", "PLMT", "http://h/q?s="},
        {"trailing %", "X", "trailing %"},
        {"a%%b\\\\c%s", "X", "a%b\\\\cX"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatUrl(c.format, c.symbol), c.url) << c.format;
}

// The reverse of FormatUrl for text a user types: a percent sign not followed by s or S is
// doubled, also at the very end of the text, so that it isn't taken for a mark later.
TEST(BrowserUrlTest, ACustomPageKeepsItsSymbolMarksAndDoublesTheRest) {
    EXPECT_EQ(CustomUrlFormat("a%b\\c%s"), "a%%b\\\\c%s");
    EXPECT_EQ(CustomUrlFormat("x%S%"), "x%S%%");
    EXPECT_EQ(CustomUrlFormat("end\\"), "end\\\\");
    // What a user typed comes back from the format as typed, symbol aside.
    EXPECT_EQ(FormatUrl(CustomUrlFormat("http://h/q?p=5%&s=%s"), "PLMT"), "http://h/q?p=5%&s=PLMT");
}

TEST(BrowserUrlTest, WebPageLinesWithoutABackslashAreSkipped) {
    const std::string longFormat = "http://h/" + std::string(400, 'x') + "?s=%s";
    // The text mixes both line endings with a line lacking a backslash, an empty line and one of
    // over 400 characters. A line is split at its first backslash, so "Back\slashes\kept" gives
    // the name "Back" and keeps the second backslash in the format.
    const auto entries = ParseUrlTemplates("Quote\\http://h/q?s=%s\r\nno backslash here\n\nLong\\" +
                                           longFormat + "\nBack\\slashes\\kept");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Quote");
    EXPECT_EQ(entries[0].format, "http://h/q?s=%s");
    EXPECT_EQ(entries[1].format, longFormat);
    EXPECT_EQ(entries[2].name, "Back");
    EXPECT_EQ(entries[2].format, "slashes\\kept");
}

// Browser windows in a workspace of their own, against the stand-in own
// server in this process; the web pages of kind 10 are the server's.
class BrowserTest : public WorkspaceTest {
protected:
    // The port is known only once the server runs, so the quote format is put together here and
    // handed to the view kind before a browser is made. URL.cfg is just named, not written; a test
    // that wants a page list writes it itself.
    void SetUp() override {
        WorkspaceTest::SetUp();
        ASSERT_NE(server.Server().WebPort(), 0);
        site = "http://127.0.0.1:" + std::to_string(server.Server().WebPort());
        templatesPath = UserData() + "/URL.cfg";
        InstallBrowserView({site + "/quote?s=%s", templatesPath});
    }
    void TearDown() override {
        FreeUrlTemplates();
        WorkspaceTest::TearDown();
    }

    // Gives null when the manager makes no frame view of this type, so the first test asserts on
    // the result before using it.
    CBrowserView* NewBrowser() {
        return dynamic_cast<CBrowserView*>(manager->CreateFrameOfKind(kViewKindBrowser));
    }
    server_test::ServerRunner server;
    std::string site;
    std::string templatesPath;
};

TEST_F(BrowserTest, ShowsTheSymbolsQuotePageFromTheOwnServer) {
    CBrowserView* view = NewBrowser();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Browser");
    // The last argument is the force flag. An unlocked browser takes the symbol without it.
    view->SetSymbol("PLMT", -1, 0, false);
    EXPECT_EQ(view->Browser().GetLocationUrl(), site + "/quote?s=PLMT");
    WaitForPage(*view);
    EXPECT_NE(view->Browser().GetPageText().find("PLOTMERE LABS (PLMT)"), std::string::npos)
        << view->Browser().GetPageText();
    EXPECT_EQ(view->Browser().GetPageTitle(), "PLMT Quote");

    // A symbol the market lacks shows the server's answer, not a blank.
    view->SetSymbol("NONE", -1, 0, false);
    WaitForPage(*view);
    EXPECT_NE(view->Browser().GetPageText().find("No quote for \"NONE\"."), std::string::npos);
}

TEST_F(BrowserTest, ALockedBrowserKeepsItsSymbolUnlessForced) {
    CBrowserView* view = NewBrowser();
    // The broadcast carries no symbol; the view picks up the current one, which therefore has to
    // be set before the message is sent.
    current.symbol = "PLMT";
    view->SendMessage(kWmViewBroadcast, 1, 0);
    EXPECT_EQ(view->GetSymbol(), "PLMT");

    view->SendMessage(platform::ui::kWmCommand, CBrowserView::kCmdSymbolLock, 0);
    EXPECT_TRUE(view->IsLocked());
    current.symbol = "ABCD";
    view->SendMessage(kWmViewBroadcast, 1, 0);
    // Two unforced ways to change the symbol, the broadcast and a plain SetSymbol, both have to
    // bounce off the lock and leave the address alone.
    view->SetSymbol("WXYZ", -1, 0, false);
    EXPECT_EQ(view->GetSymbol(), "PLMT");
    EXPECT_EQ(view->Browser().GetLocationUrl(), site + "/quote?s=PLMT");

    // Change Symbol is forced.
    modal.script = [](dialogs::FakeControls& c) {
        ASSERT_EQ(c.Decl().templateId, CDlgExpression::IDD);
        c.SetText(CDlgExpression::kIdSymbol, "WXYZ");
        c.Click(dialogs::kIdOk);
    };
    view->SendMessage(platform::ui::kWmCommand, CBrowserView::kCmdChangeSymbol, 0);
    EXPECT_EQ(view->GetSymbol(), "WXYZ");
    EXPECT_EQ(view->Browser().GetLocationUrl(), site + "/quote?s=WXYZ");
    EXPECT_TRUE(view->IsLocked());

    // The menu state is read the way a menu asks for it. The message is handled before SendMessage
    // returns, so passing the address of a local is fine.
    platform::ui::CommandUi ui{CBrowserView::kCmdSymbolLock};
    view->SendMessage(platform::ui::kWmUpdateCommandUi, 0,
                      reinterpret_cast<platform::ui::LPARAM>(&ui));
    EXPECT_TRUE(ui.handled);
    EXPECT_TRUE(ui.checked);
}

TEST_F(BrowserTest, WebPagesComeFromTheListAndCustomPagesAreStoredEscaped) {
    // The stream is a temporary, closed at the end of this statement, so the whole list is on disk
    // before the dialog asks for it. The middle line has no backslash and is the reason the dialog
    // shows 2 items.
    std::ofstream(templatesPath) << "Quote\\" << site << "/quote?s=%s\nno entry\nProfile\\" << site
                                 << "/profile?s=%s\n";
    CBrowserView* view = NewBrowser();
    view->SetSymbol("PLMT", -1, 0, true);
    view->SendMessage(platform::ui::kWmCommand, CBrowserView::kCmdSymbolLock, 0);
    manager->SetModified(false);

    modal.script = [](dialogs::FakeControls& c) {
        ASSERT_EQ(c.Decl().templateId, CDlgWebPages::IDD);
        EXPECT_EQ(c.GetCount(CDlgWebPages::kIdList), 2);
        EXPECT_EQ(c.GetItemText(CDlgWebPages::kIdList, 1), "Profile");
        c.SetCurSel(CDlgWebPages::kIdList, 1);
        c.Click(dialogs::kIdOk);
    };
    // The lock holds the symbol, not the page: a locked browser still changes its format and loads
    // PLMT in the new one.
    view->SendMessage(platform::ui::kWmCommand, CBrowserView::kCmdSetWebPage, 0);
    EXPECT_EQ(view->GetUrlFormat(), site + "/profile?s=%s");
    EXPECT_EQ(view->Browser().GetLocationUrl(), site + "/profile?s=PLMT");

    modal.script = [](dialogs::FakeControls& c) {
        ASSERT_EQ(c.Decl().templateId, CDlgWebPage::IDD);
        // Only the format and the address are compared here, so nothing has to answer at this
        // address and the test doesn't wait for a page.
        c.SetText(CDlgWebPage::kIdAddress, "http://127.0.0.1:1/a%b\\c?s=%s");
        c.Click(dialogs::kIdOk);
    };
    view->SendMessage(platform::ui::kWmCommand, CBrowserView::kCmdCustomWebPage, 0);
    EXPECT_EQ(view->GetUrlFormat(), "http://127.0.0.1:1/a%%b\\\\c?s=%s");
    EXPECT_EQ(view->Browser().GetLocationUrl(), "http://127.0.0.1:1/a%b\\\\c?s=PLMT");
}

TEST_F(BrowserTest, TheRecordRoundTripsAndAnEmptyTitleIsNotWritten) {
    const std::string path = PathOf("record.bin");
    BrowserRecord written{"http://h/q?s=%s", "PLMT", true, "", platform::ui::WindowPlacement{}};
    {
        // The inner blocks close the file before it is opened again, so each reader starts from
        // the beginning of what was written.
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        WriteBrowserRecord(file, written);
    }
    std::vector<int32_t> tags;
    // Filled with other values on purpose, so that a field the reader failed to set would show up
    // in the comparisons below.
    BrowserRecord read{"old", "OLD", false, "", std::nullopt};
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        file.BeginGroup();
        file.BeginGroup();
        while (const CTaggedItem* item = file.ReadItem()) tags.push_back(item->GetTag());
    }
    // Four tags for five fields: the empty title leaves no item behind, and reading the record
    // then gives an empty title again.
    EXPECT_EQ(tags, (std::vector<int32_t>{212, 102, 104, 284}));
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        ASSERT_TRUE(ReadBrowserRecord(file, read, nullptr));
    }
    EXPECT_EQ(read.urlFormat, written.urlFormat);
    EXPECT_EQ(read.symbol, "PLMT");
    EXPECT_TRUE(read.locked);
    EXPECT_EQ(read.title, "");
    EXPECT_TRUE(read.placement.has_value());
}

TEST_F(BrowserTest, ReopensWithTheWorkspaceLockedOnItsPage) {
    CBrowserView* view = NewBrowser();
    view->SetSymbol("ABCD", -1, 0, true);
    view->SendMessage(platform::ui::kWmCommand, CBrowserView::kCmdSymbolLock, 0);
    view->SetTitle("Research");
    const std::string path = PathOf("browsers.pmw");
    ASSERT_TRUE(manager->Save(path, true));
    // With the old windows gone, the single child counted after Load can only be the one read from
    // the file.
    manager->CloseAllChildren();

    // The current symbol now differs from the saved one, so a browser that followed it instead of
    // its lock would show PLMT.
    current.symbol = "PLMT";
    ASSERT_TRUE(manager->Load(path, false, false).Succeeded());
    ASSERT_EQ(manager->ChildrenFrontToBack().size(), 1u);
    auto* reopened = dynamic_cast<CBrowserView*>(manager->ChildrenFrontToBack()[0]->GetView());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->IsLocked());
    EXPECT_EQ(reopened->GetTitle(), "Research");
    EXPECT_EQ(reopened->Browser().GetLocationUrl(), site + "/quote?s=ABCD");
    WaitForPage(*reopened);
    EXPECT_NE(reopened->Browser().GetPageText().find("ABCD"), std::string::npos);
}

TEST_F(BrowserTest, PrintsThePageShown) {
    CBrowserView* view = NewBrowser();
    view->SetSymbol("PLMT", -1, 0, true);
    WaitForPage(*view);
    platform::ui::RecordingPrintTarget printer({100, 100, 850, 1100, 25, 25});
    EXPECT_EQ(view->Browser().PrintPage(printer), 1);
    bool found = false;
    // The heading may be in any of the recorded drawing calls, so the whole log is searched
    // instead of a fixed line.
    for (const std::string& line : printer.Log())
        found |= line.find("PLOTMERE LABS") != std::string::npos;
    EXPECT_TRUE(found);

    // Print Web Page asks for a printer; cancelled, nothing prints.
    struct CountingPrintDialog final : platform::ui::PrintDialogService {
        int32_t asked = 0;
        // An empty job is the answer of a cancelled dialog.
        platform::ui::PrintJob DoPrintDialog(uint32_t) override {
            ++asked;
            return {};
        }
    } printing;
    platform::ui::SetPrintDialogService(&printing);
    view->SendMessage(platform::ui::kWmCommand, CBrowserView::kCmdPrintWebPage, 0);
    // The service is a local object, so the global pointer is cleared before the test returns.
    platform::ui::SetPrintDialogService(nullptr);
    EXPECT_EQ(printing.asked, 1);
}

}  // namespace
}  // namespace shell_test
