/*
 * Saves and opens workspace files through the manager and checks the bytes on disk, the windows
 * that result and what the user is told. Files are either written by the manager or put together
 * item by item with TaggedBytes, so that old, foreign and damaged ones can be tried. Two outcomes
 * are kept apart throughout: a file that is adopted gives the workspace its path, title and place
 * in the recent list, while one that fails part-way leaves its windows but no path. Stacking order
 * matters in nearly every test, since views are listed front to back and the file holds them back
 * to front.
 */
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/file_error.h"
#include "plotmere/core/stream/crc32.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/shell/tests/workspace_test_support.h"

namespace fs = std::filesystem;
using namespace platform::ui;

namespace shell_test {
namespace {

// Adds the pieces needed to write a window's record by hand and to compare it with what the
// manager saved.
class WorkspaceFiles : public WorkspaceTest {
protected:
    // A view's record as RecordView writes it.
    static TaggedBytes Record(int32_t id, const std::string& symbol, const WindowPlacement& place) {
        // The items and their order must match what the test views save, since the first test
        // compares whole files byte for byte.
        const auto bytes = place.ToBytes();
        return TaggedBytes()
            .Begin()
            .Int(1, id)
            .String(102, symbol)
            .Blob(284, {bytes.begin(), bytes.end()})
            .End();
    }
    // Sets the normal rectangle alone; every other field keeps its default.
    static WindowPlacement PlacementOf(const Rect& rect) {
        WindowPlacement placement;
        placement.normalPosition = rect;
        return placement;
    }
    // The cast is unchecked and relies on the view's parent being its frame. The frame is what is
    // wanted, because a record holds the placement of the frame and not of the view inside it.
    const CBaseFrame& FrameOf(const RecordView* view) const {
        return *static_cast<const CBaseFrame*>(view->GetParent());
    }
};

TEST_F(WorkspaceFiles, TheFileIsTheVersionThenEachWindowBackToFrontThenTheChecksumGroup) {
    manager->NewChart();
    manager->NewLevel2();
    const std::vector<RecordView*> views = Views();  // the level 2 in front
    const std::string path = PathOf("Two.pmw");
    ASSERT_TRUE(manager->Save(path, true));

    // `views` is front to back and the file back to front, so the chart, views[1], is written
    // first although it was made first and lies behind.
    const TaggedBytes expected =
        TaggedBytes()
            .Int(100, 2000)
            .Int(101, kViewKindChart)
            .Append(Record(1, "PLMT", FrameOf(views[1]).GetWindowPlacement()))
            .Int(101, kViewKindLevel2)
            .Append(Record(2, "PLMT", FrameOf(views[0]).GetWindowPlacement()))
            .Begin();
    // Covers everything from the version item through the opening of the last group, but neither
    // the checksum item itself nor the group's end. Moving the Begin() out of `expected` would
    // change the sum.
    const uint32_t checksum = Crc32(expected.Get());
    EXPECT_EQ(ReadBytes(path),
              TaggedBytes(expected).Int(215, static_cast<int32_t>(checksum)).End().Get());
    EXPECT_EQ(manager->GetPath(), path);
    // The title takes the file's name without folder or extension.
    EXPECT_EQ(manager->GetTitle(), "Workspace: Two");
    EXPECT_FALSE(manager->IsModified());
    EXPECT_EQ(manager->RecentFiles().GetPath(0), path);
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file left";
}

// An empty workspace is a workspace: it saves, and it opens as one.
TEST_F(WorkspaceFiles, AnEmptyWorkspaceSavesAndOpens) {
    const std::string path = PathOf("Empty.pmw");
    ASSERT_TRUE(manager->Save(path, false));
    // Written out as plain bytes and not built with TaggedBytes and Crc32, so a change made alike
    // in the writer and in those helpers still shows here.
    EXPECT_EQ(ReadBytes(path),
              (std::vector<uint8_t>{0x02, 0x64, 0, 0, 0, 0xD0, 0x07, 0, 0, 0xFE, 0x02, 0xD7, 0, 0, 0,
                                    0x18, 0xF0, 0xD7, 0xA8, 0xFF}));
    // Saved with false as the second argument, the file is written but not adopted; the test above
    // passes true and gets the path.
    EXPECT_TRUE(manager->GetPath().empty());

    // Gives the opening a window to clear away, so the empty list below comes from the file. The
    // modified flag is taken back because a modified workspace is one to ask about.
    manager->NewChart();
    manager->SetModified(false);
    EXPECT_TRUE(manager->OpenWorkspaceFile(path));
    EXPECT_TRUE(Views().empty());
    EXPECT_EQ(manager->GetTitle(), "Workspace: Empty");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WorkspaceFiles, OpeningRestoresTheWindowsTheirPlacesAndTheirStacking) {
    for (int i = 0; i < 3; ++i) manager->NewChart();
    // The three charts lie 3, 2, 1 from front to back, so Views()[2] is window 1, the rearmost. It
    // is moved and then brought to the front, which gives 1, 3, 2, an order that differs from the
    // order of making.
    Views()[2]->GetParent()->MoveWindow({5, 6, 305, 206});
    frame.MdiActivate(*static_cast<MdiChildFrame*>(Views()[2]->GetParent()));
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{1, 3, 2}));
    // Views()[1] is window 3 after the activation above.
    Views()[1]->symbol = "IBM";
    const std::string path = PathOf("Three.pmw");
    ASSERT_TRUE(manager->Save(path, true));

    manager->CloseAllChildren();
    ASSERT_TRUE(Views().empty());
    // Emptied so that it holds the loads alone. They come as 2, 3, 1, back to front: each new
    // window lands in front of those before it, so window 1, loaded last, ends up foremost.
    log.clear();
    ASSERT_TRUE(manager->OpenWorkspaceFile(path));
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(Views()[0]->GetParent()->GetWindowRectInParent(), (Rect{5, 6, 305, 206}));
    EXPECT_EQ(Views()[1]->symbol, "IBM");
    EXPECT_FALSE(manager->IsTemplateMode());
    // Windows made for a load neither take a default layout nor a symbol.
    EXPECT_EQ(log, (std::vector<std::string>{"2:load", "3:load", "1:load"}));
}

TEST_F(WorkspaceFiles, FourWindowsOfAnOldFileAreActivatedOneThreeTwoFourThenTiled) {
    TaggedBytes bytes;
    bytes.Int(100, 1000);
    for (int32_t id = 1; id <= 4; ++id) {
        bytes.Int(101, kViewKindChart).Append(Record(id, "", PlacementOf({id, id, 100, 100})));
    }
    // The closing group has item 214 and no checksum item; a file of version 1000 opens without
    // one.
    bytes.Begin().Int(214, 2).End();
    const std::string path = PathOf("Old.pmw");
    WriteBytes(path, bytes.Get());
    ASSERT_TRUE(manager->OpenWorkspaceFile(path));

    // Loaded 1 to 4, 4 in front: front to back 4 3 2 1, activated in the
    // order of places 1, 3, 2, 4 (4, 2, 3, 1), then one above the other.
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{1, 3, 2, 4}));
    const Rect client = frame.GetMdiClient().GetClientRect();
    // The right column and the lower row end at the client's own edge, so an odd pixel goes to
    // them: a width of 801 gives w = 400, a left column of 400 and a right one of 401.
    const int32_t w = client.Width() / 2;
    const int32_t h = client.Height() / 2;
    const std::vector<Rect> expected = {{0, 0, w, h},
                                        {w, 0, client.Width(), h},
                                        {0, h, w, client.Height()},
                                        {w, h, client.Width(), client.Height()}};
    // Places follow the stacking, front first: window 1 upper left, 3 upper right, 2 lower left
    // and 4 lower right. The rectangles in the file, such as {2, 2, 100, 100}, are overridden.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Views()[i]->GetParent()->GetWindowRectInParent(), expected[i]) << i;
    }
}

// A window this program can't make (a kind nobody knows, a kind whose views
// aren't installed) is damage: the load ends there with the message and the
// file is not adopted. A file without the version item is no workspace of
// windows at all.
TEST_F(WorkspaceFiles, WindowsThatCantBeMadeAreDamage) {
    // An empty entry takes the kind out, so its number is known but no view can be made for it.
    InstallChildViewKind(kViewKindSeasonality, {});
    const TaggedBytes bytes = TaggedBytes()
                                  .Int(100, 2000)
                                  .Int(101, 42)
                                  .Append(Record(9, "X", PlacementOf({0, 0, 50, 50})))
                                  .Int(101, kViewKindSeasonality)
                                  .Append(Record(8, "Y", PlacementOf({0, 0, 50, 50})))
                                  .Int(101, kViewKindChart)
                                  .Append(Record(7, "Z", PlacementOf({0, 0, 50, 50})))
                                  .Begin()
                                  .End();
    const std::string path = PathOf("Mixed.pmw");
    WriteBytes(path, bytes.Get());
    EXPECT_FALSE(manager->OpenWorkspaceFile(path));
    // The unknown kind 42 comes first, so the load stops before any window is made and the chart
    // at the end is never reached.
    EXPECT_TRUE(IdsFrontToBack().empty());
    EXPECT_TRUE(manager->GetPath().empty());
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Load Error: The file is damaged or incomplete."}));
    dialogs.messages.clear();

    // Without the unknown kind, the uninstalled one stops the load after the chart.
    const std::string second = PathOf("Uninstalled.pmw");
    WriteBytes(second, TaggedBytes()
                           .Int(100, 2000)
                           .Int(101, kViewKindChart)
                           .Append(Record(7, "Z", PlacementOf({0, 0, 50, 50})))
                           .Int(101, kViewKindSeasonality)
                           .Append(Record(8, "Y", PlacementOf({0, 0, 50, 50})))
                           .Begin()
                           .End()
                           .Get());
    EXPECT_FALSE(manager->OpenWorkspaceFile(second));
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{7}));
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Load Error: The file is damaged or incomplete."}));
    dialogs.messages.clear();
    // Gives the workspace a path again, so the next opening has both a window and a path to leave
    // untouched.
    const std::string good = PathOf("Good.pmw");
    ASSERT_TRUE(manager->Save(good, true));

    // The first item is 102 where a workspace has its version, 100. This is noticed before
    // anything is closed, which is why the outcome differs from damage: another message, and
    // windows and path stay.
    const std::string other = PathOf("NoVersion.pmw");
    WriteBytes(other, TaggedBytes()
                          .Int(102, 1)
                          .Int(101, kViewKindChart)
                          .Append(Record(5, "", PlacementOf({0, 0, 50, 50})))
                          .Begin()
                          .End()
                          .Get());
    // A file that isn't a workspace keeps the windows there were.
    EXPECT_FALSE(manager->OpenWorkspaceFile(other));
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{7}));
    EXPECT_EQ(manager->GetPath(), good);
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"The file \"" + other + "\" is not a workspace."}));
}

TEST_F(WorkspaceFiles, ADamagedFileKeepsWhatWasReadButIsNotAdopted) {
    manager->NewChart();
    manager->NewChart();
    const std::string good = PathOf("Good.pmw");
    ASSERT_TRUE(manager->Save(good, true));
    std::vector<uint8_t> bytes = ReadBytes(good);
    // Takes off the closing group and the end of the second window's record, so the file breaks
    // off inside a window and not between two.
    bytes.resize(bytes.size() - 20);
    const std::string damaged = PathOf("Damaged.pmw");
    WriteBytes(damaged, bytes);

    EXPECT_FALSE(manager->OpenWorkspaceFile(damaged));
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Load Error: The file is damaged or incomplete."}));
    // The second window was made before its record ran out.
    EXPECT_EQ(IdsFrontToBack(), (std::vector<int32_t>{2, 1}));
    // The windows that were read belong to no file now: no path, no title, not in the recent list,
    // and marked modified so that closing them can still raise the save question.
    EXPECT_TRUE(manager->GetPath().empty());
    EXPECT_TRUE(manager->GetTitle().empty());
    EXPECT_TRUE(manager->IsModified());
    EXPECT_EQ(manager->RecentFiles().IndexOf(damaged), -1);

    // Saving asks where: nothing goes over the damaged file unasked.
    EXPECT_FALSE(manager->SaveWorkspace());
    EXPECT_EQ(prompts, (std::vector<std::string>{"save "}));
    EXPECT_EQ(ReadBytes(damaged), bytes);
}

// A window that can't take its record ends the load with its message.
TEST_F(WorkspaceFiles, AWindowsOwnLoadErrorIsShown) {
    manager->NewChart();
    manager->NewSeasonality();
    const std::string path = PathOf("Refused.pmw");
    ASSERT_TRUE(manager->Save(path, true));
    // Installed only after the file was saved with the ordinary view, so the file itself is good
    // and the refusal comes from the window alone.
    class Refusing final : public CChildView {
    public:
        Refusing() : CChildView(kViewKindSeasonality) {}
        // Destroys the window while the object is still a whole Refusing; once the base destructor
        // runs, virtual calls no longer reach the overrides here.
        ~Refusing() override { DestroyWindow(); }
        void Draw(DeviceContext&) override {}
        void LoadLayout(CTaggedFile&, bool, bool) override {
            throw CWorkspaceException(CWorkspaceException::Cause::kBadFormat, 0,
                                      "Unknown seasonality record.");
        }
    };
    InstallChildViewKind(kViewKindSeasonality, {[] { return std::make_unique<Refusing>(); }, {}});
    EXPECT_FALSE(manager->OpenWorkspaceFile(path));
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Load Error: Unknown seasonality record."}));
    // The chart and the window that refused: it was made before its record was read, and it stays.
    // Counted through the manager because this view is no RecordView.
    EXPECT_EQ(manager->ChildrenFrontToBack().size(), 2u);
    EXPECT_TRUE(manager->GetPath().empty());
}

TEST_F(WorkspaceFiles, ARecentEntryThatDoesntOpenLeavesTheList) {
    const std::string path = PathOf("Kept.pmw");
    ASSERT_TRUE(manager->Save(path, true));
    // The newest entry goes to the front, so index 0 is the file that doesn't exist and Kept.pmw
    // is at 1. When the first fails it leaves the list, Kept.pmw moves up to 0, and the same call
    // then opens it.
    manager->RecentFiles().Add(PathOf("Gone.pmw"));
    EXPECT_FALSE(manager->OpenRecentFile(0));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(manager->RecentFiles().GetCount(), 1);
    EXPECT_TRUE(manager->OpenRecentFile(0));
    EXPECT_EQ(manager->GetPath(), path);
}

// Root writes into any folder; a file-system user of nobody's doesn't.
class AsNobody {
public:
    // setfsuid returns the user it replaces, here 0. On Linux, leaving user 0 this way also drops
    // the capabilities that let root pass over file permissions. A test not run as root changes
    // nothing and keeps -1.
    AsNobody() : m_previous(geteuid() == 0 ? setfsuid(65534) : -1) {}
    ~AsNobody() {
        if (m_previous >= 0) setfsuid(static_cast<uid_t>(m_previous));
    }

private:
    // The file-system user to go back to, or -1 when none was changed; 0 is root and a real value,
    // so the destructor tests for >= 0.
    int m_previous;
};

TEST_F(WorkspaceFiles, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path folder = fs::path(UserData()) / "ReadOnly";
    fs::create_directories(folder);
    const std::string path = (folder / "Mine.pmw").string();
    manager->NewChart();
    ASSERT_TRUE(manager->Save(path, true));
    const std::vector<uint8_t> before = ReadBytes(path);

    // Makes the workspace differ from the file on disk, so a save that got through would change
    // the bytes compared below.
    manager->NewChart();
    // Without write permission the folder takes no new, renamed or removed entries, while the file
    // in it can still be read.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    {
        // Confined to this block because the permissions are given back right after it, and
        // changing them takes the folder's owner or root.
        AsNobody nobody;
        EXPECT_FALSE(manager->SaveWorkspace());
    }
    // Needed for the second half, whose save must get as far as writing the windows before it
    // fails.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // rfind with position 0 looks at the start alone, so this checks the beginning of the message
    // and leaves open the reason that follows.
    EXPECT_EQ(dialogs.messages[0].rfind("The workspace could not be saved to \"" + path, 0), 0u);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(manager->IsModified());

    // A window failing half-way through its record: the same.
    class Failing final : public CChildView {
    public:
        ~Failing() override { DestroyWindow(); }
        void Draw(DeviceContext&) override {}
        void SaveLayout(CTaggedFile& file, bool) override {
            // The error comes with a group begun and not ended, after the two charts have been
            // written, so a real part of a workspace exists when the save breaks off.
            file.BeginGroup();
            throw platform::FileError("Cannot write \"Mine.pmw\": disk full");
        }
    };
    InstallChildViewKind(kViewKindLevel2, {[] { return std::make_unique<Failing>(); }, {}});
    manager->NewLevel2();
    EXPECT_FALSE(manager->SaveWorkspace());
    EXPECT_EQ(ReadBytes(path), before);
    // One entry, Mine.pmw: the half-written output is gone as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
    EXPECT_NE(dialogs.messages.back().find("disk full"), std::string::npos);
}

TEST_F(WorkspaceFiles, AskSaveQuestionsAndAnswers) {
    EXPECT_TRUE(manager->AskSave());
    EXPECT_TRUE(questions.empty()) << "not modified";

    manager->NewChart();
    answer = {kIdNo, false};
    // No goes on without saving and leaves the workspace modified, which is why the next call asks
    // again.
    EXPECT_TRUE(manager->AskSave());
    answer = {kIdCancel, false};
    EXPECT_FALSE(manager->AskSave());
    // Yes goes on only once the workspace is saved: here the user cancels
    // the Save As dialog.
    answer = {kIdYes, false};
    EXPECT_FALSE(manager->AskSave());
    EXPECT_EQ(prompts.size(), 1u);
    // The answer is still Yes, but Save As now has a path to return, so this call saves and goes
    // on. The workspace is named Asked from here.
    chosenPath = PathOf("Asked.pmw");
    EXPECT_TRUE(manager->AskSave());
    EXPECT_TRUE(fs::exists(*chosenPath));
    // The save cleared the flag, and without it AskSave would return true with no question.
    manager->SetModified(true);
    answer = {kIdNo, false};
    EXPECT_TRUE(manager->AskSave());

    // Four questions came while the workspace had no name (No, Cancel, Yes without a path, Yes
    // with one) and one after it was saved as Asked. The very first call asked nothing.
    const std::string untitled = "This Workspace has been modified.\nDo you want to save it?";
    EXPECT_EQ(questions,
              (std::vector<std::string>{untitled, untitled, untitled, untitled,
                                        "Asked has been modified.\nDo you want to save it?"}));

    // The box ticked: never asked again, also after a restart.
    questions.clear();
    // The second value is the tick box. The workspace stays modified after No, so the silence of
    // the second call below comes from the tick and not from a cleared flag.
    answer = {kIdNo, true};
    manager->SetModified(true);
    EXPECT_TRUE(manager->AskSave());
    EXPECT_TRUE(manager->AskSave());
    EXPECT_EQ(questions.size(), 1u);
    // A store opened afresh on the profile's file, so the setting is read from where a restart
    // would find it and not from what the manager remembers.
    platform::ProfileStore stored(ProfilePath());
    EXPECT_EQ(stored.GetInt("SETTINGS", "ASKSAVE"), 0);
}

}  // namespace
}  // namespace shell_test
