#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window/edit_window.h"

// What the cell editor tells its owner when it ends: kWmCellEditDone
// (program_messages.h) with wParam the editor's control id and lParam the address
// of this record, valid only while the message is handled.
struct CCellEditDone {
    // As the owner gave them: the quote sheet passes the column (-1 for the
    // row's symbol) and the row.
    int32_t first = 0;
    int32_t second = 0;
    std::string text;
    // 0 when the focus went without a key, 27 Esc (the text is the starting
    // one), 9 Tab, 13 Enter, 33-40 PageUp, PageDown, End, Home, Left, Up,
    // Right, Down; the owner decides what each means.
    int32_t endKey = 0;
};

// A one-line editor laid over a grid cell to type a value in place. It
// starts with the key that opened it applied, ends on a navigation key,
// Tab, Enter, Esc or the loss of the focus, and then tells its owner (the
// parent it was created in, reached by handle, so a notice to an owner that
// has gone is dropped) exactly once, and closes itself.
//
// The window owns the editor: it deletes itself once its window is
// destroyed, so owners keep its handle, never a pointer. Destroying the
// window while it has the focus ends the edit with key 0 first.
class CCellEdit final : public platform::ui::EditWindow {
public:
    // Creates the editor as a child of parent over rect (the parent's
    // client coordinates), upper-casing with upperCase, in the parent's font
    // (kWmGetFont), with the text, and gives it the focus; then applies the
    // opening key:
    // - 1 or 13: the caret at the end;
    // - 8 (Backspace): the caret at the end, and the last character erased;
    // - 9 and 32 (Tab, space): all selected;
    // - 0 (no key): all selected;
    // - any other: all selected, then the key typed as a character, so a
    //   letter or a '$' replaces the text (and Esc ends the edit at once,
    //   with its notice sent before this returns).
    // kNoWindow when the parent does not exist.
    static platform::ui::WindowHandle Create(platform::ui::Window& parent,
                                             const platform::ui::Rect& rect, uint32_t id,
                                             int32_t first, int32_t second, const std::string& text,
                                             uint32_t openingKey, bool upperCase);

    // Alt with a key types nothing here, and no menu of the frame opens.
    bool PreTranslateMessage(uint32_t message, platform::ui::WPARAM wParam,
                             platform::ui::LPARAM lParam) override;

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    // The navigation keys end the edit; they never move the caret.
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    void OnChar(uint32_t character, uint32_t repeat) override;
    void OnKillFocus(platform::ui::WindowHandle taking) override;
    void PostNcDestroy() override;

private:
    CCellEdit(int32_t first, int32_t second, std::string startText);
    ~CCellEdit() override;

    void ApplyOpeningKey(uint32_t key);
    // Keeps the key and gives the focus back to the parent, which ends the edit.
    void EndWith(int32_t key);

    int32_t m_first;
    int32_t m_second;
    std::string m_startText;
    int32_t m_endKey = 0;
    platform::ui::WindowHandle m_owner = platform::ui::kNoWindow;
    bool m_reported = false;
    // Handlers running on the stack: the editor deletes itself only after
    // the outermost one returns.
    int32_t m_depth = 0;
    bool m_windowGone = false;
};
