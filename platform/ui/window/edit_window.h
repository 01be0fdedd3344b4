#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

class ImageContext;

// The window system's single-line edit control. Its text is the window text
// (kWmSetText sets it, with kEsUpperCase upper-cased, the caret at its
// start). Characters come as kWmChar: a printable one replaces the
// selection (upper-cased with kEsUpperCase), Backspace (8) erases the
// selection or the character before the caret, Ctrl+X, C, V and A (24, 3,
// 22, 1) cut, copy, paste and select all; other control characters are
// ignored. Left, Right, Home and End move the caret (with Shift they extend
// the selection), Delete erases forward; a click puts the caret, a drag
// selects. With kEsAutoHScroll the text scrolls to keep the caret in view;
// without it, typing stops at the right edge. The selection shows while the
// window has the focus.
//
// Messages: kEmSetSel (wParam start, lParam end, -1 for the end of the
// text; the caret goes to the end; a start of -1 only takes the selection
// away), kEmGetSel, kEmScrollCaret, kEmReplaceSel, kWmSetFont, kWmGetFont,
// kWmCut, kWmCopy, kWmPaste (clipboard.h).
class EditWindow : public Window {
public:
    EditWindow();
    ~EditWindow() override;

    // Ordered: start <= end; the caret is at one of them.
    int32_t GetSelStart() const { return std::min(m_anchor, m_caret); }
    int32_t GetSelEnd() const { return std::max(m_anchor, m_caret); }
    int32_t GetCaret() const { return m_caret; }
    // The first character shown at the left edge.
    int32_t GetFirstVisible() const { return m_firstVisible; }
    const std::optional<LogFont>& GetFont() const { return m_font; }

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    bool OnEraseBkgnd(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnChar(uint32_t character, uint32_t repeat) override;
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    void OnMouse(uint32_t message, uint32_t flags, Point point) override;
    void OnSetFocus(WindowHandle losing) override;
    void OnKillFocus(WindowHandle taking) override;
    // The edit's own: the menu does not go on to the parent.
    bool OnContextMenu(WindowHandle, Point) override { return true; }
    bool OnSetCursor(uint32_t hitTest) override;

private:
    void SetSel(int32_t start, int32_t end);
    void MoveCaret(int32_t to, bool extend);
    // Puts `text` in place of the selection; false when it would not fit
    // (no kEsAutoHScroll).
    bool ReplaceSelection(std::string text);
    void ScrollCaret();
    void Copy();
    std::string Cased(std::string text) const;
    int32_t TextWidth(int32_t from, int32_t to) const;
    int32_t CharacterAt(int32_t x) const;
    int32_t Length() const { return static_cast<int32_t>(GetWindowText().size()); }

    std::optional<LogFont> m_font;
    int32_t m_anchor = 0;
    int32_t m_caret = 0;
    int32_t m_firstVisible = 0;
    bool m_focused = false;
    bool m_selecting = false;
    // Measures texts in the window's font.
    std::unique_ptr<ImageContext> m_measure;
};

}  // namespace platform::ui
