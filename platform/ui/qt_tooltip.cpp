#include <QToolTip>

#include "platform/ui/dialog_service.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/tooltip.h"

namespace platform::ui {

// Below and right of the point, where the mouse pointer does not cover it.
constexpr int kOffset = 16;

void ShowToolTip(Point screen, const std::string& text) {
    if (IsHeadless()) return;
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QPoint(screen.x + kOffset, screen.y + kOffset), TextToQt(text));
}

void HideToolTip() {
    if (!IsHeadless()) QToolTip::hideText();
}

}  // namespace platform::ui
