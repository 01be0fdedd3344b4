#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/shell/tests/workspace_test_support.h"
#include "plotmere/windows/lists/list_entry.h"
#include "plotmere/windows/lists/list_folder.h"
#include "plotmere/windows/lists/list_source.h"

namespace shell_test {

// The report window as the panel uses it, recording what it is asked: the
// entries shown, the lists it is told of; it waits until `waiting` is
// cleared and prints one page a call on the printer it is given.
class FakeReport final : public CPanelReport {
public:
    struct Log {
        // Holds one line a ShowEntry call: "show " and the entry's name, or "clear" for null. The
        // names are copies, so they stay readable when a folder has dropped its entries.
        std::vector<std::string> calls;
        // These are bare pointers, null for a clear, kept to compare addresses. After a folder is
        // emptied they must not be followed.
        std::vector<CListEntry*> shown;
        bool waiting = false;
        std::vector<std::string> symbols;
        // When false, GetSymbols fails. When true with an empty `symbols`, it succeeds with no
        // symbols, so a test can tell the two cases apart.
        bool hasSymbols = true;
    };
    explicit FakeReport(Log& log) : m_log(log) {}
    // The window goes while the object is still a FakeReport. In the base's destructor, virtual
    // calls would no longer reach the overrides below.
    ~FakeReport() override { DestroyWindow(); }

    // Logs the call first, then keeps the entry and remembers its name and list type. An entry
    // without a model is shown, but nothing is remembered for it, the same as for null.
    void ShowEntry(CListEntry* entry) override {
        m_log.shown.push_back(entry);
        m_log.calls.push_back(entry ? "show " + entry->GetName() : "clear");
        m_entry = entry;
        if (entry != nullptr && entry->GetModel() != nullptr) {
            Remember(entry->GetName(), entry->GetModel()->GetListType());
        } else {
            ForgetRemembered();
        }
    }
    bool IsWaiting() const override { return m_log.waiting; }
    // Compares by address. With no entry the answer is false, even for a null model; with an entry
    // that has no model, a null model matches.
    bool ShowsModel(const CListModel* model) const override {
        return m_entry != nullptr && m_entry->GetModel() == model;
    }
    // On failure `values` is left as it was; on success its old content is replaced, not added to.
    bool GetSymbols(std::vector<std::string>& values) const override {
        if (!m_log.hasSymbols) return false;
        values = m_log.symbols;
        return true;
    }
    std::string GetReportTitle() const override { return "Fake Report"; }
    // Ignores the page range and the flags: each call writes one page and moves `page` on by one.
    // With no entry the text is just "report ".
    void Print(platform::ui::PrintTarget& printer, bool, int32_t& page, int32_t,
               bool) override {
        printer.StartPage();
        printer.Dc().TextOut(0, 0, "report " + (m_entry ? m_entry->GetName() : std::string()));
        printer.EndPage();
        ++page;
    }
    // Lets a test set the remembered name and type without showing an entry, so neither `calls`
    // nor `shown` changes.
    void Remembers(const std::string& name, int32_t type) { Remember(name, type); }

private:
    Log& m_log;
    // Not owned: the list folder owns the entry, and the pointer holds until the next ShowEntry.
    CListEntry* m_entry = nullptr;
};

// A printer owned by the run that writes into a recording printer the test
// keeps.
class ForwardingPrinter final : public platform::ui::PrintTarget {
public:
    // Keeps only a reference, so the recording printer must outlive each job that holds one of
    // these.
    explicit ForwardingPrinter(platform::ui::RecordingPrintTarget& target) : m_target(target) {}
    const platform::ui::PrinterCaps& Caps() const override { return m_target.Caps(); }
    int32_t StartDoc(const std::string& name) override { return m_target.StartDoc(name); }
    int32_t StartPage() override { return m_target.StartPage(); }
    platform::ui::DeviceContext& Dc() override { return m_target.Dc(); }
    int32_t EndPage() override { return m_target.EndPage(); }
    int32_t EndDoc() override { return m_target.EndDoc(); }

private:
    platform::ui::RecordingPrintTarget& m_target;
};

// Both print dialogs answer with the recording printer.
class RecordingPrinting final : public platform::ui::PrintDialogService {
public:
    explicit RecordingPrinting(const platform::ui::PrinterCaps& caps) : printer(caps) {}
    platform::ui::PrintJob DoPrintDialog(uint32_t) override { return Job(); }
    std::vector<std::string> PrinterNames() override { return {"Recorder"}; }
    std::string CurrentPrinterName() override { return "Recorder"; }
    // Any printer name is accepted and the flag ignored; only the number of copies is carried into
    // the job.
    platform::ui::PrintJob OpenPrinter(const std::string&, int32_t copies, bool) override {
        platform::ui::PrintJob job = Job();
        job.copies = copies;
        return job;
    }
    // A job owns its printer, so each gets a new forwarder. All of them write to the same
    // `printer`, so the log runs on over several jobs.
    platform::ui::PrintJob Job() {
        platform::ui::PrintJob job;
        job.printer = std::make_unique<ForwardingPrinter>(printer);
        return job;
    }
    // Counts the log lines that begin with `call`. Searching backwards from position 0 can only
    // match at the start: "ab" counts "ab" and "abc" but not "cab", and an empty string counts
    // every line.
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const std::string& line : printer.Log()) n += line.rfind(call, 0) == 0;
        return n;
    }

    platform::ui::RecordingPrintTarget printer;
};

// Menus answered with `choice`; their items' texts kept.
class ChoosingMenus final : public platform::ui::MenuRunner {
public:
    // Returned as it is, without a check that the menu offers such an item; a test compares
    // `items` for that.
    uint32_t choice = 0;
    std::vector<std::string> items;
    uint32_t Track(const platform::ui::Menu& menu, uint32_t, platform::ui::Point,
                   platform::ui::WindowHandle) override {
        // Only the last menu's texts are kept, as they stood before the command returned here is
        // carried out.
        items.clear();
        for (int32_t i = 0; i < menu.GetItemCount(); ++i) items.push_back(menu.ItemAt(i)->text);
        return choice;
    }
};

// A main frame whose panel shows a fake report and hears the connection's
// lists; the clock pinned, the pointer where the test puts it.
class LibraryTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // The same value `now` starts with, so that the first Advance moves the clock by exactly
        // the time it is given.
        platform::SetMonotonicMillisecondsForTesting(1000000);
        std::filesystem::create_directories(UserData());
        std::filesystem::create_directories(platform::ProgramFolder() + "/Templates");
        // The maker must be in place before the frame below is made. The base's SetUp has already
        // built a frame without it, which the next assignment replaces.
        SetPanelReportMaker([this] { return std::make_unique<FakeReport>(report); });
        frame = std::make_unique<CMainFrame>(*connection, *profile);
        ASSERT_TRUE(frame->LoadFrame());
        frame->MoveWindow({0, 0, 1400, 800});
        GetViewServices().currentSymbol = [this] { return Panel().GetCurrentSymbol(); };
        SetListSource(&Lists());
        platform::ui::SetScreenService(&screens);
        platform::ui::SetMenuRunner(&menus);
    }
    // Takes down what SetUp put in place before the base shuts the connection down.
    void TearDown() override {
        platform::ui::SetScreenService(nullptr);
        platform::ui::SetMenuRunner(nullptr);
        // SetUp installs no print service; this drops one that a test has set.
        platform::ui::SetPrintDialogService(nullptr);
        // The panel's reports hold a reference to `report`, a member of this class, while `frame`
        // belongs to the base and would outlive it. Hence the frame goes here, not in a
        // destructor.
        frame.reset();
        SetListSource(nullptr);
        // The maker captured this fixture, so it must not stay behind for the next test.
        SetPanelReportMaker({});
        platform::SetMonotonicMillisecondsForTesting(std::nullopt);
        MainFrameTest::TearDown();
    }

    CControlPanel& Panel() { return frame->GetControlPanel(); }
    CLibraryTree& Tree() { return Panel().LibraryTree(); }
    CServerLists& Lists() { return connection->GetLists(); }
    CListFolder& Folder(CServerLists::Folder folder) { return Lists().GetFolder(folder); }
    // Sends the notice straight to the panel, which has handled it by the time this returns.
    // `object` is the folder concerned, or null for a notice about none.
    platform::ui::LRESULT Notice(uint32_t code, const void* object) {
        return Panel().SendMessage(kWmListNotify, code,
                                   reinterpret_cast<platform::ui::LPARAM>(object));
    }
    // A loaded list of `type` with a symbol column and the rows' symbols.
    static CListEntry& AddList(CListFolder& folder, const std::string& name, int32_t type,
                               const std::vector<std::string>& symbols = {}) {
        // The folder takes ownership; the reference returned is good only until the folder lets
        // the entry go, as RemoveAll does.
        CListEntry& entry = *folder.AddEntry(std::make_unique<CListEntry>(name, 0, type));
        CListModel& model = entry.CreateModel(type);
        model.SetSymbolColumn();
        for (const std::string& symbol : symbols) model.AddRow1(symbol);
        // Set last, so the model counts as loaded only when its column and rows are in.
        model.SetLoadState(kListLoaded);
        return entry;
    }
    // A scan of "Quenlor Scans" holding one list.
    CListFolder& AddScan(const std::string& name) {
        CListEntry& scan = *Folder(CServerLists::kQuenlorScans)
                                .AddEntry(std::make_unique<CListEntry>(name, 0, 0));
        // What is returned is this subfolder, not the scan's own entry: its GetAt(0) is the list,
        // and tests set and read `batch` on it.
        CListFolder& lists = scan.CreateSubFolder();
        lists.scan = true;
        AddList(lists, name + " - Today", CServerLists::kTypeReport, {"PLMT"});
        return lists;
    }
    // Goes from sibling to sibling in the tree's own order, so a comparison also checks the
    // sorting.
    std::vector<std::string> RootTexts() {
        std::vector<std::string> texts;
        for (platform::ui::TreeItem i = Tree().GetRootItem(); i != platform::ui::kTviNone;
             i = Tree().GetNextSiblingItem(i)) {
            texts.push_back(Tree().GetItemText(i));
        }
        return texts;
    }
    // A right click on the item, the menu answered with `command`.
    void RightClick(platform::ui::TreeItem item) {
        platform::ui::Rect rect;
        // The item's parent must be expanded before. A failed ASSERT leaves only this helper, and
        // the test goes on.
        ASSERT_TRUE(Tree().GetItemRect(item, rect, true));
        platform::ui::Point point{rect.left + 2, (rect.top + rect.bottom) / 2};
        // ClientToScreen changes `point` in place. The cursor needs screen coordinates and the
        // mouse message client ones, so the client point is copied first.
        const platform::ui::Point client = point;
        Tree().ClientToScreen(point);
        screens.cursor = point;
        platform::ui::DispatchMouse(Tree(), platform::ui::kWmRButtonUp, 0, client);
    }
    platform::ui::LRESULT Command(uint32_t id) {
        return frame->SendMessage(platform::ui::kWmCommand, id);
    }
    void WriteTemplate(const std::string& fileName, int windows) {
        CWorkspaceManager& workspace = Panel().Workspace();
        // Opens the wanted number of charts, saves them as a template, then closes them, so that
        // the test starts from an empty workspace.
        for (int i = 0; i < windows; ++i) workspace.NewChart();
        ASSERT_TRUE(workspace.Save(platform::ProgramFolder() + "/Templates/" + fileName, false));
        workspace.CloseAllChildren();
        // Comes last, to clear whatever mark the charts made and closed above have left.
        workspace.SetModified(false);
    }
    void Advance(uint64_t ms) {
        now += ms;
        // The clock moves before the timers are pumped, so those due within `ms` see the new time.
        platform::SetMonotonicMillisecondsForTesting(now);
        platform::ui::PumpTimers();
    }

    FakeReport::Log report;
    platform::ui::FixedScreens screens;
    ChoosingMenus menus;
    uint64_t now = 1000000;
    // `charts` below is built from this and `nextId`. Members are made in the order they are
    // declared, so both must stay above it.
    std::vector<std::string> log;
    int32_t nextId = 1;
    ScopedRecordViews charts{kViewKindChart, log, nextId};
};

}  // namespace shell_test
