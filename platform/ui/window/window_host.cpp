/*
 * Gives a Window its Qt widget: Qt's events go in as the window system's messages, and the
 * window's painting comes out on the widget. Input is turned into flags, virtual keys and client
 * points and handed to the Dispatch... functions. Those run window code that may destroy the
 * window and this widget with it, so code that goes on afterwards first asks IsWindow about a
 * handle copied beforehand. Widget points count from the frame's corner and client points from
 * ClientOrigin, so most paths shift by that offset. A left press on a caption is kept in
 * m_captionHit and steers the moves and the release after it.
 */
#include "platform/ui/window/window_host.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <utility>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/gdi/qt_region.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window/drag_drop.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/paint_surface.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

const QColor kFrameColor(192, 192, 192);
const QColor kCaptionColor(10, 36, 106);
// An MDI child that isn't the active one.
const QColor kInactiveCaptionColor(128, 128, 128);

// In a release event Qt's buttons() no longer holds the button let go, so its flag is missing
// here, while a press already includes its own.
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
            // Holds for down, up and double-click alike only while each button's messages lie in
            // the same order and the same distance apart.
            return leftMessage + (kWmRButtonDown - kWmLButtonDown);
        case Qt::MiddleButton:
            return leftMessage + (kWmMButtonDown - kWmLButtonDown);
        default:
            // Zero marks a button without a message, such as back or forward; Mouse drops it.
            return 0;
    }
}

// The character a key types, by the window system's rules: Backspace, Tab,
// Enter and Esc their control codes, Ctrl with a letter 1-26, otherwise the
// key's text as one Latin-1 byte ('?' beyond it); 0 for none.
uint8_t CharacterOf(const QKeyEvent& event, uint32_t key, bool control, bool alt) {
    switch (key) {
        case kVkBack:
        case kVkTab:
        case kVkReturn:
        case kVkEscape:
            // These virtual keys have the same values as their control codes. They come before the
            // Ctrl test, so Ctrl with Enter still types the Enter code.
            return static_cast<uint8_t>(key);
        default:
            break;
    }
    // Ctrl+C gives 'C' - 'A' + 1 = 3, and Ctrl with a key that isn't a letter types nothing. Ctrl
    // and Alt together fall through to the text, because AltGr arrives that way on some systems.
    if (control && !alt) return key >= 'A' && key <= 'Z' ? static_cast<uint8_t>(key - 'A' + 1) : 0;
    const QString text = event.text();
    // No text, or more than one UTF-16 unit, types nothing.
    if (text.size() != 1) return 0;
    const char16_t c = text.at(0).unicode();
    // Control codes are dropped here; the four keys that may type one have returned above.
    if (c < 0x20 || c == 0x7F) return 0;
    // An e with an acute accent (0xE9) passes as it is; the euro sign (0x20AC) becomes '?'.
    return c <= 0xFF ? static_cast<uint8_t>(c) : '?';
}

// Whether a window answering kWmGetDlgCode with `code` takes the key, or
// leaves it to the dialog around it.
bool WantsKey(uint32_t code, uint32_t key, uint8_t character) {
    // The only way for a window to get Enter and Esc, which are refused below whatever else it
    // asks for.
    if (code & kDlgcWantAllKeys) return true;
    switch (key) {
        case kVkTab:
            return (code & kDlgcWantTab) != 0;
        case kVkReturn:
        case kVkEscape:
            return false;
        case kVkLeft:
        case kVkUp:
        case kVkRight:
        case kVkDown:
            return (code & kDlgcWantArrows) != 0;
        default:
            break;
    }
    // A key that types nothing, such as F5, is taken even with a code of 0; a letter needs
    // kDlgcWantChars.
    return character == 0 || (code & kDlgcWantChars) != 0;
}

uint32_t ScrollCodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return kSbLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return kSbLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return kSbPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return kSbPageDown;
        case QAbstractSlider::SliderToMinimum:
            return kSbTop;
        case QAbstractSlider::SliderToMaximum:
            return kSbBottom;
        default:
            // MakeScrollBar deals with SliderMove and SliderNoAction itself, so neither gets this
            // far from there.
            return kSbThumbTrack;
    }
}

// Other actions, such as a link, have no effect here and are left out.
uint32_t EffectsOf(Qt::DropActions actions) {
    uint32_t effects = kDropEffectNone;
    if (actions & Qt::CopyAction) effects |= kDropEffectCopy;
    if (actions & Qt::MoveAction) effects |= kDropEffectMove;
    return effects;
}

// Qt wants a single action: with both bits set, copy wins over move.
Qt::DropAction ActionOf(uint32_t effect) {
    if (effect & kDropEffectCopy) return Qt::CopyAction;
    if (effect & kDropEffectMove) return Qt::MoveAction;
    return Qt::IgnoreAction;
}

// Without text the data stays empty, and the drag is still dispatched, so the window can refuse
// it.
DragData DragDataOf(const QMimeData* mime) {
    DragData data;
    if (mime != nullptr && mime->hasText()) data.text = TextFromQt(mime->text());
    return data;
}

// The wheel over a window's scroll bar is the window's, as in the window
// system: the bar hands it to the widget behind.
class WindowScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QScrollBar::event(event);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The widget behind reads the position in its own coordinates, so it is mapped from the
        // bar's; the global position stays as it is.
        QWheelEvent handed(mapToParent(wheel->position()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted());
        QApplication::sendEvent(parentWidget(), &handed);
        return true;
    }
};

void DrawFrame(QPainter& painter, const Window& window, const QRect& all) {
    // A top-level window's frame is the desktop's (a pop-up's border is its
    // own); its menu bar draws itself.
    if (window.GetParent() == nullptr && (window.GetStyle() & kWsPopup) == 0) return;
    // The frame's measures are read back from the client origin: x is the border's width, y the
    // border plus the caption.
    const Point origin = window.ClientOrigin();
    if (origin.x == 0 && origin.y == 0) return;
    painter.fillRect(all, kFrameColor);
    // With an origin of {4, 22} the caption is 18 high and its bar starts at (4, 4), inside the
    // border. Zero or less means a border without a caption.
    const int caption = origin.y - origin.x;
    if (caption <= 0) return;
    const QRect bar(origin.x, origin.x, all.width() - 2 * origin.x, caption);
    const auto* child = dynamic_cast<const MdiChildFrame*>(&window);
    // A child that has no MDI frame counts as active.
    const bool inactive =
        child && child->GetMdiFrame() && child->GetMdiFrame()->MdiGetActive() != child;
    painter.fillRect(bar, inactive ? kInactiveCaptionColor : kCaptionColor);
    painter.setPen(Qt::white);
    int textLeft = bar.left() + 3;
    const auto* framed = dynamic_cast<const FrameWindow*>(&window);
    if (const Bitmap* icon = framed ? framed->GetIcon() : nullptr) {
        // The icon shrinks with a low caption and is centred in it: a caption of 18 gives 16
        // pixels with 1 above, one of 14 gives 12 with 1 above. The text then starts 3 pixels
        // after the icon.
        const int size = std::min(caption - 2, 16);
        painter.drawImage(QRect(bar.left() + 1, bar.top() + (caption - size) / 2, size, size),
                          ImageOfBitmap(*icon));
        textLeft = bar.left() + size + 4;
    }
    // Stays empty for a window that isn't an MDI child, and the title then runs to the bar's right
    // end.
    const Rect maxBox = child ? child->MaxBoxRect() : Rect{};
    const int textRight = maxBox.IsEmpty() ? bar.right() - 3 : maxBox.left - 3;
    // The text is read as Latin-1, one byte a character, and ends at the first zero byte.
    painter.drawText(QRect(textLeft, bar.top(), textRight - textLeft, bar.height()),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromLatin1(window.GetWindowText().c_str()));
    // Past this line child is not null, since only an MDI child can have given a box that isn't
    // empty.
    if (maxBox.IsEmpty()) return;
    // The close and the maximise boxes: a cross and a window.
    const Rect closeBox = child->CloseBoxRect();
    for (const Rect& box : {closeBox, maxBox}) {
        // QRect's right and bottom are its last pixels, so the edges drawn from its corners stay
        // inside the box. White above and left, black below and right make it look raised.
        const QRect r(box.left, box.top, box.Width(), box.Height());
        painter.fillRect(r, kFrameColor);
        painter.setPen(Qt::white);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(Qt::black);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    const QRect c(closeBox.left + 4, closeBox.top + 4, closeBox.Width() - 9, closeBox.Height() - 9);
    painter.drawLine(c.topLeft(), c.bottomRight());
    painter.drawLine(c.bottomLeft(), c.topRight());
    // drawRect's outline reaches one pixel past its width. In a box 14 wide it runs from 3 to 3 +
    // 7 = 10, which is also where the line below ends (14 - 4).
    painter.drawRect(maxBox.left + 3, maxBox.top + 3, maxBox.Width() - 7, maxBox.Height() - 7);
    painter.drawLine(maxBox.left + 3, maxBox.top + 4, maxBox.right - 4, maxBox.top + 4);
}

}  // namespace

WindowWidget::WindowWidget(Window& window, QWidget* parent) : QWidget(parent), m_window(window) {
    // Moves must arrive with no button down too, as kWmMouseMove does.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer fills the background first, so paintEvent has to supply the pixels itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Shown only when the window asks, not with its parent.
    if (parent) hide();
}

// The toolkit asks for what it lost; the window adds what it invalidated.
void WindowWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    DrawFrame(painter, m_window, rect());
    const Rect client = m_window.GetClientRect();
    const Point origin = m_window.ClientOrigin();
    // The square where the two bars meet belongs to neither bar nor to the client area, so nothing
    // else would paint it.
    if (m_bars[kSbVert] && m_bars[kSbHorz] && m_bars[kSbVert]->isVisible() &&
        m_bars[kSbHorz]->isVisible()) {
        painter.fillRect(origin.x + client.right, origin.y + client.bottom, kScrollBarSize,
                         kScrollBarSize, ToQColor(GetSysColor(kColorBtnFace)));
    }
    if (client.IsEmpty()) return;
    const Region exposed = FromQRegion(event->region(), origin);
    // The surface is as large as the client area, so client coordinates are used on it unchanged,
    // whatever part is painted.
    PaintSurface surface(client.Width(), client.Height(), m_window.PaintArea(exposed));
    const Region painted = m_window.PaintUpdate(surface.Picture(), exposed);
    // Only the region is this paint's: the rest of the surface is not the window's.
    const QImage& image = ImageOf(surface.Picture());
    // Each piece is read at its client position and drawn shifted by the origin. Copying the
    // bounding box instead would put pixels on screen that the window never painted.
    for (const Rect& piece : painted.Rects()) {
        const QRect part(piece.left, piece.top, piece.Width(), piece.Height());
        painter.drawImage(part.translated(origin.x, origin.y), image, part);
    }
}

// A top-level window is as large as its widget, also one embedded in a
// toolkit's layout.
void WindowWidget::resizeEvent(QResizeEvent*) {
    if (m_menuBar) m_menuBar->setGeometry(0, 0, width(), m_menuBar->height());
    // A child's size comes from MoveWindow instead, so its widget's resize is not reported back.
    if (m_window.GetParent() == nullptr) m_window.OnHostResized(width(), height());
}

// Rounds to the nearest pixel. Over the frame the result is negative: a widget x of 2 with an
// origin of 4 gives -2.
Point WindowWidget::ClientPointOf(QPointF widgetPoint) const {
    const Point origin = m_window.ClientOrigin();
    const QPoint at = widgetPoint.toPoint();
    return {at.x() - origin.x, at.y() - origin.y};
}

void WindowWidget::Mouse(QMouseEvent* event, uint32_t message) {
    if (message == 0) return;
    DispatchMouse(m_window, message, FlagsOf(event->buttons(), event->modifiers()),
                  ClientPointOf(event->position()));
}

void WindowWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely sideways wheel has no message here; ignoring it lets Qt offer it to the parent
    // widget.
    if (delta == 0) {
        event->ignore();
        return;
    }
    Point screen = ClientPointOf(event->position());
    m_window.ClientToScreen(screen);
    DispatchMouseWheel(m_window, FlagsOf(event->buttons(), event->modifiers()), delta, screen);
}

QScrollBar* WindowWidget::MakeScrollBar(int32_t bar) {
    auto* widget = new WindowScrollBar(bar == kSbVert ? Qt::Vertical : Qt::Horizontal, this);
    // A click on a bar leaves the keys where they are, as the window
    // system's scroll bars do.
    widget->setFocusPolicy(Qt::NoFocus);
    Window* window = &m_window;
    // Copied now because the slots below need it after a dispatch, when the window may be gone.
    // The bar is the connections' context object, so they end with it.
    const WindowHandle handle = m_window.GetHandle();
    connect(widget, &QAbstractSlider::actionTriggered, widget, [=](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        // A dragged thumb stays under the pointer; it is not set back to the window's position as
        // it is after the other actions.
        if (action == QAbstractSlider::SliderMove) {
            DispatchScroll(*window, bar, kSbThumbTrack, widget->sliderPosition());
            return;
        }
        DispatchScroll(*window, bar, ScrollCodeOf(action));
        // The window decides where the bar stands.
        if (IsWindow(handle)) widget->setSliderPosition(GetScrollPos(*window, bar));
    });
    // Letting go sends the final position, then the end of the scroll, and then puts the bar where
    // the window's state says. Each step can destroy the window, hence the repeated check.
    connect(widget, &QAbstractSlider::sliderReleased, widget, [=, this] {
        DispatchScroll(*window, bar, kSbThumbPosition, widget->sliderPosition());
        if (IsWindow(handle)) DispatchScroll(*window, bar, kSbEndScroll);
        if (IsWindow(handle)) SyncScrollBars();
    });
    return widget;
}

void WindowWidget::SyncScrollBars() {
    const Rect client = m_window.GetClientRect();
    const Point origin = m_window.ClientOrigin();
    for (const int32_t bar : {kSbHorz, kSbVert}) {
        const uint32_t style = bar == kSbVert ? kWsVScroll : kWsHScroll;
        // A reference, so a bar made below is stored in m_bars and found again next time.
        QScrollBar*& widget = m_bars[static_cast<size_t>(bar)];
        if ((m_window.GetStyle() & style) == 0) {
            // Hidden rather than deleted, so it can come back when the style does.
            if (widget) widget->hide();
            continue;
        }
        if (widget == nullptr) widget = MakeScrollBar(bar);
        if (bar == kSbVert) {
            // The client rectangle already leaves out the bars, so they are placed just past its
            // right and bottom edges.
            widget->setGeometry(origin.x + client.right, origin.y, kScrollBarSize, client.Height());
        } else {
            widget->setGeometry(origin.x, origin.y + client.bottom, client.Width(), kScrollBarSize);
        }
        const ScrollBarState& state = m_window.GetHost()->bars[static_cast<size_t>(bar)];
        const ScrollInfo& info = state.info;
        // Changes made here come from the window and must not be signalled back as the user's.
        const QSignalBlocker block(widget);
        // The window's maximum is the last unit shown, Qt's the last position. With 0 to 99 and a
        // page of 10 the bar ends at 99 - 9 = 90; a page of 0 leaves 99. The sum is done in 64
        // bits so that extreme values can't overflow.
        const int64_t last = int64_t{info.max} - std::max<int64_t>(int64_t{info.page} - 1, 0);
        // A page larger than the range would end below the minimum: 0 to 4 with a page of 10 gives
        // -5, raised to 0, so the bar has a single position.
        widget->setRange(info.min, static_cast<int>(std::max<int64_t>(last, info.min)));
        // The page is unsigned and may be 0 or beyond what Qt's int holds, so it is kept between 1
        // and INT32_MAX.
        widget->setPageStep(static_cast<int>(std::clamp<uint32_t>(info.page, 1, INT32_MAX)));
        // While the thumb is tracked it is the user's, and moving it here would pull it from the
        // pointer.
        if (!state.tracking) widget->setSliderPosition(info.pos);
        widget->setEnabled(!state.disabled);
        widget->show();
    }
}

// A click in an MDI child, anywhere, makes it the active one first.
void WindowWidget::mousePressEvent(QMouseEvent* event) {
    // Activating a child and moving the focus both run window code, so the handle is checked after
    // each.
    const WindowHandle handle = m_window.GetHandle();
    if (MdiChildFrame* child = MdiChildFrameOf(m_window)) {
        MdiFrame* frame = child->GetMdiFrame();
        if (frame->MdiGetActive() != child) frame->MdiActivate(*child);
    }
    if (!IsWindow(handle)) return;
    // A click gives the window the keys, as the toolkit's click focus does.
    if (GetFocus() != m_window.GetHandle()) SetFocus(m_window);
    if (!IsWindow(handle) || CaptionPress(event)) return;
    Mouse(event, ButtonMessage(event->button(), kWmLButtonDown));
}

// True means the press landed on the caption and the window gets no button message for it. An MDI
// child tests its own caption and boxes in widget coordinates; another window is asked through
// kWmNcHitTest, and only kHtCaption counts.
bool WindowWidget::CaptionPress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    if (auto* child = dynamic_cast<MdiChildFrame*>(&m_window)) {
        const QPoint at = event->position().toPoint();
        m_captionHit = child->HitTestCaption({at.x(), at.y()});
    } else {
        const bool caption = NonClientHit(ClientPointOf(event->position())) == kHtCaption;
        m_captionHit = caption ? kHtCaption : 0;
    }
    // Measured on the screen, since the window moves under the pointer and a position inside it
    // would shift during the drag.
    m_dragStart = event->globalPosition();
    m_dragFrom = m_window.GetWindowRectInParent();
    return m_captionHit != 0;
}

// The message carries a screen point, so the client point is converted before it is packed.
uint32_t WindowWidget::NonClientHit(Point client) const {
    Point screen = client;
    m_window.ClientToScreen(screen);
    return static_cast<uint32_t>(
        m_window.SendMessage(kWmNcHitTest, 0, MakePointParam(screen.x, screen.y)));
}

// The buttons act where they are released, as the window system's do.
bool WindowWidget::CaptionRelease(QMouseEvent* event) {
    // The release of another button ends the press too, but returns false and goes on as an
    // ordinary release.
    const uint32_t pressed = std::exchange(m_captionHit, 0);
    if (pressed == 0 || event->button() != Qt::LeftButton) return false;
    auto* child = dynamic_cast<MdiChildFrame*>(&m_window);
    // Other windows have no boxes here: the release only ends the drag.
    if (child == nullptr) return true;
    const QPoint at = event->position().toPoint();
    // Sliding off the box before letting go cancels it.
    if (pressed != kHtCaption && child->HitTestCaption({at.x(), at.y()}) == pressed) {
        if (pressed == kHtClose) {
            // Posted, so the window isn't destroyed while this event is still being handled.
            child->PostMessage(kWmClose);
        } else {
            child->ToggleMaximized();
        }
    }
    return true;
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (CaptionRelease(event)) return;
    const Point origin = m_window.ClientOrigin();
    const QPoint at = event->position().toPoint() - QPoint(origin.x, origin.y);
    // Besides the real frame, a client point the window itself reports as its caption counts for
    // the right button.
    const bool onFrame =
        !m_window.GetClientRect().Contains(at.x(), at.y()) ||
        (event->button() == Qt::RightButton && NonClientHit({at.x(), at.y()}) == kHtCaption);
    // While a window holds the capture, the release goes the ordinary way instead.
    if (onFrame && event->button() == Qt::RightButton && GetCapture() == kNoWindow) {
        Point screen{at.x(), at.y()};
        m_window.ClientToScreen(screen);
        DispatchNonClientRButtonUp(m_window, screen);
        return;
    }
    Mouse(event, ButtonMessage(event->button(), kWmLButtonUp));
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (auto* child = dynamic_cast<MdiChildFrame*>(&m_window)) {
        const QPoint at = event->position().toPoint();
        if (child->HitTestCaption({at.x(), at.y()}) == kHtCaption) {
            // Qt sends the second press here instead of to mousePressEvent. With no press
            // recorded, the release that follows does nothing to the caption and moves don't drag.
            m_captionHit = 0;
            child->ToggleMaximized();
            return;
        }
    }
    Mouse(event, ButtonMessage(event->button(), kWmLButtonDblClk));
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_captionHit == kHtCaption) {
        // The whole distance since the press is added to the rectangle of that moment, so rounding
        // can't pile up. From {10, 20, 110, 80}, a move by (5, -3) gives {15, 17, 115, 77}.
        const QPointF moved = event->globalPosition() - m_dragStart;
        const int dx = qRound(moved.x());
        const int dy = qRound(moved.y());
        m_window.MoveWindow({m_dragFrom.left + dx, m_dragFrom.top + dy, m_dragFrom.right + dx,
                             m_dragFrom.bottom + dy});
        return;
    }
    Mouse(event, kWmMouseMove);
}

void WindowWidget::leaveEvent(QEvent*) {
    DispatchMouseLeave(m_window);
}

// The key's character follows its key-down to the same window, unless the
// key-down handler destroyed it (and this widget with it: nothing of `this`
// is touched after the dispatch).
void WindowWidget::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const uint32_t key = VirtualKeyOf(event->key());
    const uint8_t character = CharacterOf(*event, key, control, alt);
    // Qt's own handler ignores such a key, which passes it to the parent widget.
    if (key == 0 && character == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    Window* window = &m_window;
    const WindowHandle handle = window->GetHandle();
    // A key the window leaves goes on to the widgets around it (a dialog).
    if (!WantsKey(static_cast<uint32_t>(window->SendMessage(kWmGetDlgCode, key)), key, character)) {
        event->ignore();
        return;
    }
    if (key != 0) DispatchKeyDown(*window, key, control, shift, alt);
    if (character != 0 && IsWindow(handle)) DispatchChar(*window, character, alt);
    // The menu key or Shift+F10 asks for the context menu, after the key-down and only if the
    // window outlived it.
    const bool menuKey = key == kVkApps || (key == kVkF10 && shift && !control && !alt);
    if (menuKey && IsWindow(handle)) DispatchContextMenuKey(*window);
}

void WindowWidget::focusInEvent(QFocusEvent*) {
    // When the window already has the focus, nothing is sent a second time.
    if (GetFocus() != m_window.GetHandle()) SetFocus(m_window);
}

// A stand-in window taking the keys says so itself; anything else taking
// them (another widget, another program, a closed popup's return aside) takes
// them from the window system's focus too, as a modal dialog or switching
// programs does.
void WindowWidget::focusOutEvent(QFocusEvent*) {
    if (GetFocus() != m_window.GetHandle()) return;
    // With no focus widget at all the cast gives null too, so the focus is released.
    if (dynamic_cast<WindowWidget*>(QApplication::focusWidget()) != nullptr) return;
    ReleaseFocus();
}

// The window decides whether it closes; it may destroy itself, which must
// not happen inside the toolkit's own close handling.
void WindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    m_window.PostMessage(kWmClose);
}

void WindowWidget::DragOver(QDropEvent* event) {
    // Shared by enter and move, so the answer is worked out anew at each step and follows the
    // pointer and the modifier keys.
    const uint32_t effect = DispatchDragOver(
        m_window, DragDataOf(event->mimeData()), FlagsOf(event->buttons(), event->modifiers()),
        ClientPointOf(event->position()), EffectsOf(event->possibleActions()));
    if (effect == kDropEffectNone) {
        event->ignore();
        return;
    }
    // Set before accepting, so that Qt takes the window's choice rather than its own proposal.
    event->setDropAction(ActionOf(effect));
    event->accept();
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* event) {
    DragOver(event);
}

void WindowWidget::dragMoveEvent(QDragMoveEvent* event) {
    DragOver(event);
}

void WindowWidget::dragLeaveEvent(QDragLeaveEvent*) {
    DispatchDragLeave(m_window);
}

void WindowWidget::dropEvent(QDropEvent* event) {
    // Only the action settled on is offered here, not everything the source allows as in DragOver.
    const uint32_t effect = DispatchDrop(
        m_window, DragDataOf(event->mimeData()), FlagsOf(event->buttons(), event->modifiers()),
        ClientPointOf(event->position()), EffectsOf(event->dropAction()));
    if (effect == kDropEffectNone) {
        event->ignore();
        return;
    }
    event->setDropAction(ActionOf(effect));
    event->accept();
}

Rect ScreenWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a fixed area lets callers still lay out their windows.
    if (screen == nullptr) return {0, 0, 800, 600};
    const QRect area = screen->availableGeometry();
    // Right and bottom lie one past the last pixel: a width of 1920 from 0 gives 1920, where
    // QRect's right() would say 1919.
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

// Null when the window has no widget yet or is a child. It keeps a null parent as a Window, so
// resizeEvent goes on taking its size from the container's layout.
QWidget* EmbedWindow(Window& window, QWidget& container) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr || window.GetParent() != nullptr) return nullptr;
    widget->setParent(&container);
    // Qt hides a widget that is given a new parent, so it has to be shown again.
    window.ShowWindow(true);
    return widget;
}

// A widget with a parent behind a window without one is what marks it as embedded; in the other
// cases there is no origin to give.
std::optional<Point> EmbeddedScreenOrigin(const Window& window) {
    const QWidget* widget = WidgetOf(window);
    if (widget == nullptr || window.GetParent() != nullptr || widget->parentWidget() == nullptr) {
        return std::nullopt;
    }
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return Point{at.x(), at.y()};
}

QWidget* WidgetOf(const Window& window) {
    // Null as long as the window has no host.
    return window.GetHost() ? window.GetHost()->widget : nullptr;
}

uint32_t VirtualKeyOf(int qtKey) {
    // Qt's codes for these keys are the ASCII capitals and digits, the same as the virtual keys.
    // Shift makes no difference, which is why CharacterOf can test for 'A' to 'Z'.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<uint32_t>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        // Both sets number the function keys in sequence: F3 is kVkF1 + 2.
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
        case Qt::Key_Menu:
            return kVkApps;
        default:
            // Zero means no virtual key; keyPressEvent can still send the character, as for a plus
            // sign, without a key-down.
            return 0;
    }
}

}  // namespace platform::ui
