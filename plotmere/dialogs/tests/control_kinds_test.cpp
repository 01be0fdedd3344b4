/*
 * Runs one dialog, made of a grid, a tree, a check list, a toolbar, a drag list and simpler
 * controls, against two back ends: the fake controls and real Qt widgets. For each ControlKinds
 * test the fixture builds a Backend, attaches a KindsDialog to its ControlAccess and initialises
 * it. The Backend's methods then act as the user, while calls through Controls() act as the
 * program. What the dialog is told collects in its changed and commands vectors, which is how the
 * tests tell the two apart. Separate tests cover a modeless dialog and a shown window driven by
 * key and mouse events.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/custom_controls.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/qt/widget_dialog_window.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using namespace platform::ui;
using testing::DialogServiceScope;
using testing::ScriptedDialogService;

// The ids do double duty: WidgetBackend finds a widget by its object name, which is the id in
// decimal, so the grid's neighbour 1124 is looked up as "1124". An id must therefore be unique
// within its dialog.
constexpr int32_t kGrid = 1005;
constexpr int32_t kTree = 1124;
constexpr int32_t kStudies = 1114;
constexpr int32_t kBands = 1113;
constexpr int32_t kBatch = 1125;
constexpr int32_t kPassword = 1308;
constexpr int32_t kQuestion = 1153;
constexpr int32_t kQuestionIcon = 1160;
// Appears only in the declaration of AnUnknownClassGivesNoObject, not in KindsDecl().
constexpr int32_t kUnknownClass = 1006;

// Every control kind the pair, batch-print, indexes, crosshairs, list and
// question dialogs are made of, in one dialog.
const DialogDecl& KindsDecl() {
    using namespace decl;
    // Built once, on the first call, and shared by reference from then on, so the dialog and its
    // back end work from the same declaration.
    static const DialogDecl d{
        9100,
        "Control Kinds",
        BaseKind::kPlain,
        Join({InGroup("Long Side", {Custom(kGrid, CEditGridCtrl::kClassName, "", 190, 120)}),
              InGroupBeside("Indexes", {Tree(kTree, "")}),
              InGroup("Studies", {CheckList(kStudies, "Study")}),
              InGroupBeside("Bands",
                            {AddEditDeleteToolbar(kIdListToolbar, "Bands:"), ListBox(kBands, "")}),
              {DragList(kBatch, "Batch reports:"), PasswordEdit(kPassword, "Password:"),
               Icon(kQuestionIcon, kIconQuestion),
               Beside(Static(kQuestion, "Save the changed workspace?"), kQuestionIcon)},
              OkCancel()}),
        {}};
    return d;
}

// Keeps what the controls told it; fills its lists when it opens.
class KindsDialog final : public Dialog {
public:
    // The tests with other declarations pass their own; the default suits those that want every
    // control kind.
    explicit KindsDialog(const DialogDecl& decl = KindsDecl()) : Dialog(decl) {}
    std::vector<int32_t> changed;
    std::vector<int32_t> commands;
    std::vector<std::pair<int32_t, uint32_t>> keys;
    int32_t sector = 0;
    int32_t techLeaf = 0;
    // Lets a test act in the middle of a command, for instance to take the activation away or to
    // read a cell just as OK arrives.
    std::function<void(int32_t)> onCommand;

protected:
    void OnFillLists() override {
        // The class also serves declarations that have none of these lists. The tree stands for
        // all of them: a declaration with kTree is expected to have the studies, the bands and the
        // batch list too.
        if (!Controls().Has(kTree)) return;
        // Parent 0 puts the item at the top level. The returned handles are kept because the tests
        // can name a tree item only by its handle.
        sector = Controls().InsertTreeItem(kTree, 0, "SECTOR/Group Indexes");
        techLeaf = Controls().InsertTreeItem(kTree, sector, "TEC - Technology");
        Controls().InsertTreeItem(kTree, sector, "FIN - Finance");
        for (const char* study : {"Moving Average (Simple)", "Volume", "RSI"}) {
            Controls().AddString(kStudies, study);
        }
        // Row 1 is "Volume". Checking it here is the program's doing and must leave changed empty;
        // CheckLists relies on that when it counts the notices.
        Controls().SetItemCheck(kStudies, 1, 1);
        for (const char* report : {"Technology", "Energy", "Finance", "Utilities"}) {
            Controls().AddString(kBatch, report);
        }
        Controls().AddString(kBands, "50.0000");
        Controls().AddString(kBands, "75.5000");
    }
    void OnInitDone() override {
        // Null when the declaration has no grid or names a class that is not known, so the same
        // dialog can open without one.
        if (auto* grid = CustomControl<CEditGridCtrl>(kGrid)) {
            grid->RegisterDropTarget();
            grid->AddColumn("Symbol", 0.6);
            grid->AddColumn("Mult", 0.4);
            // One row is set, then two lines are pasted at the top left. The grid grows to hold
            // them and keeps an empty row below, so the tests start with three rows: IBM, MSFT and
            // a blank one.
            grid->SetRowCount(1);
            grid->PasteText("IBM,1\nMSFT,2", 0, 0);
        }
    }
    void OnChanged(int32_t id) override { changed.push_back(id); }
    bool OnCommand(int32_t id) override {
        commands.push_back(id);
        // Calling an empty std::function throws, and most tests leave it unset.
        if (onCommand) onCommand(id);
        // False leaves the command to the engine: OK still ends the dialog after onCommand has
        // seen it.
        return false;
    }
    void OnKey(int32_t id, uint32_t key) override { keys.emplace_back(id, key); }
};

// The user's side of one back end: the fake's calls, or toolkit events on
// the real widgets.
class Backend {
public:
    // The tests own back ends through unique_ptr<Backend>, so the destructor has to be virtual for
    // the fake or the window behind it to be destroyed properly.
    virtual ~Backend() = default;
    virtual ControlAccess& Controls() = 0;
    // The bool results say whether the action could be carried out at all, not what the dialog
    // made of it; that is read from the dialog afterwards.
    virtual bool PickTreeItem(int32_t id, int32_t item) = 0;
    virtual bool DoubleClickTreeItem(int32_t id, int32_t item) = 0;
    virtual bool ToggleCheck(int32_t id, int32_t index) = 0;
    virtual bool ClickToolButton(int32_t id, int32_t command) = 0;
    virtual bool Drag(int32_t id, int32_t from, int32_t to) = 0;
    virtual void Deactivate() = 0;
};

class FakeBackend final : public Backend {
public:
    explicit FakeBackend(const DialogDecl& decl) : m_controls(decl) {}
    ControlAccess& Controls() override { return m_controls; }
    bool PickTreeItem(int32_t id, int32_t item) override {
        return m_controls.PickTreeItem(id, item);
    }
    bool DoubleClickTreeItem(int32_t id, int32_t item) override {
        // Selects first, as a real double click does; if the item cannot be picked, no double
        // click is sent.
        return m_controls.PickTreeItem(id, item) && m_controls.DoubleClick(id);
    }
    bool ToggleCheck(int32_t id, int32_t index) override {
        return m_controls.ToggleCheck(id, index);
    }
    bool ClickToolButton(int32_t id, int32_t command) override {
        return m_controls.ClickToolButton(id, command);
    }
    bool Drag(int32_t id, int32_t from, int32_t to) override {
        return m_controls.Drag(id, from, to);
    }
    void Deactivate() override { m_controls.Deactivate(); }

private:
    FakeControls m_controls;
};

class WidgetBackend final : public Backend {
public:
    explicit WidgetBackend(const DialogDecl& decl) : m_window(decl) {}
    ControlAccess& Controls() override { return m_window; }
    QDialog& Window() { return m_window.Window(); }

    template <class W>
    W* Widget(int32_t id) {
        // The type is part of the search: an id that belongs to another widget class gives null,
        // just as a missing id does.
        return m_window.Window().findChild<W*>(QString::number(id));
    }
    QTreeWidgetItem* TreeItem(QTreeWidget& tree, int32_t item) {
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
            // Each item carries its engine handle in the user role of column 0, so the whole tree
            // is walked, children included, until the handle matches.
            if ((*it)->data(0, Qt::UserRole).toInt() == item) return *it;
        }
        return nullptr;
    }
    bool PickTreeItem(int32_t id, int32_t item) override {
        auto* tree = Widget<QTreeWidget>(id);
        QTreeWidgetItem* node = tree != nullptr ? TreeItem(*tree, item) : nullptr;
        // setCurrentItem works on a disabled tree as well, so the state a user would run into has
        // to be tested by hand.
        if (node == nullptr || !tree->isEnabled()) return false;
        tree->setCurrentItem(node);  // as a click or the arrow keys do
        return true;
    }
    bool DoubleClickTreeItem(int32_t id, int32_t item) override {
        auto* tree = Widget<QTreeWidget>(id);
        QTreeWidgetItem* node = tree != nullptr ? TreeItem(*tree, item) : nullptr;
        if (node == nullptr) return false;
        tree->setCurrentItem(node);
        // Emitting the signal directly needs no item coordinates, so it works while the window is
        // not shown. Qt would have made the item current first, hence the call above.
        emit tree->itemDoubleClicked(node, 0);
        return true;
    }
    bool ToggleCheck(int32_t id, int32_t index) override {
        // A check list is a QTreeWidget with flat top-level rows, so its row index is the
        // top-level index. An index out of range gives null and the toggle is refused.
        auto* list = Widget<QTreeWidget>(id);
        QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(index) : nullptr;
        if (item == nullptr) return false;
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    bool ClickToolButton(int32_t id, int32_t command) override {
        auto* toolbar = Widget<QToolBar>(id);
        // A disabled toolbar must report false, since the Toolbars test uses that result to show
        // that the click did nothing.
        if (toolbar == nullptr || !toolbar->isEnabled()) return false;
        for (QAction* action : toolbar->actions()) {
            // The action's data holds the command id. The click goes to the button the toolbar
            // made for the action, so it takes the same path as a real one.
            if (action->data().toInt() != command) continue;
            QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
            return true;
        }
        return false;
    }
    bool Drag(int32_t id, int32_t from, int32_t to) override {
        auto* list = Widget<QListWidget>(id);
        if (list == nullptr) return false;
        // What the list's internal move does with a row dropped before `to`.
        return list->model()->moveRows({}, from, 1, {}, to);
    }
    void Deactivate() override {
        QEvent deactivate(QEvent::WindowDeactivate);
        // sendEvent delivers at once, so the dialog has already reacted when this returns, and no
        // second window has to take the real activation.
        QApplication::sendEvent(&m_window.Window(), &deactivate);
    }

private:
    WidgetDialogWindow m_window;
};

enum class Kind { kFake, kWidgets };

// For kWidgets this creates a QDialog, so EnsureGuiApplication() must have run before: Qt does not
// allow a widget without an application.
std::unique_ptr<Backend> MakeBackend(Kind kind, const DialogDecl& decl) {
    if (kind == Kind::kFake) return std::make_unique<FakeBackend>(decl);
    return std::make_unique<WidgetBackend>(decl);
}

class ControlKinds : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        backend = MakeBackend(GetParam(), KindsDecl());
        // Controls first, then InitDialog(), which leaves the lists and the grid filled through
        // the dialog's hooks.
        dialog.Attach(backend->Controls());
        dialog.InitDialog();
    }
    void TearDown() override {
        // The dialog has to let go while the controls still exist. Members are destroyed in
        // reverse order, so backend goes before dialog.
        dialog.Detach();
        // Runs what was posted during the test, so that nothing is left over for the next one.
        PumpPostedMessages();
    }
    ControlAccess& Controls() { return backend->Controls(); }

    ScriptedDialogService service;
    DialogServiceScope scope{service};
    KindsDialog dialog;
    std::unique_ptr<Backend> backend;
};

// The grid is there as its object on either back end, in the dialog's font,
// and takes typing, pasting and drops as anywhere else.
TEST_P(ControlKinds, TheCustomControlIsItsClassesObject) {
    auto* grid = dialog.CustomControl<CEditGridCtrl>(kGrid);
    ASSERT_NE(grid, nullptr);
    // A control that is not a custom one has no window object to offer.
    EXPECT_EQ(Controls().GetCustomWindow(kTree), nullptr);
    EXPECT_EQ(grid->GetDlgCtrlID(), static_cast<uint32_t>(kGrid));
    // The size is the declared 190 by 120, unscaled, at the origin of its parent.
    EXPECT_EQ(grid->GetWindowRectInParent(), (Rect{0, 0, 190, 120}));
    EXPECT_TRUE(grid->GetStyle() & kWsVScroll);
    // WM_GETFONT returns a pointer to the font description here. The two are compared by value, as
    // the grid and its parent need not share one object.
    const auto* font = reinterpret_cast<const LogFont*>(grid->SendMessage(kWmGetFont));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(*font, *reinterpret_cast<const LogFont*>(grid->GetParent()->SendMessage(kWmGetFont)));
    EXPECT_EQ(grid->GetRowCount(), 3);

    Controls().SetFocus(kGrid);
    EXPECT_EQ(GetFocus(), grid->GetHandle());
    // End moves to the last row, the blank row 2, so the typing leaves IBM and MSFT alone.
    DispatchKeyDown(*grid, kVkEnd, false, false);
    DispatchChar(*grid, 'i');
    // The first character opens the editor, so it can be fetched only now; the remaining letters
    // go to it directly. The tab stores the cell, and the letters come out in upper case.
    Window& editor = *Window::FromHandle(grid->GetEditor());
    for (const char c : std::string("ntc\t")) DispatchChar(editor, static_cast<uint8_t>(c));
    std::string cell;
    ASSERT_TRUE(grid->GetCell(0, 2, cell));
    EXPECT_EQ(cell, "INTC");
    // Filling the blank row adds a new blank one, 3 to 4; the drop below fills that one in turn, 4
    // to 5.
    EXPECT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(DispatchDrop(*grid, {"aapl"}, 0, {3, 3}, kDropEffectCopy), kDropEffectCopy);
    EXPECT_EQ(grid->GetRowCount(), 5);
}

TEST_P(ControlKinds, Trees) {
    EXPECT_EQ(Controls().GetTreeItemText(kTree, dialog.techLeaf), "TEC - Technology");
    EXPECT_TRUE(Controls().TreeItemHasChildren(kTree, dialog.sector));
    EXPECT_FALSE(Controls().TreeItemHasChildren(kTree, dialog.techLeaf));
    // An unknown parent inserts nothing and returns 0, the same value that means no selection
    // below.
    EXPECT_EQ(Controls().InsertTreeItem(kTree, 999, "orphan"), 0);
    EXPECT_EQ(Controls().GetTreeSelection(kTree), 0);
    Controls().SelectTreeItem(kTree, dialog.sector);  // the program's: no notice
    EXPECT_EQ(Controls().GetTreeSelection(kTree), dialog.sector);
    EXPECT_TRUE(dialog.changed.empty());

    ASSERT_TRUE(backend->PickTreeItem(kTree, dialog.techLeaf));
    EXPECT_EQ(Controls().GetTreeSelection(kTree), dialog.techLeaf);
    // One entry only: the SelectTreeItem() above came from the program and was not reported, the
    // pick came from the user and was.
    EXPECT_EQ(dialog.changed, std::vector<int32_t>{kTree});
    ASSERT_TRUE(backend->DoubleClickTreeItem(kTree, dialog.techLeaf));
    EXPECT_EQ(dialog.commands, std::vector<int32_t>{kTree});

    Controls().ResetContent(kTree);
    EXPECT_EQ(Controls().GetTreeSelection(kTree), 0);
    // Handles from before the reset are dead: asking for their text gives an empty string and does
    // not fail.
    EXPECT_EQ(Controls().GetTreeItemText(kTree, dialog.techLeaf), "");
}

TEST_P(ControlKinds, CheckLists) {
    EXPECT_EQ(Controls().GetCount(kStudies), 3);
    EXPECT_EQ(Controls().GetItemText(kStudies, 2), "RSI");
    EXPECT_EQ(Controls().GetItemCheck(kStudies, 0), 0);
    EXPECT_EQ(Controls().GetItemCheck(kStudies, 1), 1);
    // A row past the end reads as unchecked.
    EXPECT_EQ(Controls().GetItemCheck(kStudies, 7), 0);
    ASSERT_TRUE(backend->ToggleCheck(kStudies, 0));
    ASSERT_TRUE(backend->ToggleCheck(kStudies, 1));
    EXPECT_EQ(Controls().GetItemCheck(kStudies, 0), 1);
    EXPECT_EQ(Controls().GetItemCheck(kStudies, 1), 0);
    EXPECT_EQ(dialog.changed, (std::vector<int32_t>{kStudies, kStudies}));
    // After the insert the rows are MACD, Moving Average, Volume, RSI. Moving Average was checked
    // as row 0, so its check must now show in row 1, and in row 0 again once MACD is deleted.
    Controls().InsertString(kStudies, 0, "MACD");
    Controls().SetCurSel(kStudies, 1);
    EXPECT_EQ(Controls().GetCurSel(kStudies), 1);
    EXPECT_EQ(Controls().GetItemCheck(kStudies, 1), 1);  // the checks move with their rows
    Controls().DeleteString(kStudies, 0);
    EXPECT_EQ(Controls().GetItemText(kStudies, 0), "Moving Average (Simple)");
    EXPECT_EQ(Controls().GetItemCheck(kStudies, 0), 1);
    // Still the two toggles from above: inserting, selecting and deleting by the program add no
    // notice.
    EXPECT_EQ(dialog.changed.size(), 2u);
}

TEST_P(ControlKinds, Toolbars) {
    ASSERT_TRUE(backend->ClickToolButton(kIdListToolbar, kIdEdit));
    ASSERT_TRUE(backend->ClickToolButton(kIdListToolbar, kIdDelete));
    EXPECT_FALSE(backend->ClickToolButton(kIdListToolbar, kIdOk));  // no such button
    Controls().Enable(kIdListToolbar, false);
    EXPECT_FALSE(backend->ClickToolButton(kIdListToolbar, kIdAdd));
    // The refused clicks, one for a missing button and one on the disabled toolbar, left no
    // command behind.
    EXPECT_EQ(dialog.commands, (std::vector<int32_t>{kIdEdit, kIdDelete}));
    EXPECT_FALSE(dialog.IsEnded());
}

// A row dropped on another goes before it and stays selected; dropped on
// itself or the row below, nothing moves.
TEST_P(ControlKinds, DragLists) {
    const auto order = [&] {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < Controls().GetCount(kBatch); ++i) {
            rows.push_back(Controls().GetItemText(kBatch, i));
        }
        return rows;
    };
    // Technology is dropped in front of Utilities, which is row 3 before the move and stays row 3
    // after it.
    ASSERT_TRUE(backend->Drag(kBatch, 0, 3));
    EXPECT_EQ(order(), (std::vector<std::string>{"Energy", "Finance", "Technology", "Utilities"}));
    ASSERT_TRUE(backend->Drag(kBatch, 3, 0));
    EXPECT_EQ(order(), (std::vector<std::string>{"Utilities", "Energy", "Finance", "Technology"}));
    // 4 is one past the last row, so Energy goes to the end.
    ASSERT_TRUE(backend->Drag(kBatch, 1, 4));
    EXPECT_EQ(order(), (std::vector<std::string>{"Utilities", "Finance", "Technology", "Energy"}));
    EXPECT_EQ(dialog.changed, (std::vector<int32_t>{kBatch, kBatch, kBatch}));
    // Row 2 in front of row 3 is where it already is. The result is not checked; what counts is
    // that the order and the number of notices stay the same.
    backend->Drag(kBatch, 2, 3);
    EXPECT_EQ(order(), (std::vector<std::string>{"Utilities", "Finance", "Technology", "Energy"}));
    EXPECT_EQ(dialog.changed.size(), 3u);
}

TEST_P(ControlKinds, PasswordsAndIcons) {
    Controls().SetText(kPassword, "s3cret");
    // The mask is for the screen only: the program reads the password back as plain text.
    EXPECT_EQ(Controls().GetText(kPassword), "s3cret");
    EXPECT_EQ(Controls().GetText(kQuestion), "Save the changed workspace?");
    EXPECT_TRUE(Controls().Has(kQuestionIcon));
    EXPECT_NE(Controls().GetFocus(), kQuestionIcon);
}

// An unknown class makes no control object; the dialog still opens.
TEST_P(ControlKinds, AnUnknownClassGivesNoObject) {
    using namespace decl;
    static const DialogDecl unknown{
        9101,
        "Unknown",
        BaseKind::kPlain,
        Join({{Custom(kUnknownClass, "NoSuchClass", "", 50, 40)}, OkCancel()}),
        {}};
    // The fixture's own dialog stays attached to its own back end; this pair is separate and
    // detaches before either goes out of scope.
    const std::unique_ptr<Backend> other = MakeBackend(GetParam(), unknown);
    KindsDialog plain(unknown);
    plain.Attach(other->Controls());
    plain.InitDialog();
    EXPECT_EQ(other->Controls().GetCustomWindow(kUnknownClass), nullptr);
    EXPECT_EQ(plain.CustomControl<CEditGridCtrl>(kUnknownClass), nullptr);
    plain.Detach();
}

// A pop-up entry ends as Cancel when another window takes the activation,
// but not while a message box of its own has it; it opens at a point of its
// parent's client area.
TEST_P(ControlKinds, DeactivationAndPlacement) {
    using namespace decl;
    static const DialogDecl popup{
        9102,  "Expression", BaseKind::kPlain, Join({{TextEdit(1003, "Symbol:")}, OkCancel()}), {},
        false, true};
    Window parent;
    ASSERT_TRUE(parent.Create(nullptr, {300, 200, 700, 500}, kWsVisible));
    const std::unique_ptr<Backend> other = MakeBackend(GetParam(), popup);
    KindsDialog entry(popup);
    // The point counts from the parent's client origin: (300, 200) plus (0, 24) gives the (300,
    // 224) expected below.
    entry.SetPlacement(parent.GetHandle(), {0, 24});
    entry.onCommand = [&](int32_t) { other->Deactivate(); };  // a message box takes it
    entry.Attach(other->Controls());
    entry.InitDialog();
    EXPECT_EQ(other->Controls().GetPosition(), (Point{300, 224}));
    // The handler deactivates the window while this command is still running, which is the message
    // box case. The same deactivation with no command running ends the dialog just below.
    entry.OnControlCommand(1003);
    EXPECT_FALSE(entry.IsEnded());
    other->Deactivate();
    EXPECT_TRUE(entry.IsEnded());
    EXPECT_EQ(entry.GetResult(), kIdCancel);
    entry.Detach();

    KindsDialog ordinary;  // not declared so: stays
    ordinary.Attach(Controls());
    backend->Deactivate();
    EXPECT_FALSE(ordinary.IsEnded());
    ordinary.Detach();
    // Gives the controls back to the fixture's dialog, which TearDown() is going to detach.
    dialog.Attach(Controls());
}

// Each test runs twice, under names such as BothBackEnds/ControlKinds.Trees/Fake. googletest
// allows only letters, digits and underscores in the suffix.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ControlKinds, ::testing::Values(Kind::kFake, Kind::kWidgets),
                         [](const auto& info) {
                             return info.param == Kind::kFake ? std::string("Fake")
                                                              : std::string("Widgets");
                         });

// A modeless dialog stays open while its owner works and shows each new
// line; destroying it closes it.
TEST(ModelessDialogs, OpenUntilDestroyed) {
    using namespace decl;
    static const DialogDecl status{
        9103, "", BaseKind::kPlain, {Static(1290, "Importing symbols...")}, {}, true};
    EnsureGuiApplication();
    for (const bool fake : {true, false}) {
        SCOPED_TRACE(fake);
        // Passed a script that fails the test if it is ever run: Create() must open the dialog
        // without entering a modal loop.
        ScriptedFakeHost host([](FakeControls&) { FAIL() << "no script for a modeless dialog"; });
        // Only the fake round installs a host; without one the dialog opens on real widgets, as
        // the cast further down confirms.
        if (fake) SetModalHost(&host);
        Dialog progress(status);
        EXPECT_FALSE(progress.IsOpen());
        progress.Create();
        ASSERT_TRUE(progress.IsOpen());
        ASSERT_TRUE(progress.IsAttached());
        EXPECT_EQ(progress.Controls().GetText(1290), "Importing symbols...");
        progress.Controls().SetText(1290, "IBM");
        EXPECT_EQ(progress.Controls().GetText(1290), "IBM");
        if (!fake) {
            auto* window = dynamic_cast<WidgetDialogWindow*>(&progress.Controls());
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->Window().isVisible());
            EXPECT_TRUE(window->Window().windowFlags() & Qt::FramelessWindowHint);
        }
        progress.DestroyWindow();
        EXPECT_FALSE(progress.IsOpen());
        EXPECT_FALSE(progress.IsAttached());
        // The host lives for one round of the loop, so the global pointer is cleared before it is
        // destroyed.
        SetModalHost(nullptr);
    }
}

// The whole dialog on real widgets: laid out tidily, the toolbar's images
// and tips, and the keys: the grid keeps arrows and characters, its editor
// Enter; Tab leaves the grid and Enter there presses OK.
TEST(ControlKindsOnScreen, LaidOutWithTheirKeys) {
    EnsureGuiApplication();
    ScriptedDialogService service;
    DialogServiceScope scope{service};
    KindsDialog dialog;
    bool shown = false;
    // Takes the place of the modal loop: DoModal() hands over the window and returns what this
    // lambda returns. The lambda has a result, so the ASSERT macros, which return nothing, cannot
    // be used in it.
    service.runModal = [&](QDialog& window) {
        shown = true;
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, so the checks on focusWidget() have to wait for
        // it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        testing::ExpectTidyLayout(window, KindsDecl());
        auto* toolbar = window.findChild<QToolBar*>(QString::number(kIdListToolbar));
        EXPECT_NE(toolbar, nullptr);
        if (toolbar != nullptr) {
            std::vector<std::string> tips;
            for (QAction* action : toolbar->actions()) {
                tips.push_back(action->toolTip().toStdString());
                EXPECT_FALSE(action->icon().isNull());
            }
            EXPECT_EQ(tips, (std::vector<std::string>{"Add", "Edit", "Delete"}));
        }
        auto* studies = window.findChild<QTreeWidget*>(QString::number(kStudies));
        EXPECT_EQ(studies->headerItem()->text(0), "Study");
        EXPECT_EQ(window.findChild<QLineEdit*>(QString::number(kPassword))->echoMode(),
                  QLineEdit::Password);
        EXPECT_FALSE(window.findChild<QLabel*>(QString::number(kQuestionIcon))->pixmap().isNull());

        auto* grid = dialog.CustomControl<CEditGridCtrl>(kGrid);
        dialog.Controls().SetFocus(kGrid);
        QWidget* gridWidget = WidgetOf(*grid);
        EXPECT_EQ(QApplication::focusWidget(), gridWidget);
        // One row height down skips the header, and 4 more pixels land inside row 0 of the first
        // column. Down then leads to column 0, row 1.
        QTest::mouseClick(gridWidget, Qt::LeftButton, {}, QPoint(6, grid->GetRowHeight() + 4));
        QTest::keyClick(gridWidget, Qt::Key_Down);
        EXPECT_EQ(grid->GetCurrentCell(), (CEditGridCtrl::Cell{0, 1}));
        QTest::keyClicks(gridWidget, "q");  // opens the editor with the letter
        EXPECT_NE(grid->GetEditor(), kNoWindow);
        // The editor has taken the focus, so the rest is sent to whichever widget holds it now.
        QTest::keyClicks(QApplication::focusWidget(), "qq");
        testing::SaveScreenshot(window, "control_kinds_editing.png");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the editor's, not OK's
        EXPECT_FALSE(dialog.IsEnded());
        std::string cell;
        grid->GetCell(0, 1, cell);
        // The first letter replaced the old text MSFT; it was not appended to it.
        EXPECT_EQ(cell, "QQQ");
        EXPECT_EQ(QApplication::focusWidget(), gridWidget);
        QTest::keyClick(gridWidget, Qt::Key_Tab);  // the grid leaves Tab to the dialog
        EXPECT_NE(QApplication::focusWidget(), gridWidget);
        dialog.Controls().SetFocus(kGrid);
        testing::SaveScreenshot(window, "control_kinds.png");
        QTest::keyClick(gridWidget, Qt::Key_Return);  // and Enter: the default button
        EXPECT_TRUE(dialog.IsEnded());
        return dialog.GetResult();
    };
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    // Shows that the lambda really ran, since the checks inside it prove nothing otherwise.
    EXPECT_TRUE(shown);

    // A click on OK while a cell is being edited: the cell is stored first.
    std::string atOk;
    // Set after the first run, so it sees only the second. It reads the cell when OK arrives,
    // before the dialog ends: had the editor not stored its text by then, atOk would be IBM.
    dialog.onCommand = [&](int32_t id) {
        if (id == kIdOk) dialog.CustomControl<CEditGridCtrl>(kGrid)->GetCell(0, 0, atOk);
    };
    service.runModal = [&](QDialog& window) {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* gridWidget = WidgetOf(*dialog.CustomControl<CEditGridCtrl>(kGrid));
        dialog.Controls().SetFocus(kGrid);
        // Without a click first, the typing starts in the cell that is current on opening, row 0
        // of the first column.
        QTest::keyClicks(gridWidget, "d");
        QTest::keyClicks(QApplication::focusWidget(), "ell");
        QTest::mouseClick(window.findChild<QPushButton*>(QString::number(kIdOk)), Qt::LeftButton);
        return dialog.GetResult();
    };
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(atOk, "DELL");
}

}  // namespace
}  // namespace dialogs
