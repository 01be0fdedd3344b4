#pragma once

#include <QWidget>

#include "platform/ui/window/window.h"

namespace platform::ui {

// The widget behind a window: it shows what the window paints, draws the
// frame and caption of framed windows, and turns the toolkit's input into the
// window's messages.
class WindowWidget final : public QWidget {
public:
    WindowWidget(Window& window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Mouse(QMouseEvent* event, uint32_t message);

    Window& m_window;
};

struct Window::Host {
    // Deleted by the window when it is destroyed (after its children's).
    WindowWidget* widget = nullptr;
};

// The widget of a created window, for code that embeds it or sends it
// toolkit events.
QWidget* WidgetOf(const Window& window);

// The primary screen's area for windows (without the desktop's panels).
Rect ScreenWorkArea();

// The window system's virtual key of a toolkit key; 0 for keys it has none for.
uint32_t VirtualKeyOf(int qtKey);

}  // namespace platform::ui
