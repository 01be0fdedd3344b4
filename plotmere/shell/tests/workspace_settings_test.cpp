/*
 * These tests check how workspace settings travel between a profile store, a settings record and
 * the dialog's values, and how the recent file list orders, stores, shortens and shows its paths.
 * Tests on the Profiles fixture read and write a store in a temporary folder; the others work on
 * objects in memory. Each recent list comes from MakeList, so a list written by one object can be
 * read back by a second one with the same section and key format.
 */
#include <gtest/gtest.h>

#include "platform/base/profile_store.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/menu.h"
#include "plotmere/shell/frame/command_ids.h"
#include "plotmere/shell/workspace/recent_file_list.h"
#include "plotmere/shell/workspace/workspace_settings.h"

namespace {

// The folder is declared first because the profile's path comes from it. Members are destroyed in
// reverse order, so the store also goes before its folder.
class Profiles : public ::testing::Test {
protected:
    TempFolder folder{"workspace_settings"};
    platform::ProfileStore profile{folder.PathOf("Quenlor.ini")};
};

TEST_F(Profiles, SettingsHaveTheirDefaultsAndTheDataWindowFollowsTheCrosshairs) {
    EXPECT_EQ(ReadWorkspaceSettings(profile), WorkspaceSettings{});
    // DATAWINDOW is not stored yet, so the data window takes its 1 from the crosshairs. The
    // explicit 0 stored further down wins over that.
    profile.SetInt("SETTINGS", "CROSSHAIRS", 1);
    // The largest 32-bit value is 2147483647, so this one cannot be held and the default of 10 is
    // expected.
    profile.SetInt("SETTINGS", "AUTOSECONDS", 99999999999);
    profile.SetString("DEFAULTS", "AUTOPRINTWORKSPACE", "/w/Print.pmw");
    WorkspaceSettings settings = ReadWorkspaceSettings(profile);
    EXPECT_EQ(settings.crosshairs, 1);
    EXPECT_EQ(settings.dataWindow, 1);
    EXPECT_EQ(settings.autoSeconds, 10) << "a value beyond 32 bits is as good as missing";
    EXPECT_EQ(settings.autoPrintWorkspace, "/w/Print.pmw");
    profile.SetInt("SETTINGS", "DATAWINDOW", 0);
    EXPECT_EQ(ReadWorkspaceSettings(profile).dataWindow, 0);

    // Only what changed is written.
    platform::ProfileStore written(folder.PathOf("Other.ini"));
    // One field changes in each of two sections. The second store starts empty, so its keys show
    // exactly what the call wrote.
    WorkspaceSettings after = settings;
    after.ignorePairs = 1;
    after.autoPrintWorkspace = "/w/Other.pmw";
    WriteChangedSettings(written, settings, after);
    EXPECT_EQ(written.Keys("SETTINGS"), (std::vector<std::string>{"IGNOREPAIRS"}));
    EXPECT_EQ(written.GetString("DEFAULTS", "AUTOPRINTWORKSPACE"), "/w/Other.pmw");
}

TEST(SettingsDialogValues, ChartsPerPageGoByTheirPlaceInTheList) {
    struct Case {
        int32_t stored;
        int32_t position;
    };
    // Stored 3 and 4 share position 3, while 10 has no place in the list and gives -1.
    for (const Case c : {Case{0, 0}, {1, 1}, {3, 3}, {4, 3}, {9, 6}, {10, -1}}) {
        WorkspaceSettings settings;
        settings.autoPrintPerPage = c.stored;
        EXPECT_EQ(ToSettingsValues(settings).perPageIndex, c.position) << c.stored;
    }
    WorkspaceSettings settings;
    settings.autoPrintPerPage = 10;
    // With an index of -1 the values carry no count, so the way back has to take the 10 from the
    // settings passed beside them.
    SettingsValues values = ToSettingsValues(settings);
    EXPECT_EQ(FromSettingsValues(values, settings).autoPrintPerPage, 10) << "no choice keeps it";
    // Position 5 stands for 8 charts per page.
    values.perPageIndex = 5;
    values.askSave = 0;
    values.userTemplates = 1;
    const WorkspaceSettings back = FromSettingsValues(values, settings);
    EXPECT_EQ(back.autoPrintPerPage, 8);
    EXPECT_EQ(back.askSave, 0);
    EXPECT_EQ(back.overrideTemplates, 1);
}

// Holds at most ten paths under the keys File1 to File10, and shortens display names beyond 30
// characters.
CRecentFileList MakeList() {
    return CRecentFileList(shell_ids::kRecentFileFirst, "Recent File List", "File%d", 10, 30);
}

TEST_F(Profiles, TheRecentListKeepsTenNewestFirstInTheProfile) {
    CRecentFileList list = MakeList();
    // Twelve adds leave W12 down to W3. Adding W5 again only moves it to the front, so W3 is still
    // the last of ten.
    for (int i = 1; i <= 12; ++i) list.Add("/w/W" + std::to_string(i) + ".pmw");
    list.Add("/w/W5.pmw");
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetPath(0), "/w/W5.pmw");
    EXPECT_EQ(list.GetPath(1), "/w/W12.pmw");
    EXPECT_EQ(list.GetPath(9), "/w/W3.pmw");
    list.WriteList(profile);
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/w/W5.pmw");
    EXPECT_EQ(profile.GetString("Recent File List", "File10"), "/w/W3.pmw");

    list.Remove(0);
    // An index outside the list is ignored, so only the removal of W5 counts and nine paths
    // remain. Writing them must also delete the old File10.
    list.Remove(42);
    list.WriteList(profile);
    EXPECT_FALSE(profile.GetString("Recent File List", "File10").has_value());
    CRecentFileList read = MakeList();
    read.ReadList(profile);
    EXPECT_EQ(read.GetCount(), 9);
    EXPECT_EQ(read.GetPath(0), "/w/W12.pmw");
    EXPECT_FALSE(read.IsChanged());
}

TEST(RecentFileList, LongPathsAreShortenedFromTheMiddle) {
    CRecentFileList list = MakeList();
    list.Add("/home/ann/QPM User Files/MyCharts/Trend.pmw");
    list.Add("/home/ann/Trend.pmw");
    list.Add("/home/ann/A Very Long Folder Name Indeed/Its Workspace.pmw");
    list.Add("/srv/A Workspace Whose Name Is Too Long.pmw");
    // The newest path has index 0, so these checks run against the order of the adds.
    EXPECT_EQ(list.GetDisplayName(3), "/home/.../MyCharts/Trend.pmw");
    EXPECT_EQ(list.GetDisplayName(2), "/home/ann/Trend.pmw");
    EXPECT_EQ(list.GetDisplayName(1), "/home/.../Its Workspace.pmw");
    EXPECT_EQ(list.GetDisplayName(0), "A Workspace Whose Name Is Too Long.pmw");
}

TEST(RecentFileList, TheMenuShowsTheEntriesInPlaceOfItsItem) {
    platform::ui::Menu bar;
    auto file = std::make_unique<platform::ui::Menu>();
    file->AppendItem(shell_ids::kOpenWorkspace, "&Open Workspace");
    file->AppendItem(shell_ids::kRecentFileFirst, "Recent File");
    file->AppendItem(shell_ids::kAppExit, "E&xit");
    bar.AppendPopup(std::move(file), "&File");
    // The bar owns the popup after the move, so the test reaches it through the bar's item.
    const platform::ui::Menu& popup = *bar.ItemAt(0)->popup;

    CRecentFileList list = MakeList();
    list.UpdateMenu(bar);
    EXPECT_EQ(popup.ItemAt(1)->text, "Recent File");
    list.Add("/w/B&B.pmw");
    list.Add("/w/A.pmw");
    list.UpdateMenu(bar);
    ASSERT_EQ(popup.GetItemCount(), 4);
    EXPECT_EQ(popup.ItemAt(1)->text, "&1 /w/A.pmw");
    // The ampersand in the path is doubled so that the menu shows it instead of taking it as a
    // mnemonic mark.
    EXPECT_EQ(popup.ItemAt(2)->text, "&2 /w/B&&B.pmw");
    EXPECT_EQ(popup.ItemAt(2)->id, shell_ids::kRecentFileFirst + 1);
    EXPECT_EQ(popup.ItemAt(3)->id, shell_ids::kAppExit);
    list.Remove(0);
    list.Remove(0);
    // Emptying the list brings back the item's first text, which the list remembered at its first
    // update.
    list.UpdateMenu(bar);
    ASSERT_EQ(popup.GetItemCount(), 3);
    EXPECT_EQ(popup.ItemAt(1)->text, "Recent File");
}

}  // namespace
