// Workspace files (".pmw") as the workspace manager opens them, with the program's own chart and
// quote sheet windows reading their layouts, and the texts a quote sheet imports (a symbol list,
// custom data). Whatever the file holds, loading ends with the windows it reported, or is refused
// and opens none; what loaded or was imported saves to a file that loads to as many windows and
// saves to the same bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/core/fuzz/tagged_resave.h"
#include "platform/base/folders.h"
#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/message_queue.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/dialogs/other/status_line.h"
#include "plotmere/shell/workspace/workspace_manager.h"
#include "plotmere/windows/install_market_windows.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

namespace {

// Every message box answered at once with OK, every file dialog cancelled.
class QuietDialogs final : public platform::ui::DialogService {
public:
    int32_t MessageBox(QWidget*, const std::string&, const std::string&, uint32_t) override {
        return platform::ui::kIdOk;
    }
    int32_t RunFileDialog(QWidget*, platform::ui::FileDialogRequest&) override {
        return platform::ui::kIdCancel;
    }
    bool LaunchUrl(const std::string&) override { return true; }
};

class NoStatus final : public StatusLine {
public:
    void SetText(const std::string&) override {}
};

struct World {
    World() : profile(scratch.PathOf("Quenlor.ini")) {
        platform::ui::EnsureGuiApplication();
        platform::SetUserDataFolder(scratch.Path().string());
        platform::ui::SetDialogService(&dialogs);
        InstallChartView();
        InstallMarketWindows();
        FUZZ_CHECK(frame.CreateFrame({0, 0, 800, 600}, "Plotmere", false));
        WorkspaceContext context;
        context.profile = &profile;
        context.userDataFolder = scratch.Path().string();
        context.programFolder = scratch.Path().string() + "/";
        context.promptFileName = [](bool, std::string&) { return platform::ui::kIdCancel; };
        context.currentSymbol = [] { return CurrentSymbol{"PLMT", -1, 0}; };
        context.pairs = &pairs;
        context.askAgain = [](const std::string&) {
            return AskAgainAnswer{platform::ui::kIdNo, false};
        };
        manager = std::make_unique<CWorkspaceManager>(std::move(context));
        manager->Attach(frame);
    }

    // Loads the file; the windows it reports are the windows open. A damaged file may be
    // refused, which must leave the windows as they were; one the program wrote must open.
    void Load(const std::string& path, bool mustOpen) {
        const size_t before = manager->ChildrenBackToFront().size();
        const CWorkspaceManager::LoadResult result = manager->Load(path, true, true);
        platform::ui::PumpPostedMessages();
        FUZZ_CHECK(result.opened || !mustOpen);
        const size_t open = manager->ChildrenBackToFront().size();
        FUZZ_CHECK(open == (result.opened ? static_cast<size_t>(result.windows) : before));
    }
    std::vector<uint8_t> Save(const std::string& path) {
        FUZZ_CHECK(manager->Save(path, false));
        return FileBytes(path);
    }

    ScratchFolder scratch;
    QuietDialogs dialogs;
    platform::ProfileStore profile;
    CPairList pairs;
    platform::ui::MdiFrame frame;
    std::unique_ptr<CWorkspaceManager> manager;
};

World& TheWorld() {
    static World* world = new World();  // lives to the process's end, as the program's frame does
    return *world;
}

// A new quote sheet imports the text as a symbol list (replacing its rows or after them) or as
// custom data.
void Import(World& world, FuzzInput& input) {
    const uint32_t how = input.Below(3);
    const std::string path = world.scratch.Write("import.txt", input.Rest());
    world.manager->CloseAllChildren();
    auto* sheet = dynamic_cast<CQuoteSheetWnd*>(world.manager->NewQuoteSheet());
    FUZZ_CHECK(sheet != nullptr);
    NoStatus status;
    const bool read = how == 2 ? sheet->ImportCustomDataFile(path, status)
                               : sheet->ImportSymbolsFile(path, how == 1);
    FUZZ_CHECK(read);
    platform::ui::PumpPostedMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    FuzzInput input(data, size);
    if (input.Bool()) {
        Import(world, input);
    } else {
        world.Load(world.scratch.Write("any.pmw", input.Rest()), false);
    }
    const size_t windows = world.manager->ChildrenBackToFront().size();
    const std::vector<uint8_t> once = world.Save(world.scratch.PathOf("once.pmw"));
    world.Load(world.scratch.PathOf("once.pmw"), true);
    FUZZ_CHECK(world.manager->ChildrenBackToFront().size() == windows);
    FUZZ_CHECK(world.Save(world.scratch.PathOf("twice.pmw")) == once);
    world.manager->CloseAllChildren();
    platform::ui::PumpPostedMessages();
    return 0;
}
