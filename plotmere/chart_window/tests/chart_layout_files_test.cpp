#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "plotmere/chart_window/chart/chart_layout_files.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/charts/view/view_layout_file.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/dialogs/tests/scripted_services.h"

// The layout files without a chart: a view whose record is one number, and
// a host that counts what it is asked.
namespace {

using dialogs::testing::DialogServiceScope;
using dialogs::testing::ScriptedDialogService;

constexpr int32_t kTagNumber = 1;

class NumberView final : public CChildView {
public:
    // Keeps the arguments of one call together with the file's version, so a test can compare a
    // whole load at once.
    struct Load {
        int32_t number;
        bool keepSymbol;
        bool ignorePlacement;
        int32_t version;
        bool operator==(const Load&) const = default;
    };

    // A negative number is a record the view refuses.
    void LoadLayout(CTaggedFile& file, bool keepSymbol, bool ignorePlacement) override {
        const CTaggedItem* item = file.ReadItem();
        // A file with no item left reads as -1 and is refused like a stored negative number.
        const int32_t read = item != nullptr ? item->GetInt() : -1;
        // Noted before the check, so a refused load is listed too.
        loads.push_back({read, keepSymbol, ignorePlacement, file.GetVersion()});
        if (read < 0) throw CWorkspaceException(CWorkspaceException::Cause::kBadFormat, 0, "no");
        // Set after the check, so a refused record leaves the old number in place.
        number = read;
    }
    void SaveLayout(CTaggedFile& file, bool withoutPlacement) override {
        file.WriteInt(kTagNumber, number);
        savedWithoutPlacement.push_back(withoutPlacement);
    }
    void ApplyCurrentSymbol(bool force) override { currentSymbolApplied.push_back(force); }
    void Draw(platform::ui::DeviceContext&) override {}

    int32_t number = 0;
    std::vector<Load> loads;
    std::vector<bool> savedWithoutPlacement;
    std::vector<bool> currentSymbolApplied;
};

// Tells clearing, removing studies and marking apart, since a load must ask for the first and the
// menu's load for the last as well.
class CountingHost final : public CChartLayoutFiles::Host {
public:
    void ClearForLoad() override { ++clears; }
    void RemoveAllStudies() override { ++removals; }
    void MarkModified() override { ++modified; }

    int clears = 0;
    int removals = 0;
    int modified = 0;
};

class ChartLayoutFilesTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return temp.PathOf(name); }
    // Writes the version first and the record after it, the order in which a layout is read.
    // Passing the version in lets a test make an old file, and a negative number makes one the
    // view refuses.
    void WriteNumberFile(const std::string& name, int32_t version, int32_t number) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(PathOf(name), CTaggedFile::kModeWrite));
        file.WriteInt(kLayoutFileTagVersion, version);
        file.WriteInt(kTagNumber, number);
        file.Close();
    }

    // The order of these members matters. The folder must exist before it becomes the user data
    // folder, the dialog service before its scope, and the view and host before the object that
    // refers to them; destruction runs the other way.
    TempFolder temp{"chart_layout_files"};
    platform::ScopedUserDataFolder userData{temp.Path().string()};
    ScriptedDialogService dialogs;
    DialogServiceScope dialogScope{dialogs};
    ViewServices savedServices = GetViewServices();
    NumberView view;
    CountingHost host;
    CChartLayoutFiles files{view, host};

    // A test may install a service that captures its local variables, so the saved set must come
    // back before another test runs.
    ~ChartLayoutFilesTest() override { GetViewServices() = savedServices; }
};

TEST_F(ChartLayoutFilesTest, TheMenusLayoutsGoThroughTheFileDialogAndTheViewsRecord) {
    view.number = 7;
    dialogs.fileAnswer = PathOf("chosen.clo");
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kSaveLayout));
    EXPECT_TRUE(dialogs.lastFileRequest.save);
    EXPECT_EQ(dialogs.lastFileRequest.defaultExtension, "clo");
    EXPECT_EQ(dialogs.lastFileRequest.initialFolder, temp.Path().string());
    EXPECT_EQ(view.savedWithoutPlacement, std::vector<bool>{true});
    EXPECT_EQ(host.modified, 0) << "saving changes no workspace";

    // Zeroed so that the 7 expected below can come from nowhere but the file.
    view.number = 0;
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kLoadLayout));
    EXPECT_FALSE(dialogs.lastFileRequest.save);
    // Read as a layout (no symbol, no placement), then the current symbol.
    const std::vector<NumberView::Load> loaded = {
        {7, false, true, CChartLayoutFiles::kLayoutVersion}};
    EXPECT_EQ(view.loads, loaded);
    EXPECT_EQ(view.currentSymbolApplied, std::vector<bool>{false});
    EXPECT_EQ(host.clears, 1);
    EXPECT_EQ(host.modified, 1);

    // The default layout, saved and read by its commands.
    view.number = 3;
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kSaveDefaultLayout));
    ASSERT_TRUE(std::filesystem::exists(PathOf(CChartLayoutFiles::kDefaultLayoutFile)));
    view.number = 0;
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kLoadDefaultLayout));
    EXPECT_EQ(view.number, 3);
    EXPECT_EQ(host.modified, 2);
    files.LoadDefaultLayout();
    // Three loads so far: the chosen file, the default by its command, and the default by the
    // direct call. Each one applied the current symbol, but the direct call left the mark count at
    // 2.
    EXPECT_EQ(view.currentSymbolApplied.size(), 3u);
    EXPECT_EQ(host.modified, 2) << "only the menu's command marks the workspace";

    // A cancelled dialog asks nothing of the view; a missing default file
    // changes nothing.
    dialogs.fileAnswer.reset();
    std::filesystem::remove(PathOf(CChartLayoutFiles::kDefaultLayoutFile));
    // The answer is still true: it says that the command was a layout command, not that something
    // was loaded or saved.
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kLoadLayout));
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kSaveLayout));
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kLoadDefaultLayout));
    // Still the three loads and two saves from before, and no message either, so a missing default
    // file passes silently.
    EXPECT_EQ(view.loads.size(), 3u);
    EXPECT_EQ(view.savedWithoutPlacement.size(), 2u);
    EXPECT_EQ(host.modified, 2);
    EXPECT_TRUE(dialogs.messages.empty());

    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kRemoveAllStudies));
    EXPECT_EQ(host.removals, 1);
    EXPECT_EQ(host.modified, 3);
    // A command of another kind is declined, so the caller can tell that it was not handled here.
    EXPECT_FALSE(files.OnLayoutCommand(chart_ids::kCrosshairs));
}

TEST_F(ChartLayoutFilesTest, OnlyALayoutFileClearsTheChart) {
    std::ofstream(PathOf("other.clo")) << "not a layout";
    WriteNumberFile("old.clo", 1000, 5);
    // A missing file and one that isn't a layout both fail before the host is asked to clear, so
    // the user keeps the present chart.
    EXPECT_FALSE(files.LoadLayoutFile(PathOf("missing.clo"), true, true));
    EXPECT_FALSE(files.LoadLayoutFile(PathOf("other.clo"), true, true));
    EXPECT_EQ(host.clears, 0);
    EXPECT_TRUE(view.loads.empty());

    ASSERT_TRUE(files.LoadLayoutFile(PathOf("old.clo"), true, false));
    // The two flags reach the view as they were passed in, and so does version 1000 rather than
    // the current one.
    const std::vector<NumberView::Load> loaded = {{5, true, false, 1000}};
    EXPECT_EQ(view.loads, loaded) << "the file's version reads the record";
    EXPECT_EQ(host.clears, 1);
    EXPECT_TRUE(dialogs.messages.empty());

    // A record the view refuses: the user hears why, the file counts as read.
    WriteNumberFile("refused.clo", CChartLayoutFiles::kLayoutVersion, -1);
    EXPECT_TRUE(files.LoadLayoutFile(PathOf("refused.clo"), true, true));
    // The view still has the 5 from the load before, and the message carries the text of the
    // exception it threw.
    EXPECT_EQ(view.number, 5);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Load Error: no");
    dialogs.messages.clear();

    // Bytes after the record: what was read stays, and the user hears.
    std::ofstream(PathOf("old.clo"), std::ios::app | std::ios::binary) << "tail";
    ASSERT_TRUE(files.LoadLayoutFile(PathOf("old.clo"), true, true));
    EXPECT_EQ(view.number, 5);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("damaged"), std::string::npos) << dialogs.messages[0];
}

TEST_F(ChartLayoutFilesTest, TheCloneIsReadWithItsSymbolAndPlacementAndAlwaysGoes) {
    int frames = 0;
    // Counts the frames asked for; no second chart exists, so the test reads the clone itself with
    // LoadClone.
    GetViewServices().newChartFrame = [&] { ++frames; };
    view.number = 9;
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kCopyChart));
    EXPECT_EQ(frames, 1);
    const std::string clone = PathOf(CChartLayoutFiles::kCloneFile);
    ASSERT_TRUE(std::filesystem::exists(clone));

    files.LoadClone();
    const std::vector<NumberView::Load> loaded = {
        {9, true, false, CChartLayoutFiles::kLayoutVersion}};
    EXPECT_EQ(view.loads, loaded) << "with its symbol and placement";
    // Unlike a saved layout, a clone is written with its placement, and reading it applies no
    // current symbol because it brings its own.
    EXPECT_EQ(view.savedWithoutPlacement, std::vector<bool>{false});
    EXPECT_TRUE(view.currentSymbolApplied.empty());
    EXPECT_FALSE(std::filesystem::exists(clone));

    std::ofstream(clone) << "xyz";
    files.LoadClone();
    // The unreadable clone adds no load but is deleted as well, so it can't be picked up by a
    // later copy.
    EXPECT_EQ(view.loads.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(clone));

    // Without a way to open a frame no clone is written.
    GetViewServices().newChartFrame = nullptr;
    // The command still counts as handled, though there is nothing to open the copy in.
    ASSERT_TRUE(files.OnLayoutCommand(chart_ids::kCopyChart));
    EXPECT_FALSE(std::filesystem::exists(clone));
}

}  // namespace
