#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "plotmere/dialogs/controls/script_edit.h"

namespace dialogs {

// The script text control in memory, for dialogs run on fake controls: the
// text, the selection, an undo buffer of whole states, the clipboard through
// the platform's clipboard service, and the margin's marks, which move with
// the lines they stand on as lines are added or taken away above them.
class PlainScriptEdit final : public ScriptEditControl {
public:
    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override;
    CharRange GetSel() const override { return m_sel; }
    void SetSel(CharRange range) override;
    void ReplaceSel(const std::string& text) override;
    bool CanUndo() const override { return !m_undo.empty(); }
    void Undo() override;
    void EmptyUndoBuffer() override { m_undo.clear(); }
    void Cut() override;
    void Copy() override;
    void Paste() override;
    bool CanPaste() const override;
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    bool HasMark(int32_t line, EditMark mark) const override;
    void SetMark(int32_t line, EditMark mark, bool on) override;
    std::vector<int32_t> MarkedLines(EditMark mark) const override;
    void SetBreakLine(int32_t line) override { m_breakLine = line; }
    int32_t GetBreakLine() const override { return m_breakLine; }

    // The user's side; false while the control is disabled.
    // Types in place of the selection (a tab too).
    bool Type(const std::string& text);
    // A key: the dialog's commands and the bookmark keys.
    bool PressKey(uint32_t virtualKey, bool shift = false, bool control = false);
    // A click in the margin beside the line toggles its breakpoint.
    bool ClickMargin(int32_t line);

private:
    struct State {
        std::string text;
        CharRange sel;
    };
    std::set<int32_t>& Marks(EditMark mark);
    const std::set<int32_t>& Marks(EditMark mark) const;
    // The selection with max after min, both within the text.
    CharRange Ordered() const;

    std::string m_text;
    CharRange m_sel;
    std::vector<State> m_undo;
    std::set<int32_t> m_breakpoints;
    std::set<int32_t> m_bookmarks;
    int32_t m_breakLine = -1;
    bool m_enabled = true;
};

}  // namespace dialogs
