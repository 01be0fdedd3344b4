#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <vector>

#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

using Path = std::vector<int32_t>;

// The popup at `path` in the frame's menu now: menus change between showings
// (the program rewrites items when they open), so a popup is found again by
// its place each time rather than held.
Menu* PopupAt(FrameWindow& frame, const Path& path) {
    Menu* menu = frame.GetMenu();
    for (const int32_t position : path) {
        Menu::Item* item = menu ? menu->ItemAt(position) : nullptr;
        if (item == nullptr || !item->IsPopup()) return nullptr;
        menu = item->popup.get();
    }
    return menu;
}

void AttachPopup(QMenu& qmenu, FrameWindow& frame, Path path);

// Rebuilds the toolkit's menu from the popup, as the frame's handlers and
// command states left it.
void FillMenu(QMenu& qmenu, FrameWindow& frame, const Menu& popup, const Path& path) {
    // The sub-menus made last time belong to this menu until it goes.
    for (QMenu* old : qmenu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    qmenu.clear();
    const WindowHandle handle = frame.GetHandle();
    for (int32_t i = 0; i < popup.GetItemCount(); ++i) {
        const Menu::Item& item = *popup.ItemAt(i);
        if (item.separator) {
            qmenu.addSeparator();
            continue;
        }
        if (item.IsPopup()) {
            QMenu* sub = qmenu.addMenu(TextToQt(item.text));
            Path subPath = path;
            subPath.push_back(i);
            AttachPopup(*sub, frame, std::move(subPath));
            continue;
        }
        QAction* action = qmenu.addAction(TextToQt(item.text));
        action->setEnabled(!item.grayed);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        const uint32_t id = item.id;
        // Posted, so the command runs once the menu has closed.
        QObject::connect(action, &QAction::triggered, action,
                         [handle, id] { PostMessage(handle, kWmCommand, id, 0); });
    }
}

void AttachPopup(QMenu& qmenu, FrameWindow& frame, Path path) {
    const WindowHandle handle = frame.GetHandle();
    QObject::connect(&qmenu, &QMenu::aboutToShow, &qmenu, [&qmenu, &frame, handle, path] {
        if (!IsWindow(handle)) return;
        if (path.size() == 1 && frame.GetMenu() != nullptr) {
            frame.SendMessage(kWmInitMenu, reinterpret_cast<WPARAM>(frame.GetMenu()));
        }
        Menu* popup = PopupAt(frame, path);
        if (popup == nullptr) {
            qmenu.clear();
            return;
        }
        frame.SendMessage(kWmInitMenuPopup, reinterpret_cast<WPARAM>(popup), path.back());
        popup = PopupAt(frame, path);
        if (popup == nullptr) return;
        UpdateMenuItems(frame, *popup);
        FillMenu(qmenu, frame, *popup, path);
    });
}

}  // namespace

int32_t WindowWidget::ShowMenuBar(FrameWindow& frame, const Menu* menu) {
    delete m_menuBar;
    m_menuBar = nullptr;
    if (menu == nullptr) return 0;
    m_menuBar = new QMenuBar(this);
    for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
        const Menu::Item& item = *menu->ItemAt(i);
        if (!item.IsPopup()) continue;
        QMenu* qmenu = m_menuBar->addMenu(TextToQt(item.text));
        AttachPopup(*qmenu, frame, {i});
    }
    const int32_t height = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), height);
    m_menuBar->show();
    return height;
}

void WindowWidget::SetIcon(const Bitmap& icon) {
    setWindowIcon(QIcon(QPixmap::fromImage(ImageOfBitmap(icon))));
}

}  // namespace platform::ui
