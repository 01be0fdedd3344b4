#include "plotmere/dialogs/controls/cell_edit.h"

#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kKeyCaretAtEnd = 1;

bool IsNavigationKey(uint32_t key) {
    return key >= kVkPrior && key <= kVkDown;
}

}  // namespace

CCellEdit::CCellEdit(int32_t first, int32_t second, std::string startText)
    : m_first(first), m_second(second), m_startText(std::move(startText)) {}

CCellEdit::~CCellEdit() = default;

WindowHandle CCellEdit::Create(Window& parent, const Rect& rect, uint32_t id, int32_t first,
                               int32_t second, const std::string& text, uint32_t openingKey,
                               bool upperCase) {
    if (!parent.IsCreated()) return kNoWindow;
    auto* editor = new CCellEdit(first, second, text);
    uint32_t style = kWsChild | kWsVisible | kWsBorder | kEsAutoHScroll;
    if (upperCase) style |= kEsUpperCase;
    if (!editor->Window::Create(&parent, rect, style, id)) {
        delete editor;
        return kNoWindow;
    }
    const WindowHandle handle = editor->GetHandle();
    editor->m_owner = parent.GetHandle();
    editor->SendMessage(kWmSetFont, static_cast<WPARAM>(parent.SendMessage(kWmGetFont)), 1);
    editor->SetWindowText(text);
    SetFocus(*editor);
    editor->ApplyOpeningKey(openingKey);
    return handle;
}

// Key 0 means no key (a double click, Enter on the grid): it is not sent
// as a character, which would put a zero byte in place of the selected
// text; the text stays whole and selected.
void CCellEdit::ApplyOpeningKey(uint32_t key) {
    const auto length = static_cast<LPARAM>(GetWindowText().size());
    if (key == kKeyCaretAtEnd || key == kVkReturn) {
        SendMessage(kEmSetSel, static_cast<WPARAM>(length), -1);
        SendMessage(kEmScrollCaret);
        return;
    }
    if (key == kVkBack) {
        SendMessage(kEmSetSel, static_cast<WPARAM>(length), -1);
        SendMessage(kEmScrollCaret);
        SendMessage(kWmChar, kVkBack, 1);
        return;
    }
    SendMessage(kEmSetSel, 0, -1);
    SendMessage(kEmScrollCaret);
    // Owners open the editor with the character typed on them, so 33-40 are
    // ! " # $ % & ' ( and typed like any other: '$' starts every index
    // symbol. The navigation keys never open an editor.
    if (key == 0 || key == kVkTab || key == kVkSpace) return;
    SendMessage(kWmChar, key, 1);
}

bool CCellEdit::PreTranslateMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == kWmSysChar) return true;
    return EditWindow::PreTranslateMessage(message, wParam, lParam);
}

LRESULT CCellEdit::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    ++m_depth;
    const LRESULT result = EditWindow::WindowProc(message, wParam, lParam);
    if (--m_depth == 0 && m_windowGone) delete this;
    return result;
}

void CCellEdit::EndWith(int32_t key) {
    m_endKey = key;
    if (Window* parent = GetParent()) SetFocus(*parent);
}

void CCellEdit::OnKeyDown(uint32_t virtualKey, uint32_t repeat) {
    if (IsNavigationKey(virtualKey)) {
        EndWith(static_cast<int32_t>(virtualKey));
        return;
    }
    EditWindow::OnKeyDown(virtualKey, repeat);
}

void CCellEdit::OnChar(uint32_t character, uint32_t repeat) {
    switch (character) {
        case kVkEscape:
            SetWindowText(m_startText);
            EndWith(kVkEscape);
            return;
        case kVkTab:
        case kVkReturn:
            EndWith(static_cast<int32_t>(character));
            return;
        default:
            EditWindow::OnChar(character, repeat);
    }
}

// The one notice, however often the focus goes: the record lives on this
// stack only while the owner handles it.
void CCellEdit::OnKillFocus(WindowHandle taking) {
    EditWindow::OnKillFocus(taking);
    if (m_reported) return;
    m_reported = true;
    CCellEditDone done{m_first, m_second, GetWindowText(), m_endKey};
    platform::ui::SendMessage(m_owner, kWmCellEditDone, GetDlgCtrlID(),
                              reinterpret_cast<LPARAM>(&done));
    PostMessage(kWmClose);
}

void CCellEdit::PostNcDestroy() {
    m_windowGone = true;
    if (m_depth == 0) delete this;
}
