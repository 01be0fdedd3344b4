#include "platform/ui/menu_runner.h"

#include <QAction>
#include <QMenu>

#include "platform/ui/dialog_service.h"

namespace platform::ui {
namespace {

MenuRunner* g_runner = nullptr;

void Fill(QMenu& target, const Menu& menu) {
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
            Fill(*sub, *item.popup);
            continue;
        }
        QAction* action = target.addAction(text);
        action->setData(item.id);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(!item.grayed);
    }
}

}  // namespace

uint32_t MenuRunner::Track(const Menu& menu, uint32_t, Point screen, WindowHandle) {
    if (IsHeadless()) return 0;
    QMenu shown;
    Fill(shown, menu);
    const QAction* chosen = shown.exec(QPoint(screen.x, screen.y));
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
    if (const Menu::Item* item = id ? menu.FindItem(id) : nullptr; !item || item->grayed) id = 0;
    if (flags & kTpmReturnCmd) return id;
    if (id != 0) owner.SendMessage(kWmCommand, id);
    return id != 0 ? 1 : 0;
}

}  // namespace platform::ui
