/*
 * Edits one line of single-byte text, which is held as the window text and not in a second copy.
 * The selection runs between m_anchor and m_caret, in either order, and m_firstVisible is the
 * scroll position. Typing, erasing, pasting and kEmReplaceSel end in ReplaceSelection, which
 * stores the new text and has ScrollCaret bring the caret into view. Mouse positions become
 * character positions through CharacterAt. Widths come from m_measure, which has to hold the same
 * font that OnPaint selects, or clicks, selection band and caret would drift away from the drawn
 * text.
 */
#include "platform/ui/window/edit_window.h"

#include "platform/ui/ansi_text.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// Between the client's left edge and the first character.
constexpr int32_t kMargin = 1;

// Ctrl with a letter arrives as the letter's place in the alphabet: A is 1, V is 22.
constexpr uint8_t kCtrlA = 1;
constexpr uint8_t kCtrlC = 3;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kCtrlV = 22;
constexpr uint8_t kCtrlX = 24;

// Anything but a space or tab belongs to a word, so a double click takes "a.b-1" whole.
bool IsWordCharacter(char c) {
    return c != ' ' && c != '\t';
}

}  // namespace

// The one-pixel image is there for its text measuring; nothing is drawn on it.
EditWindow::EditWindow() : m_measure(std::make_unique<ImageContext>(1, 1)) {}

EditWindow::~EditWindow() {
    // The window goes while this object is still an EditWindow; in the base destructor the
    // overrides here would no longer be called.
    DestroyWindow();
}

std::string EditWindow::Cased(std::string text) const {
    return (GetStyle() & kEsUpperCase) ? UpperCaseAnsi(std::move(text)) : text;
}

int32_t EditWindow::TextWidth(int32_t from, int32_t to) const {
    // Covers an empty or reversed range, so callers may pass a position left of the first visible
    // one and get 0.
    if (to <= from) return 0;
    const std::string& text = GetWindowText();
    return m_measure->GetTextExtent(std::string_view(text).substr(from, to - from)).cx;
}

// The gap between characters nearest to x.
int32_t EditWindow::CharacterAt(int32_t x) const {
    // Distances shrink up to the nearest gap and then grow, so the scan stops at the first that is
    // no better; a tie goes to the left gap. With characters 8 wide, the gaps lie at 1, 9, 17 and
    // 25. For x = 14 the distances are 13, 5, 3 and 11, which gives the third gap. An x left of
    // the text gives the first visible position.
    int32_t best = m_firstVisible;
    int32_t bestDistance = INT32_MAX;
    for (int32_t at = m_firstVisible; at <= Length(); ++at) {
        const int32_t distance = std::abs(x - (kMargin + TextWidth(m_firstVisible, at)));
        if (distance >= bestDistance) break;
        best = at;
        bestDistance = distance;
    }
    return best;
}

LRESULT EditWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmSetText: {
            const std::string text =
                Cased(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
            Window::WindowProc(kWmSetText, 0, reinterpret_cast<LPARAM>(text.c_str()));
            // The old positions may lie beyond the end of the new text.
            m_anchor = m_caret = m_firstVisible = 0;
            Invalidate();
            return 1;
        }
        case kWmSetFont:
            m_font.reset();
            // The font is copied, so the caller's LogFont need not outlive the message. A wParam
            // of 0 goes back to the default font.
            if (wParam != 0) m_font = *reinterpret_cast<const LogFont*>(wParam);
            m_measure->SelectFont(m_font.value_or(LogFont{}));
            // The new font changes the widths, so the scroll position has to be worked out again.
            ScrollCaret();
            if (lParam != 0) Invalidate();
            return 0;
        case kWmGetFont:
            // Points at the edit's own copy, which holds until the next kWmSetFont.
            return m_font ? reinterpret_cast<LRESULT>(&*m_font) : 0;
        case kEmSetSel:
            SetSel(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
            return 0;
        case kEmGetSel:
            // Start in the low 16 bits, end above them: a selection from 3 to 7 gives 3 + 7 *
            // 65536 = 458755.
            return static_cast<LRESULT>(GetSelStart() | (GetSelEnd() << 16));
        case kEmScrollCaret:
            ScrollCaret();
            return 1;
        case kEmReplaceSel:
            ReplaceSelection(Cased(lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""));
            return 0;
        case kWmCopy:
            Copy();
            return 0;
        case kWmCut:
            Copy();
            ReplaceSelection({});
            return 0;
        case kWmPaste: {
            if (!OpenClipboard(GetHandle())) return 0;
            // The text is copied out and the clipboard closed before the edit changes.
            std::optional<std::string> text = GetClipboardText();
            CloseClipboard();
            // One line: what follows a line break stays out.
            if (text) ReplaceSelection(Cased(text->substr(0, text->find_first_of("\r\n"))));
            return 0;
        }
        default:
            return Window::WindowProc(message, wParam, lParam);
    }
}

void EditWindow::SetSel(int32_t start, int32_t end) {
    const int32_t length = Length();
    // Collapses the selection onto the caret, which stays where it is.
    if (start == -1) {
        m_anchor = m_caret;
    } else {
        m_anchor = std::clamp(start, 0, length);
        // The caret takes the end even when it lies before the start: (4, 1) puts the anchor at 4
        // and the caret at 1. In a text of 5, (2, 99) selects from 2 to 5. The view does not
        // scroll here; that takes kEmScrollCaret.
        m_caret = end < 0 ? length : std::min(end, length);
    }
    Invalidate();
}

void EditWindow::MoveCaret(int32_t to, bool extend) {
    // The clamp lets callers pass one step too far: Left at 0 and Right at the end stay put.
    m_caret = std::clamp(to, 0, Length());
    if (!extend) m_anchor = m_caret;
    ScrollCaret();
}

// The caret comes into view; text that would fit again scrolls back in.
void EditWindow::ScrollCaret() {
    // First the view moves left to a caret before it, then right until the caret fits, then left
    // again while the whole rest of the text still fits. With characters 8 wide and a width of 40,
    // a caret at the end of 10 characters gives first visible 5. Cut to 7 characters with the
    // caret at the end, the last step goes back to 2, where five characters fill the width.
    const int32_t width = GetClientRect().Width() - 2 * kMargin;
    m_firstVisible = std::min(m_firstVisible, m_caret);
    while (m_firstVisible < m_caret && TextWidth(m_firstVisible, m_caret) > width) ++m_firstVisible;
    while (m_firstVisible > 0 && TextWidth(m_firstVisible - 1, Length()) <= width) --m_firstVisible;
    Invalidate();
}

bool EditWindow::ReplaceSelection(std::string text) {
    const std::string& old = GetWindowText();
    const int32_t start = GetSelStart();
    std::string updated = old.substr(0, start) + text + old.substr(GetSelEnd());
    // The fit is tested just when the text gets longer, so erasing works even in a text that is
    // already too wide. A refusal leaves text and selection as they were.
    if (!(GetStyle() & kEsAutoHScroll) && updated.size() > old.size()) {
        const int32_t width = GetClientRect().Width() - 2 * kMargin;
        if (m_measure->GetTextExtent(updated).cx > width) return false;
    }
    // Goes to the base class directly, since this class's own kWmSetText would put the caret and
    // the scroll position back to 0.
    Window::WindowProc(kWmSetText, 0, reinterpret_cast<LPARAM>(updated.c_str()));
    // The caret lands behind the inserted text: "ab" put in at 2 leaves it at 4.
    m_anchor = m_caret = start + static_cast<int32_t>(text.size());
    ScrollCaret();
    return true;
}

void EditWindow::Copy() {
    // An empty selection returns before the clipboard is opened, so its contents stay.
    if (GetSelStart() == GetSelEnd() || !OpenClipboard(GetHandle())) return;
    EmptyClipboard();
    SetClipboardText(
        std::string_view(GetWindowText()).substr(GetSelStart(), GetSelEnd() - GetSelStart()));
    CloseClipboard();
}

void EditWindow::OnChar(uint32_t character, uint32_t) {
    switch (character) {
        case kBackspace:
            if (GetSelStart() == GetSelEnd()) {
                if (m_caret == 0) return;
                // Selects the character before the caret, so that ReplaceSelection erases it like
                // a selection.
                m_anchor = m_caret - 1;
            }
            ReplaceSelection({});
            return;
        case kCtrlA:
            SetSel(0, -1);
            return;
        case kCtrlC:
            // The clipboard keys send the messages other windows would send, so both take the same
            // path through WindowProc.
            SendMessage(kWmCopy);
            return;
        case kCtrlV:
            SendMessage(kWmPaste);
            return;
        case kCtrlX:
            SendMessage(kWmCut);
            return;
        default:
            break;
    }
    // The text is single-byte, so larger codes are dropped along with control characters and DEL.
    if (character < 0x20 || character == 0x7F || character > 0xFF) return;
    ReplaceSelection(Cased(std::string(1, static_cast<char>(character))));
}

void EditWindow::OnKeyDown(uint32_t virtualKey, uint32_t) {
    // A negative state means the key is down.
    const bool shift = GetKeyState(kVkShift) < 0;
    switch (virtualKey) {
        case kVkLeft:
            MoveCaret(m_caret - 1, shift);
            return;
        case kVkRight:
            MoveCaret(m_caret + 1, shift);
            return;
        case kVkHome:
            MoveCaret(0, shift);
            return;
        case kVkEnd:
            MoveCaret(Length(), shift);
            return;
        case kVkDelete:
            if (GetSelStart() == GetSelEnd()) {
                if (m_caret == Length()) return;
                // The anchor goes one past the caret, which then stays in place, as
                // ReplaceSelection starts from the lower of the two.
                m_anchor = m_caret + 1;
            }
            ReplaceSelection({});
            return;
        default:
            return;
    }
}

void EditWindow::OnMouse(uint32_t message, uint32_t flags, Point point) {
    switch (message) {
        case kWmLButtonDown:
            if (GetFocus() != GetHandle()) SetFocus(*this);
            MoveCaret(CharacterAt(point.x), (flags & kMkShift) != 0);
            m_selecting = true;
            // With the capture, the moves and the button's release still arrive when the pointer
            // leaves the window.
            SetCapture(*this);
            return;
        case kWmMouseMove:
            // The button flag is tested as well, so a move with the button up does not extend the
            // selection.
            if (m_selecting && (flags & kMkLButton)) MoveCaret(CharacterAt(point.x), true);
            return;
        case kWmLButtonUp:
            if (!m_selecting) return;
            m_selecting = false;
            // Another window may have taken the capture meanwhile; that one is left alone.
            if (GetCapture() == GetHandle()) ReleaseCapture();
            return;
        case kWmLButtonDblClk: {
            const std::string& text = GetWindowText();
            // Both ends walk outwards from the clicked gap to the nearest blank. In "buy 10 lots"
            // a click at 5 selects from 4 to 6.
            int32_t start = CharacterAt(point.x);
            int32_t end = start;
            while (start > 0 && IsWordCharacter(text[start - 1])) --start;
            while (end < Length() && IsWordCharacter(text[end])) ++end;
            m_anchor = start;
            MoveCaret(end, true);
            return;
        }
        default:
            return;
    }
}

bool EditWindow::OnSetCursor(uint32_t hitTest) {
    if (hitTest != kHtClient) return Window::OnSetCursor(hitTest);
    SetCursor(Cursor{kIdcIBeam});
    return true;
}

void EditWindow::OnSetFocus(WindowHandle) {
    m_focused = true;
    Invalidate();
}

void EditWindow::OnKillFocus(WindowHandle) {
    m_focused = false;
    // A drag selection ends with the focus, so later moves do not extend it.
    m_selecting = false;
    Invalidate();
}

bool EditWindow::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorWindow));
    return true;
}

// The text from the first visible character, the selection in the
// highlight colours while focused, and the caret as a line.
void EditWindow::OnPaint(DeviceContext& dc) {
    const Rect client = GetClientRect();
    dc.SelectFont(m_font.value_or(LogFont{}));
    const int32_t height = dc.GetTextMetrics().height;
    // Centred vertically; when the font is higher than the window the text starts at the top.
    const int32_t top = std::max(0, (client.Height() - height) / 2);
    // substr throws for a start past the end, so m_firstVisible must not exceed the length.
    // ScrollCaret keeps it at or before the caret, and kWmSetText resets it.
    const std::string_view text = std::string_view(GetWindowText()).substr(m_firstVisible);
    dc.SetBkMode(kTransparent);
    dc.SetTextAlign(kTaLeft | kTaTop);
    dc.SetTextColor(GetSysColor(kColorWindowText));
    dc.TextOut(kMargin, top, text);
    if (!m_focused) return;
    // The part of the selection scrolled out on the left is left out of the band.
    const int32_t from = std::max(GetSelStart(), m_firstVisible);
    const int32_t to = GetSelEnd();
    if (to > from) {
        const int32_t left = kMargin + TextWidth(m_firstVisible, from);
        const Rect band{left, top, kMargin + TextWidth(m_firstVisible, to), top + height};
        // The selected part is drawn a second time over the plain text, opaque and clipped to its
        // band, so the first drawing does not show through.
        dc.SetBkMode(kOpaque);
        dc.SetBkColor(GetSysColor(kColorHighlight));
        dc.SetTextColor(GetSysColor(kColorHighlightText));
        dc.ExtTextOut(left, top, kEtoOpaque | kEtoClipped, band,
                      std::string_view(GetWindowText()).substr(from, to - from));
    }
    const int32_t caret = kMargin + TextWidth(m_firstVisible, m_caret);
    dc.FillSolidRect({caret, top, caret + 1, top + height}, GetSysColor(kColorWindowText));
}

}  // namespace platform::ui
