/*
 * Drives an MDI frame and its child frames through window messages and the matching direct calls,
 * then checks order, rectangles, focus, menus and lifetime. The fixture builds a fresh frame for
 * each test; children are created against it and handed over with AdoptChild, after which the
 * frame owns them and a test holds plain references. Z-order is the state they share: activation
 * moves a child to the top, and tiling, cascading and the choice of the next active child follow
 * that order. The last test grabs the client's widget and checks pixels.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

class MdiClient : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(main.CreateFrame({0, 0, 800, 600}, "PlotmereRT", false));
    }

    // A child the frame owns, made with the given rect.
    MdiChildFrame& Child(const Rect& rect, std::string title = "Chart") {
        // Ownership moves to the frame once the window exists, so the returned reference is good
        // until that child is closed. EXPECT is used because a gtest ASSERT needs a function
        // returning void.
        auto child = std::make_unique<MdiChildFrame>();
        EXPECT_TRUE(child->CreateChild(main, rect, std::move(title)));
        return main.AdoptChild(std::move(child));
    }
    std::vector<MdiChildFrame*> BackToFront() const { return main.GetChildFrames(); }
    Rect Client() { return main.GetMdiClient().GetClientRect(); }

    MdiFrame main;
};

TEST_F(MdiClient, ActivatingPutsAChildOnTopAndAMaximisedOneHandsOverItsPlace) {
    MdiChildFrame& a = Child({0, 0, 300, 200});
    MdiChildFrame& b = Child({10, 10, 310, 210});
    MdiChildFrame& c = Child({20, 20, 320, 220});
    EXPECT_EQ(BackToFront(), (std::vector<MdiChildFrame*>{&a, &b, &c}));
    EXPECT_EQ(main.MdiGetActive(), &c);

    main.GetMdiClient().SendMessage(kWmMdiActivate, a.GetHandle());
    EXPECT_EQ(BackToFront(), (std::vector<MdiChildFrame*>{&b, &c, &a}));
    EXPECT_EQ(main.GetMdiClient().SendMessage(kWmMdiGetActive),
              static_cast<LRESULT>(a.GetHandle()));
    // (15, 15) lies in both a and b but not in c, which starts at 20; a answers because it is now
    // above b.
    EXPECT_EQ(main.GetMdiClient().ChildWindowFromPoint({15, 15}), &a);

    // Being maximised passes on with activation: a goes back to the rectangle it had before, while
    // b fills the client and remembers its own for the restore.
    main.MdiMaximize(a);
    main.MdiActivate(b);
    EXPECT_FALSE(a.IsZoomed());
    EXPECT_TRUE(b.IsZoomed());
    EXPECT_EQ(a.GetWindowRectInParent(), (Rect{0, 0, 300, 200}));
    main.GetMdiClient().SendMessage(kWmMdiRestore, b.GetHandle());
    EXPECT_EQ(b.GetWindowRectInParent(), (Rect{10, 10, 310, 210}));

    // The one on top takes over when the active one goes.
    b.DestroyWindow();
    // The order was c, a, b, so a follows b, not c.
    EXPECT_EQ(main.MdiGetActive(), &a);
}

// As the system's MDI does: the activated child takes the keys, unless they
// are inside it already (a click on one of its windows put them there).
TEST_F(MdiClient, TheActivatedChildTakesTheKeysUnlessItHoldsThem) {
    MdiChildFrame& a = Child({0, 0, 300, 200});
    EXPECT_EQ(GetFocus(), a.GetHandle());
    Window inner;
    ASSERT_TRUE(inner.Create(&a, {0, 0, 50, 50}, kWsChild | kWsVisible, 1));
    SetFocus(inner);
    main.MdiActivate(a);
    EXPECT_EQ(GetFocus(), inner.GetHandle());

    // Creating b activates it and takes the focus from inner. Coming back to a gives the keys to a
    // itself, since by then they are outside it.
    MdiChildFrame& b = Child({10, 10, 310, 210});
    EXPECT_EQ(GetFocus(), b.GetHandle());
    main.MdiActivate(a);
    EXPECT_EQ(GetFocus(), a.GetHandle());
    inner.DestroyWindow();
}

TEST_F(MdiClient, TilingFillsTheClientInLinesFrontToBack) {
    const Rect client = Client();
    // Whole-number thirds are expected, with the last line running to the client's edge: a width
    // of 800 would give columns starting at 0, 266 and 532, the last one 268 wide.
    const int32_t w = client.Width();
    const int32_t h = client.Height();
    std::vector<MdiChildFrame*> children;
    for (int i = 0; i < 5; ++i) children.push_back(&Child({i, i, 100 + i, 100 + i}));
    children[2]->Maximize();
    // Front to back: 4, 3, 2, 1, 0. Five windows make three columns of 1, 2
    // and 2 (the later lines take the extra ones).
    main.MdiTile(kMdiTileVertical);
    EXPECT_FALSE(children[2]->IsZoomed());
    EXPECT_EQ(children[4]->GetWindowRectInParent(), (Rect{0, 0, w / 3, h}));
    EXPECT_EQ(children[3]->GetWindowRectInParent(), (Rect{w / 3, 0, 2 * (w / 3), h / 2}));
    EXPECT_EQ(children[2]->GetWindowRectInParent(), (Rect{w / 3, h / 2, 2 * (w / 3), h}));
    EXPECT_EQ(children[0]->GetWindowRectInParent(), (Rect{2 * (w / 3), h / 2, w, h}));

    // One above the other: the same lines as rows.
    main.GetMdiClient().SendMessage(kWmMdiTile, kMdiTileHorizontal);
    EXPECT_EQ(children[4]->GetWindowRectInParent(), (Rect{0, 0, w, h / 3}));
    EXPECT_EQ(children[3]->GetWindowRectInParent(), (Rect{0, h / 3, w / 2, 2 * (h / 3)}));
    EXPECT_EQ(children[0]->GetWindowRectInParent(), (Rect{w / 2, 2 * (h / 3), w, h}));

    // Three or fewer share one line.
    children[0]->DestroyWindow();
    // The two rear children are deleted, so their pointers in the vector are dead from here on; 4,
    // 3 and 2 become three full-width rows.
    children[1]->DestroyWindow();
    main.MdiTile(kMdiTileHorizontal);
    EXPECT_EQ(children[4]->GetWindowRectInParent(), (Rect{0, 0, w, h / 3}));
    EXPECT_EQ(children[2]->GetWindowRectInParent(), (Rect{0, 2 * (h / 3), w, h}));
}

TEST_F(MdiClient, CascadingStepsDownFromTheCornerWithTheFrontChildLast) {
    MdiChildFrame& a = Child({50, 50, 100, 100});
    MdiChildFrame& b = Child({60, 60, 100, 100});
    main.GetMdiClient().SendMessage(kWmMdiCascade);
    const Rect client = Client();
    const Rect back = a.GetWindowRectInParent();
    const Rect front = b.GetWindowRectInParent();
    EXPECT_EQ(back.left, 0);
    EXPECT_EQ(back.top, 0);
    // One step is 22 both ways. With two children the width is the client's less one step, so the
    // front child ends at the right edge: 22 + 778 = 800 for a client 800 wide.
    EXPECT_EQ(front.left, 22);
    EXPECT_EQ(front.top, 22);
    EXPECT_EQ(front.Width(), client.Width() - 22);
    EXPECT_LE(front.bottom, client.bottom);
}

TEST_F(MdiClient, AChildWithoutARectTakesTheNextDefaultPlace) {
    MdiChildFrame& first = Child({});
    MdiChildFrame& second = Child({});
    const Rect client = Client();
    // An empty rectangle asks for a default one: three quarters of the client from its corner, so
    // 600 for a width of 800, and the next child starts 22 further in.
    EXPECT_EQ(first.GetWindowRectInParent(),
              (Rect{0, 0, client.Width() * 3 / 4, client.Height() * 3 / 4}));
    EXPECT_EQ(second.GetWindowRectInParent().left, 22);
}

TEST_F(MdiClient, TheFrameShowsTheActiveChildsSharedMenu) {
    // Lent to the child by pointer while it lives on this stack, so the child that uses it is
    // closed before the test ends. The frame's own menu is moved in instead.
    Menu chartMenu;
    chartMenu.AppendItem(1, "Chart");
    auto own = std::make_unique<Menu>();
    Menu* ownMenu = own.get();
    main.SetMenu(std::move(own));
    auto chart = std::make_unique<MdiChildFrame>();
    chart->SetSharedMenu(&chartMenu);
    ASSERT_TRUE(chart->CreateChild(main, {0, 0, 100, 100}, "Chart"));
    MdiChildFrame& shared = main.AdoptChild(std::move(chart));
    EXPECT_EQ(main.GetMenu(), &chartMenu);
    MdiChildFrame& plain = Child({0, 0, 100, 100}, "Plain");
    EXPECT_EQ(main.GetMenu(), ownMenu);
    main.MdiActivate(shared);
    EXPECT_EQ(main.GetMenu(), &chartMenu);
    // Closing deletes the adopted child, so shared must not be used after this. The active child
    // is then plain, which has no shared menu, and the frame shows its own again.
    shared.SendMessage(kWmClose);
    EXPECT_EQ(main.MdiGetActive(), &plain);
    EXPECT_EQ(main.GetMenu(), ownMenu);
}

// A frame that ends inside its own handler is deleted once that handler has
// returned, not under it.
class CountedChild final : public MdiChildFrame {
public:
    explicit CountedChild(int& alive, bool& closedInside) : m_alive(alive), m_closed(closedInside) {
        ++m_alive;
    }
    ~CountedChild() override { --m_alive; }

protected:
    bool OnCommand(uint32_t id) override {
        if (id != 1) return false;
        // The window ends while this handler still runs, and the next line reads members; deleting
        // the object at once would make that a read of freed memory.
        SendMessage(kWmClose);
        m_closed = m_alive > 0 && !IsCreated();  // still here, window gone
        return true;
    }

private:
    int& m_alive;
    bool& m_closed;
};

TEST_F(MdiClient, AnAdoptedChildIsDeletedAfterTheHandlersReturn) {
    int alive = 0;
    bool closedInside = false;
    auto child = std::make_unique<CountedChild>(alive, closedInside);
    ASSERT_TRUE(child->CreateChild(main, {0, 0, 100, 100}, "Chart"));
    MdiChildFrame& adopted = main.AdoptChild(std::move(child));
    // The 1 is OnCommand's true coming back. Once SendMessage has returned to the test, the child
    // is deleted and adopted refers to nothing.
    EXPECT_EQ(adopted.SendMessage(kWmCommand, 1), 1);
    EXPECT_TRUE(closedInside);
    EXPECT_EQ(alive, 0);

    // Closed from outside any handler: at once.
    auto other = std::make_unique<CountedChild>(alive, closedInside);
    ASSERT_TRUE(other->CreateChild(main, {0, 0, 100, 100}, "Chart"));
    main.AdoptChild(std::move(other)).DestroyWindow();
    EXPECT_EQ(alive, 0);

    // The frame's children go with it.
    auto last = std::make_unique<CountedChild>(alive, closedInside);
    ASSERT_TRUE(last->CreateChild(main, {0, 0, 100, 100}, "Chart"));
    main.AdoptChild(std::move(last));
    // The counter is a local while the frame is a fixture member that outlives it, so the child
    // has to go here; its destructor would otherwise write to a dead counter.
    main.DestroyWindow();
    EXPECT_EQ(alive, 0);
}

TEST_F(MdiClient, TheCaptionHasACloseAndAMaximiseBox) {
    MdiChildFrame& child = Child({0, 0, 300, 200});
    const Rect close = child.CloseBoxRect();
    const Rect max = child.MaxBoxRect();
    ASSERT_FALSE(close.IsEmpty());
    EXPECT_EQ(close.right, 300 - 4 - 2);
    EXPECT_LT(max.right, close.left);
    EXPECT_EQ(child.HitTestCaption({close.left + 1, close.top + 1}), kHtClose);
    EXPECT_EQ(child.HitTestCaption({max.left + 1, max.top + 1}), kHtMaxButton);
    EXPECT_EQ(child.HitTestCaption({40, 10}), kHtCaption);
    EXPECT_EQ(child.HitTestCaption({40, 100}), 0u);
    // A maximised child has no caption of its own: the close box is empty and the spot that was
    // caption answers 0.
    child.ToggleMaximized();
    EXPECT_TRUE(child.IsZoomed());
    EXPECT_TRUE(child.CloseBoxRect().IsEmpty());
    EXPECT_EQ(child.HitTestCaption({40, 10}), 0u);
    child.ToggleMaximized();
    EXPECT_EQ(child.GetWindowRectInParent(), (Rect{0, 0, 300, 200}));
}

// A placement from a damaged file makes no window (and no back buffer) of
// any size it likes.
TEST_F(MdiClient, AStoredPlacementIsKeptToWhatTheScreenCanTrack) {
    MdiChildFrame& child = Child({0, 0, 100, 100});
    WindowPlacement placement;
    // Position and size are limited separately. The left edge stops at -30000, the stored width of
    // 2060000 at the screen's width plus 44, and the top, 5, is in range and stays.
    placement.normalPosition = {-2000000, 5, 60000, 2000000000};
    child.SetWindowPlacement(placement);
    const Rect screen = ScreenWorkArea();
    const Rect rect = child.GetWindowRectInParent();
    EXPECT_EQ(rect.left, -30000);
    EXPECT_EQ(rect.top, 5);
    EXPECT_EQ(rect.Width(), screen.Width() + 44);
    EXPECT_EQ(rect.Height(), screen.Height() + 44);
    // Right and bottom lie before left and top; the size of -5 by -5 becomes zero and the corner
    // stays.
    placement.normalPosition = {10, 10, 5, 5};
    child.SetWindowPlacement(placement);
    EXPECT_EQ(child.GetWindowRectInParent(), (Rect{10, 10, 10, 10}));
}

TEST_F(MdiClient, AFrozenClientKeepsItsInvalidationsUntilThawed) {
    Window& client = main.GetMdiClient();
    client.SetRedraw(false);
    EXPECT_TRUE(client.IsRedrawFrozen());
    // Made during the freeze; thawing then marks the entire client for painting, not just this
    // child's 100 x 100.
    MdiChildFrame& child = Child({0, 0, 100, 100});
    EXPECT_EQ(MdiChildFrameOf(child), &child);
    client.SetRedraw(true);
    EXPECT_FALSE(client.IsRedrawFrozen());
    EXPECT_TRUE(client.NeedsPaint());
    EXPECT_EQ(client.GetUpdateRect(), client.GetClientRect());
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// The children as the screen shows them: caption bars with the icon, the
// title and the two boxes, cascaded; kept beside the test program.
TEST_F(MdiClient, ChildFramesOnScreen) {
    main.ShowWindow(true);
    // Colours here keep red in the low byte, so 0x0000FF is what Qt reports as 255, 0, 0 below.
    Bitmap icon(16, 16, 0x0000FF);
    for (const char* title : {"Chart", "Quote Sheet", "Level2"}) {
        MdiChildFrame& child = Child({}, title);
        child.SetIcon(icon);
    }
    // Steps the children 22 apart, which leaves the top strip of the rear one uncovered; its
    // caption is sampled there at y = 6.
    main.MdiCascade();
    QWidget* widget = WidgetOf(main.GetMdiClient());
    const QImage shot = widget->grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/mdi_children.png"));

    MdiChildFrame& front = *main.MdiGetActive();
    const Rect place = front.GetWindowRectInParent();
    const auto at = [&](int32_t x, int32_t y) {
        return shot.pixelColor(place.left + x, place.top + y);
    };
    EXPECT_EQ(at(6, 10), QColor(255, 0, 0)) << "the icon at the caption's left";
    EXPECT_EQ(at(60, 6), QColor(10, 36, 106)) << "the active one's caption bar";
    const Rect back = main.GetChildFrames().front()->GetWindowRectInParent();
    EXPECT_EQ(shot.pixelColor(back.left + 60, back.top + 6), QColor(128, 128, 128));
    const Rect close = front.CloseBoxRect();
    EXPECT_EQ(at(close.left + 2, close.top + 2), QColor(192, 192, 192)) << "the close box";
}

}  // namespace
}  // namespace platform::ui
