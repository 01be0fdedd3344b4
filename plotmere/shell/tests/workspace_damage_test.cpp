#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/core/files/whole_file.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/windows/install_market_windows.h"

namespace shell_test {
namespace {

// The control panel's workspace with the real chart, quote sheet and level-2
// windows, as start-up installs them.
class WorkspaceDamageTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        std::filesystem::create_directories(UserData());
        InstallChartView();
        InstallMarketWindows();
    }
    void TearDown() override {
        for (const int32_t kind : {kViewKindChart, kViewKindQuoteSheet, kViewKindLevel2}) {
            InstallChildViewKind(kind, {});
        }
        MainFrameTest::TearDown();
    }
    CWorkspaceManager& Workspace() { return frame->GetControlPanel().Workspace(); }
    std::string PathOf(const std::string& name) const { return UserData() + "/" + name; }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes));
        return bytes;
    }
};

// A three-window workspace changed by one bit at a time (a spread of bits
// over the whole file, every bit position of a byte): each change either
// loads the very same workspace, which saves back to the original bytes, or
// is reported and not adopted, so saving asks for a name and the good file
// is never written over.
TEST_F(WorkspaceDamageTest, EveryFlippedBitLoadsTheSameOrIsReportedAndNotAdopted) {
    CWorkspaceManager& workspace = Workspace();
    ASSERT_NE(workspace.NewChart(), nullptr);
    ASSERT_NE(workspace.NewQuoteSheet(), nullptr);
    ASSERT_NE(workspace.NewLevel2(), nullptr);
    const std::string good = PathOf("Good.pmw");
    ASSERT_TRUE(workspace.Save(good, true));
    const std::vector<uint8_t> original = Bytes(good);
    const std::string flipped = PathOf("Flipped.pmw");
    const std::string again = PathOf("Again.pmw");

    const size_t bits = original.size() * 8;
    const size_t stride = (bits / 160) | 1;  // odd: the flips walk through every bit of a byte
    size_t reported = 0;
    for (size_t bit = 0; bit < bits; bit += stride) {
        SCOPED_TRACE("bit " + std::to_string(bit));
        std::vector<uint8_t> bytes = original;
        bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        ASSERT_TRUE(WriteWholeFile(flipped, bytes));
        workspace.SetModified(false);
        dialogs.messages.clear();

        if (workspace.OpenWorkspaceFile(flipped)) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(workspace.GetPath(), flipped);
            ASSERT_TRUE(workspace.Save(again, false));
            EXPECT_EQ(Bytes(again), original);
            // The next flip goes into the file just adopted.
            workspace.SetModified(false);
            ASSERT_TRUE(workspace.OpenWorkspaceFile(good));
            continue;
        }
        ++reported;
        EXPECT_FALSE(dialogs.messages.empty());
        EXPECT_NE(workspace.GetPath(), flipped);
        if (workspace.GetPath().empty()) {
            // Saving asks where; the question is cancelled and nothing is written.
            EXPECT_FALSE(workspace.SaveWorkspace());
        }
        EXPECT_EQ(Bytes(flipped), bytes);
    }
    EXPECT_GT(reported, 0u);
    EXPECT_EQ(Bytes(good), original);
}

}  // namespace
}  // namespace shell_test
