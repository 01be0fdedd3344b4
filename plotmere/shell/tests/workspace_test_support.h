#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/profile_store.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/shell/tests/shell_test_support.h"
#include "plotmere/shell/workspace/workspace_manager.h"

namespace shell_test {

// A view that keeps a small record of its own (group: 1 its id, 102 its
// symbol, 284 its frame's placement, 334 its title when it has one) and
// logs what the workspace asks of it as "id:call". Ids are handed out in
// order of creation; a loaded view takes the stored id.
class RecordView final : public CChildView {
public:
    // Creation always uses up an id from the shared counter, even when a load replaces it later.
    // The log is kept by reference and must outlive the view.
    RecordView(int32_t kind, std::vector<std::string>& log, int32_t& nextId)
        : CChildView(kind), id(nextId++), m_log(log) {}
    // The window goes while the object is still a RecordView; once this destructor has ended,
    // virtual calls would no longer reach the overrides here.
    ~RecordView() override { DestroyWindow(); }

    void Draw(platform::ui::DeviceContext& dc) override {
        dc.FillSolidRect(GetClientRect(), 0x00FFFFFF);
    }
    void DrawToDC(platform::ui::DeviceContext& dc) override {
        // The id in the text lets a test tell which view was drawn.
        dc.TextOut(0, 0, "view " + std::to_string(id));
    }
    void SaveLayout(CTaggedFile& file, bool withoutPlacement) override {
        file.BeginGroup();
        file.WriteInt(1, id);
        file.WriteString(102, symbol);
        // The title is left out together with the placement, so such a record holds only tags 1
        // and 102.
        if (!withoutPlacement) {
            // The view must already sit in a FrameWindow when its placement is saved.
            const auto* frame = dynamic_cast<const platform::ui::FrameWindow*>(GetParent());
            const auto bytes = frame->GetWindowPlacement().ToBytes();
            file.WriteBlob(284, bytes.data(), bytes.size());
            if (!GetTitle().empty()) file.WriteLongString(334, GetTitle());
        }
        file.EndGroup();
    }
    void LoadLayout(CTaggedFile& file, bool keepSymbol, bool ignorePlacement) override {
        file.BeginGroup();
        // The loop ends when ReadItem gives null. Tags may come in any order, and unknown ones are
        // passed over.
        while (const CTaggedItem* item = file.ReadItem()) {
            switch (item->GetTag()) {
                case 1:
                    id = item->GetInt();
                    break;
                case 102:
                    // The stored symbol is taken only when keepSymbol is true; otherwise the view
                    // stays on the symbol it has.
                    if (keepSymbol && item->GetText()) symbol = item->GetText();
                    break;
                case 284: {
                    int32_t length = 0;
                    const uint8_t* data = item->GetBlob(&length);
                    // A negative length is raised to 0 first, because the cast to size_t would
                    // turn it into a huge size.
                    const auto placement = platform::ui::WindowPlacement::FromBytes(
                        data, static_cast<size_t>(std::max(length, 0)));
                    auto* frame = dynamic_cast<platform::ui::FrameWindow*>(GetParent());
                    // Bytes that do not form a placement leave the frame where it is, as does
                    // ignorePlacement.
                    if (placement && !ignorePlacement) frame->SetWindowPlacement(*placement);
                    break;
                }
                case 334:
                    if (item->GetText()) SetTitle(item->GetText());
                    break;
                default:
                    break;
            }
        }
        file.EndGroup();
        // Logged after the items are read, so the entry carries the stored id and not the one
        // given at creation.
        Log("load");
    }
    void SetSymbol(const std::string& newSymbol, int32_t interval, int32_t allSessions,
                   bool force) override {
        symbol = newSymbol;
        // For view 3 a forced change to PLMT with interval -1 and sessions 0 is logged as
        // "3:symbol PLMT -1 0 forced".
        Log("symbol " + newSymbol + " " + std::to_string(interval) + " " +
            std::to_string(allSessions) + (force ? " forced" : ""));
    }
    // A test sets pending to make the view look as if it still waits for data.
    bool HasPendingRequests() const override { return pending; }
    int32_t LockInterval(int32_t interval, int32_t allSessions) override {
        Log("interval " + std::to_string(interval) + " " + std::to_string(allSessions));
        return 0;
    }
    void LoadDefaultLayout() override { Log("default layout"); }
    void LoadClone() override { Log("clone"); }

    int32_t id;
    std::string symbol;
    bool pending = false;
    std::vector<std::pair<uint32_t, platform::ui::LPARAM>> broadcasts;

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override {
        if (message == kWmViewBroadcast) {
            // The broadcast message's wParam is kept as the first half of the pair and its lParam
            // as the second. The base class does not see these messages.
            broadcasts.emplace_back(static_cast<uint32_t>(wParam), lParam);
            return 0;
        }
        return CChildView::WindowProc(message, wParam, lParam);
    }

private:
    void Log(const std::string& call) { m_log.push_back(std::to_string(id) + ":" + call); }

    std::vector<std::string>& m_log;
};

// Record views of one kind for the scope's life.
class ScopedRecordViews {
public:
    // The factory keeps references to the log and the counter, so both must outlive this object
    // and the views made through it.
    ScopedRecordViews(int32_t kind, std::vector<std::string>& log, int32_t& nextId) : m_kind(kind) {
        InstallChildViewKind(kind, {[kind, &log, &nextId] {
                                        return std::make_unique<RecordView>(kind, log, nextId);
                                    },
                                    {}});
    }
    // The kind is left empty, not put back to what it was, so a kind the fixture had installed is
    // gone after the scope.
    ~ScopedRecordViews() { InstallChildViewKind(m_kind, {}); }
    ScopedRecordViews(const ScopedRecordViews&) = delete;
    ScopedRecordViews& operator=(const ScopedRecordViews&) = delete;

private:
    int32_t m_kind;
};

// One workspace manager on a hidden frame of its own, with record views
// installed for every kind, the user's answers scripted and the folders in
// the test's temporary folder.
class WorkspaceTest : public ShellTest {
protected:
    static constexpr int32_t kAllKinds[] = {kViewKindChart, kViewKindSeasonality, kViewKindLevel2,
                                            kViewKindQuoteSheet, kViewKindBrowser};

    WorkspaceTest() : profile(ProfilePath()) {}

    // The kinds and the current symbol are in place before the manager exists, so it can open
    // views from its first call. If the frame cannot be created, the assertion leaves SetUp early
    // and the manager stays null.
    void SetUp() override {
        ShellTest::SetUp();
        std::filesystem::create_directories(UserData());
        GetViewServices().currentSymbol = [this] { return current; };
        for (const int32_t kind : kAllKinds) InstallKind(kind);
        ASSERT_TRUE(frame.CreateFrame({0, 0, 800, 600}, "Plotmere", false));
        manager = std::make_unique<CWorkspaceManager>(Context());
        manager->Attach(frame);
    }
    // Takes things down in the reverse order: the manager goes while its frame still exists, and
    // the kinds are emptied last because their factories point at this fixture.
    void TearDown() override {
        manager.reset();
        frame.DestroyWindow();
        for (const int32_t kind : kAllKinds) InstallChildViewKind(kind, {});
        ShellTest::TearDown();
    }

    void InstallKind(int32_t kind) {
        InstallChildViewKind(
            kind, {[this, kind] { return std::make_unique<RecordView>(kind, log, nextId); }, {}});
    }

    // The callbacks capture this fixture and the context points at its profile and pairs, so a
    // manager built from it must not outlive the test.
    WorkspaceContext Context() {
        WorkspaceContext context;
        context.profile = &profile;
        context.userDataFolder = UserData();
        context.programFolder = platform::ProgramFolder() + "/";
        context.promptFileName = [this](bool save, std::string& path) {
            // The proposed path is recorded before the answer overwrites it. Without a chosenPath
            // the prompt counts as cancelled and the path stays as it was.
            prompts.push_back(save ? "save " + path : "open " + path);
            if (!chosenPath) return platform::ui::kIdCancel;
            path = *chosenPath;
            return platform::ui::kIdOk;
        };
        context.currentSymbol = [this] { return current; };
        context.pairs = &pairs;
        context.askAgain = [this](const std::string& question) {
            // Every question gets the same answer, which is No unless the test changes it.
            questions.push_back(question);
            return answer;
        };
        context.settingsDialog = [this](SettingsValues& values) {
            // Without a script the dialog reports false and leaves the values untouched.
            if (!settingsScript) return false;
            return settingsScript(values);
        };
        return context;
    }

    // The views front to back.
    std::vector<RecordView*> Views() const {
        std::vector<RecordView*> views;
        for (CBaseFrame* child : manager->ChildrenFrontToBack()) {
            // The unchecked cast holds because SetUp puts RecordViews behind every kind in
            // kAllKinds. A test that installs another view class must not use this list.
            views.push_back(static_cast<RecordView*>(child->GetView()));
        }
        return views;
    }
    std::vector<int32_t> IdsFrontToBack() const {
        std::vector<int32_t> ids;
        for (const RecordView* view : Views()) ids.push_back(view->id);
        return ids;
    }
    std::string PathOf(const std::string& name) const { return UserData() + "/" + name; }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty vector, so compare against expected bytes
        // rather than two reads of missing files.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        // Missing parent folders are created first, since opening a stream does not make them. An
        // existing file is replaced.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    platform::ProfileStore profile;
    platform::ui::MdiFrame frame;
    // TearDown resets this before any member is destroyed. Left to the destructor, the log
    // declared below would go first while views still refer to it.
    std::unique_ptr<CWorkspaceManager> manager;
    std::vector<std::string> log;
    // The first view of each test gets id 1.
    int32_t nextId = 1;
    CurrentSymbol current{"PLMT", -1, 0};
    CPairList pairs;
    std::vector<std::string> prompts;
    std::optional<std::string> chosenPath;
    std::vector<std::string> questions;
    AskAgainAnswer answer{platform::ui::kIdNo, false};
    std::function<bool(SettingsValues&)> settingsScript;
};

}  // namespace shell_test
