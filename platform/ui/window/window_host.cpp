#include "platform/ui/window/window_host.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

const QColor kFrameColor(192, 192, 192);
const QColor kCaptionColor(10, 36, 106);

uint32_t FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= kMkLButton;
    if (buttons & Qt::RightButton) flags |= kMkRButton;
    if (buttons & Qt::MiddleButton) flags |= kMkMButton;
    if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
    if (modifiers & Qt::ControlModifier) flags |= kMkControl;
    return flags;
}

// The button's message of the kind given by its left-button message.
uint32_t ButtonMessage(Qt::MouseButton button, uint32_t leftMessage) {
    switch (button) {
        case Qt::LeftButton:
            return leftMessage;
        case Qt::RightButton:
            return leftMessage + (kWmRButtonDown - kWmLButtonDown);
        case Qt::MiddleButton:
            return leftMessage + (kWmMButtonDown - kWmLButtonDown);
        default:
            return 0;
    }
}

void DrawFrame(QPainter& painter, const Window& window, const QRect& all) {
    const Point origin = window.ClientOrigin();
    if (origin.x == 0 && origin.y == 0) return;
    painter.fillRect(all, kFrameColor);
    const int caption = origin.y - origin.x;
    if (caption <= 0) return;
    const QRect bar(origin.x, origin.x, all.width() - 2 * origin.x, caption);
    painter.fillRect(bar, kCaptionColor);
    painter.setPen(Qt::white);
    painter.drawText(bar.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromLatin1(window.GetWindowText().c_str()));
}

}  // namespace

WindowWidget::WindowWidget(Window& window, QWidget* parent) : QWidget(parent), m_window(window) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Shown only when the window asks, not with its parent.
    if (parent) hide();
}

void WindowWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawFrame(painter, m_window, rect());
    const Rect client = m_window.GetClientRect();
    if (client.IsEmpty()) return;
    ImageContext surface(client.Width(), client.Height());
    m_window.PaintClient(surface);
    const Point origin = m_window.ClientOrigin();
    painter.drawImage(origin.x, origin.y, ImageOf(surface));
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    if (!parentWidget()) m_window.OnHostResized(width(), height());
}

void WindowWidget::Mouse(QMouseEvent* event, uint32_t message) {
    if (message == 0) return;
    const Point origin = m_window.ClientOrigin();
    const QPoint at = event->position().toPoint();
    DispatchMouse(m_window, message, FlagsOf(event->buttons(), event->modifiers()),
                  {at.x() - origin.x, at.y() - origin.y});
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    // A click gives the window the keys, as the toolkit's click focus does.
    if (GetFocus() != m_window.GetHandle()) SetFocus(m_window);
    Mouse(event, ButtonMessage(event->button(), kWmLButtonDown));
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    const Point origin = m_window.ClientOrigin();
    const QPoint at = event->position().toPoint() - QPoint(origin.x, origin.y);
    const bool onFrame = !m_window.GetClientRect().Contains(at.x(), at.y());
    if (onFrame && event->button() == Qt::RightButton && GetCapture() == kNoWindow) {
        Point screen{at.x(), at.y()};
        m_window.ClientToScreen(screen);
        DispatchNonClientRButtonUp(m_window, screen);
        return;
    }
    Mouse(event, ButtonMessage(event->button(), kWmLButtonUp));
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    Mouse(event, ButtonMessage(event->button(), kWmLButtonDblClk));
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    Mouse(event, kWmMouseMove);
}

void WindowWidget::leaveEvent(QEvent*) {
    DispatchMouseLeave(m_window);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    const uint32_t key = VirtualKeyOf(event->key());
    if (key == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    DispatchKeyDown(m_window, key, event->modifiers() & Qt::ControlModifier,
                    event->modifiers() & Qt::ShiftModifier);
}

// The window decides whether it closes; it may destroy itself, which must
// not happen inside the toolkit's own close handling.
void WindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    m_window.PostMessage(kWmClose);
}

Rect ScreenWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {0, 0, 800, 600};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

QWidget* WidgetOf(const Window& window) {
    return window.GetHost() ? window.GetHost()->widget : nullptr;
}

uint32_t VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<uint32_t>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        return kVkF1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
        case Qt::Key_Backspace:
            return kVkBack;
        case Qt::Key_Tab:
            return kVkTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Shift:
            return kVkShift;
        case Qt::Key_Control:
            return kVkControl;
        case Qt::Key_Escape:
            return kVkEscape;
        case Qt::Key_Space:
            return kVkSpace;
        case Qt::Key_PageUp:
            return kVkPrior;
        case Qt::Key_PageDown:
            return kVkNext;
        case Qt::Key_End:
            return kVkEnd;
        case Qt::Key_Home:
            return kVkHome;
        case Qt::Key_Left:
            return kVkLeft;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Right:
            return kVkRight;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Insert:
            return kVkInsert;
        case Qt::Key_Delete:
            return kVkDelete;
        default:
            return 0;
    }
}

}  // namespace platform::ui
