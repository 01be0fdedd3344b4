/*
 * Turns a Menu into a QMenu, runs it and reports the chosen command id. TrackPopupMenu asks the
 * current MenuRunner for a choice, checks it against the Menu, then returns it or sends it to the
 * owner window. Owner-drawn items are measured and painted by messages to the owner before the
 * menu opens, and shown as ready pictures. Their clicks come back through an OwnerDrawnChoice,
 * while ordinary items come back as the action that exec returns.
 */
#include "platform/ui/menu_runner.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWidgetAction>
#include <algorithm>
#include <functional>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/window_messages.h"

namespace platform::ui {
namespace {

// Null means the fallback in GetMenuRunner; a runner set here must stay alive until it is
// replaced.
MenuRunner* g_runner = nullptr;

// An owner-drawn item in the toolkit's menu: the owner's two pictures,
// the selected one while the mouse is over it.
class OwnerDrawnItemWidget final : public QWidget {
public:
    OwnerDrawnItemWidget(QImage normal, QImage selected, std::function<void()> choose)
        : m_normal(std::move(normal)),
          m_selected(std::move(selected)),
          m_choose(std::move(choose)) {
        // The normal picture sets the size for both states, since drawImage paints the selected
        // one unscaled at the same corner.
        setFixedSize(m_normal.size());
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, underMouse() ? m_selected : m_normal);
    }
    // Whether the mouse is over the widget decides the picture, so entering and leaving must each
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isEnabled()) m_choose();
    }

private:
    QImage m_normal;
    QImage m_selected;
    std::function<void()> m_choose;
};

// Where a chosen owner-drawn item leaves its id, and the menu to close.
struct OwnerDrawnChoice {
    WindowHandle owner = kNoWindow;
    QMenu* root = nullptr;
    uint32_t id = 0;
};

void AddOwnerDrawnItem(QMenu& target, const Menu::Item& item, int32_t menuWidth,
                       OwnerDrawnChoice& choice) {
    const Bitmap normal = DrawOwnerDrawnItem(item, choice.owner, false, menuWidth);
    // An item the owner gives no size is left out of the shown menu.
    if (normal.IsNull()) return;
    const Bitmap selected = DrawOwnerDrawnItem(item, choice.owner, true, menuWidth);
    auto* action = new QWidgetAction(&target);
    // Copied so that the click handler does not hold on to the item; choice is captured by
    // reference and must outlive the menu.
    const uint32_t id = item.id;
    auto* widget = new OwnerDrawnItemWidget(ToQImage(normal), ToQImage(selected), [&choice, id] {
        choice.id = id;
        // Closing the root, not just the submenu holding the item, is what ends exec in Track.
        choice.root->close();
    });
    widget->setEnabled(!item.grayed);
    // The action takes ownership of the widget, and the target menu owns the action as its parent.
    action->setDefaultWidget(widget);
    action->setEnabled(!item.grayed);
    target.addAction(action);
}

// The widest owner-drawn item: every one is drawn that wide, so a selected
// item's highlight spans the menu.
int32_t OwnerDrawnWidth(const Menu& menu, WindowHandle owner) {
    int32_t width = 0;
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
        const Menu::Item& item = *menu.ItemAt(i);
        if (item.ownerDraw) width = std::max(width, MeasureOwnerDrawnItem(item, owner).cx);
    }
    return width;
}

// Recurses into popups with the same choice, so a click at any depth reports to one place. The
// owner-drawn width is worked out afresh for each menu level.
void Fill(QMenu& target, const Menu& menu, OwnerDrawnChoice& choice) {
    const int32_t ownerDrawnWidth = OwnerDrawnWidth(menu, choice.owner);
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
        const Menu::Item& item = *menu.ItemAt(i);
        if (item.separator) {
            target.addSeparator();
            continue;
        }
        const QString text = QString::fromLatin1(item.text.c_str());
        if (item.IsPopup()) {
            QMenu* sub = target.addMenu(text);
            sub->setEnabled(!item.grayed);
            Fill(*sub, *item.popup, choice);
            continue;
        }
        if (item.ownerDraw) {
            AddOwnerDrawnItem(target, item, ownerDrawnWidth, choice);
            continue;
        }
        QAction* action = target.addAction(text);
        // Track reads the command id back from here.
        action->setData(item.id);
        // Choosing a checkable action toggles only the shown copy; the Menu's own flag stays as it
        // was.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(!item.grayed);
    }
}

}  // namespace

Size MeasureOwnerDrawnItem(const Menu::Item& item, WindowHandle owner) {
    MeasureItemRecord record{item.id, item.itemData};
    // The record lives on this stack, so the owner must fill it during the call and not keep its
    // address. An owner that does nothing leaves 0 x 0.
    SendMessage(owner, kWmMeasureItem, 0, reinterpret_cast<LPARAM>(&record));
    // Negative sizes count as zero, which DrawOwnerDrawnItem takes as no picture.
    return {std::max(record.width, 0), std::max(record.height, 0)};
}

Bitmap DrawOwnerDrawnItem(const Menu::Item& item, WindowHandle owner, bool selected,
                          int32_t menuWidth) {
    Size size = MeasureOwnerDrawnItem(item, owner);
    if (size.cx == 0 || size.cy == 0) return {};
    // Only the width grows: an item measured 80 x 20 in a menu 120 wide is drawn 120 x 20.
    size.cx = std::max(size.cx, menuWidth);
    ImageContext dc(size.cx, size.cy, GetSysColor(kColorMenu));
    DrawItemRecord record{item.id, item.itemData, selected, &dc, {0, 0, size.cx, size.cy}};
    SendMessage(owner, kWmDrawItem, 0, reinterpret_cast<LPARAM>(&record));
    return dc.ToBitmap();
}

uint32_t MenuRunner::Track(const Menu& menu, uint32_t, Point screen, WindowHandle owner) {
    if (IsHeadless()) return 0;
    QMenu shown;
    OwnerDrawnChoice choice{owner, &shown};
    Fill(shown, menu, choice);
    const QAction* chosen = shown.exec(QPoint(screen.x, screen.y));
    // An owner-drawn widget handles its click itself, so its id is looked at before the action
    // exec returns.
    if (choice.id != 0) return choice.id;
    // No action gives 0, and so does an action without data.
    return chosen ? chosen->data().toUInt() : 0;
}

MenuRunner& GetMenuRunner() {
    static MenuRunner fallback;
    return g_runner ? *g_runner : fallback;
}

void SetMenuRunner(MenuRunner* runner) {
    g_runner = runner;
}

// A grayed item cannot be chosen, whatever the runner says.
uint32_t TrackPopupMenu(const Menu& menu, uint32_t flags, Point screen, Window& owner) {
    uint32_t id = GetMenuRunner().Track(menu, flags, screen, owner.GetHandle());
    // An id that is not in the menu is dropped as well. Where ids repeat, the first item found
    // decides whether the choice counts.
    if (const Menu::Item* item = id ? menu.FindItem(id) : nullptr; !item || item->grayed) id = 0;
    if (flags & kTpmReturnCmd) return id;
    if (id != 0) owner.SendMessage(kWmCommand, id);
    // If command 40 is chosen, the owner has been sent kWmCommand with 40 and the result is 1, not
    // 40.
    return id != 0 ? 1 : 0;
}

uint32_t TrackContextMenu(const Menu& menu, Point screen, Window& owner) {
    if (screen == Point{-1, -1}) {
        // The client origin, which ClientToScreen turns into a screen point in place.
        screen = {0, 0};
        owner.ClientToScreen(screen);
    }
    return TrackPopupMenu(menu, kTpmRightButton, screen, owner);
}

}  // namespace platform::ui
