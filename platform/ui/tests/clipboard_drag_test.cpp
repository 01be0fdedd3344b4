#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/window/drag_drop.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

// Each test starts with its own in-memory clipboard, which is withdrawn in TearDown before the
// member is destroyed.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        SetClipboardService(&memory);
    }
    void TearDown() override { SetClipboardService(nullptr); }
    InMemoryClipboard memory;
};

// Copy and paste the way the program's commands do it.
TEST_F(Clipboard, OpenEmptySetCloseAndReadBack) {
    Window sheet, other;
    ASSERT_TRUE(sheet.Create(nullptr, {0, 0, 10, 10}, 0));
    ASSERT_TRUE(other.Create(nullptr, {0, 0, 10, 10}, 0));
    EXPECT_FALSE(SetClipboardText("IBM"));  // not open
    EXPECT_FALSE(EmptyClipboard());
    ASSERT_TRUE(OpenClipboard(sheet.GetHandle()));
    EXPECT_FALSE(OpenClipboard(other.GetHandle()));  // one at a time
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardTextAvailable());
    // The length of 9 takes in the null and the four letters after it (4 + 1 + 4); only the part
    // before the null is read back below.
    EXPECT_TRUE(SetClipboardText(std::string_view("MSFT\0junk", 9)));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_TRUE(IsClipboardTextAvailable());
    EXPECT_EQ(GetClipboardText(), std::nullopt);  // reading needs it open
    ASSERT_TRUE(OpenClipboard(other.GetHandle()));
    EXPECT_EQ(GetClipboardText(), "MSFT");
    other.DestroyWindow();  // went with the clipboard open: the next may have it
    EXPECT_TRUE(OpenClipboard(sheet.GetHandle()));
    CloseClipboard();
}

// In the program the toolkit's clipboard holds the text, as Latin-1.
TEST_F(Clipboard, TheToolkitClipboardCarriesLatin1) {
    // With no service set, the calls go to Qt's clipboard.
    SetClipboardService(nullptr);
    ASSERT_TRUE(OpenClipboard(kNoWindow));
    EmptyClipboard();
    // The byte E9 is é in Latin-1, and Qt must show it as that letter rather than as broken UTF-8.
    SetClipboardText("Caf\xE9");
    CloseClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Café"));
    // The euro sign has no place in Latin-1, so it comes back as a question mark while the rest of
    // the text survives.
    QApplication::clipboard()->setText(QString::fromUtf8("€5,IBM"));
    ASSERT_TRUE(OpenClipboard(kNoWindow));
    EXPECT_EQ(GetClipboardText(), "?5,IBM");
    CloseClipboard();
}

// Takes text drops below y 10, copying; remembers what it got.
class ListTarget final : public DropTarget {
public:
    std::vector<std::string> dropped;
    int leaves = 0;
    // Masking with the allowed effects means a drag that permits only a move gets no effect here,
    // even at a good position.
    uint32_t OnDragOver(const DragData& data, uint32_t, Point client, uint32_t allowed) override {
        return data.text && client.y >= 10 ? allowed & kDropEffectCopy : kDropEffectNone;
    }
    void OnDragLeave() override { ++leaves; }
    bool OnDrop(const DragData& data, uint32_t effect, Point) override {
        if (effect != kDropEffectCopy) return false;
        dropped.push_back(*data.text);
        return true;
    }
};

// SetDragSource keeps a pointer to a source local to the test, so TearDown clears it even when an
// assertion ends the test early.
class DragAndDrop : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
    void TearDown() override { SetDragSource(nullptr); }
};

TEST_F(DragAndDrop, AScriptedDragDropsOnTheRegisteredTarget) {
    Window sheet, list;
    ASSERT_TRUE(sheet.Create(nullptr, {0, 0, 50, 50}, 0));
    ASSERT_TRUE(list.Create(nullptr, {0, 0, 50, 50}, 0));
    ListTarget target;
    ASSERT_TRUE(RegisterDragDrop(list, target));
    ScriptedDragSource source;
    SetDragSource(&source);

    EXPECT_EQ(DoDragDrop(sheet, "IBM", kDropEffectCopy), kDropEffectNone);  // nowhere to go
    source.DropOn(list.GetHandle(), {5, 20});
    // Both effects are offered, but the target narrows them to a copy, and that is what the caller
    // gets back.
    EXPECT_EQ(DoDragDrop(sheet, "IBM", kDropEffectCopy | kDropEffectMove), kDropEffectCopy);
    EXPECT_EQ(DoDragDrop(sheet, "MSFT", kDropEffectMove), kDropEffectNone);  // copy not allowed
    source.DropOn(list.GetHandle(), {5, 2});                                 // refused there
    EXPECT_EQ(DoDragDrop(sheet, "INTC", kDropEffectCopy), kDropEffectNone);
    EXPECT_EQ(target.dropped, std::vector<std::string>{"IBM"});
    // The two leaves match the MSFT and INTC drags, which came over the list and were refused; the
    // drop of IBM adds none.
    EXPECT_EQ(target.leaves, 2);
    // The first drag counts too, though it had nowhere to go.
    EXPECT_EQ(source.Drags(), 4);
    EXPECT_EQ(source.LastData().text, "INTC");

    source.DropOn(sheet.GetHandle(), {5, 20});  // no target
    EXPECT_EQ(DoDragDrop(list, "IBM", kDropEffectCopy), kDropEffectNone);
    source.DropOn(list.GetHandle(), {5, 20});
    // The source still aims at the list at a position it would accept, so only the revoking can
    // make this drag fail.
    RevokeDragDrop(list);
    EXPECT_EQ(DoDragDrop(sheet, "IBM", kDropEffectCopy), kDropEffectNone);

    SetDragSource(nullptr);  // headless: the toolkit's drag is cancelled at once
    EXPECT_EQ(DoDragDrop(sheet, "IBM", kDropEffectCopy), kDropEffectNone);
}

// The toolkit's drag events reach the target in client coordinates.
TEST_F(DragAndDrop, TheToolkitsDropEventsReachTheTarget) {
    Window list;
    ASSERT_TRUE(list.Create(nullptr, {0, 0, 50, 50}, kWsVisible));
    ListTarget target;
    ASSERT_TRUE(RegisterDragDrop(list, target));
    // Registering the target must also switch on the widget's drop handling, as Qt delivers no
    // drag events to a widget that doesn't accept drops.
    EXPECT_TRUE(WidgetOf(list)->acceptDrops());
    QMimeData text;
    text.setText("AAPL\nMSFT");
    // Copy and move are both possible here, so the copy action checked below comes from the
    // target's answer.
    QDragEnterEvent enter(QPoint(5, 30), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(list), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 30), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(list), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(target.dropped, std::vector<std::string>{"AAPL\nMSFT"});

    // The position and action are as good as before; only the missing text can cause the refusal.
    QMimeData image;
    image.setImageData(QColor(Qt::red));
    QDragMoveEvent over(QPoint(5, 30), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(list), &over);
    EXPECT_FALSE(over.isAccepted());  // no text offered
}

// A drag begins where the toolkit's would: the moves along both axes,
// added, reach its start-drag distance.
TEST_F(DragAndDrop, ADragBeginsAtTheToolkitsDistance) {
    const int32_t distance = QApplication::startDragDistance();
    // With a distance of 1 the near-miss points below would fall on the pressed point and prove
    // nothing.
    ASSERT_GT(distance, 1);
    const Point pressed{100, 50};
    EXPECT_FALSE(IsPastDragDistance(pressed, pressed));
    EXPECT_FALSE(IsPastDragDistance(pressed, {100 - distance + 1, 50}));
    // The two moves add up to one less than the distance: for 10 they are 5 across and 4 up, 9 in
    // all. The matching case below moves 5 and 5, which just reaches it.
    EXPECT_FALSE(IsPastDragDistance(pressed, {100 + distance / 2, 50 - (distance - 1 - distance / 2)}));
    EXPECT_TRUE(IsPastDragDistance(pressed, {100, 50 + distance}));
    EXPECT_TRUE(IsPastDragDistance(pressed, {100 - distance / 2, 50 + distance - distance / 2}));
}

}  // namespace
}  // namespace platform::ui
