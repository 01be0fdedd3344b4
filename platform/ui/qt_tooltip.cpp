#include <QToolTip>

#include "platform/ui/dialog_service.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/tooltip.h"

namespace platform::ui {

// The toolkit places the tip beside the point itself, above it near the
// screen's bottom, never under the pointer (which would take the mouse from
// the window the tip belongs to).
void ShowToolTip(Point screen, const std::string& text) {
    if (IsHeadless()) return;
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QPoint(screen.x, screen.y), TextToQt(text));
}

void HideToolTip() {
    if (!IsHeadless()) QToolTip::hideText();
}

}  // namespace platform::ui
