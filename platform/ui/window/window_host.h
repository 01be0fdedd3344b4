#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window.h"

class QMenuBar;
class QScrollBar;

namespace platform::ui {

class FrameWindow;
class Menu;

// The widget behind a window: it shows what the window paints, draws the
// frame and caption of framed windows and the window's scroll bars, and turns
// the toolkit's input into the window's messages.
class WindowWidget final : public QWidget {
public:
    WindowWidget(Window& window, QWidget* parent);

    // Places, ranges and shows or hides the scroll bars as the window's style
    // and scroll state say.
    void SyncScrollBars();
    // A top-level frame's menu bar along its top, built afresh from the menu
    // (none for null); returns the height it takes.
    int32_t ShowMenuBar(FrameWindow& frame, const Menu* menu);
    void SetIcon(const Bitmap& icon);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab is a key like any other: the window decides what it does.
    bool focusNextPrevChild(bool) override { return false; }
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Mouse(QMouseEvent* event, uint32_t message);
    // An MDI child's caption: drag, buttons, double click; or a window that
    // answers kWmNcHitTest with kHtCaption, dragged from anywhere. True when
    // the press or release was the caption's.
    bool CaptionPress(QMouseEvent* event);
    bool CaptionRelease(QMouseEvent* event);
    // What the window answers kWmNcHitTest for a client point.
    uint32_t NonClientHit(Point client) const;
    QScrollBar* MakeScrollBar(int32_t bar);
    void DragOver(QDropEvent* event);
    Point ClientPointOf(QPointF widgetPoint) const;

    Window& m_window;
    std::array<QScrollBar*, 2> m_bars{};
    QMenuBar* m_menuBar = nullptr;
    // The caption part pressed (kHtCaption while dragging), and where the
    // drag began: the pointer on the screen and the window's place.
    uint32_t m_captionHit = 0;
    QPointF m_dragStart;
    Rect m_dragFrom;
};

struct ScrollBarState {
    ScrollInfo info{kSifAll, 0, 100, 0, 0, 0};
    bool disabled = false;
    bool tracking = false;
};

struct Window::Host {
    // Deleted by the window when it is destroyed (after its children's).
    WindowWidget* widget = nullptr;
    // By kSbHorz and kSbVert.
    std::array<ScrollBarState, 2> bars;
};

// The widget of a created window, for code that embeds it or sends it
// toolkit events.
QWidget* WidgetOf(const Window& window);

// Puts a top-level window (created hidden) inside a toolkit widget, as a
// dialog's layout holds its controls: its widget becomes the container's
// child and is shown, its size follows the layout's (kWmSize), and its screen
// coordinates are where the toolkit shows it. As any top-level window it has
// no frame of its own: framed controls go inside it as its children. Returns the widget for the
// layout; null for a child window or one not created.
QWidget* EmbedWindow(Window& window, QWidget& container);
// The screen position of an embedded window's top-left corner; none for a
// window not embedded.
std::optional<Point> EmbeddedScreenOrigin(const Window& window);

// The primary screen's area for windows (without the desktop's panels).
Rect ScreenWorkArea();

// The window system's virtual key of a toolkit key; 0 for keys it has none for.
uint32_t VirtualKeyOf(int qtKey);

}  // namespace platform::ui
