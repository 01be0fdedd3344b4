/*
 * Keeps a script's text, selection, marks and undo states in plain members and reports changes to
 * the owner through the base class. Typing, cutting and pasting end in ReplaceSel, which saves the
 * old state, moves the marks and then changes the text. The enabled flag stops the user's typing,
 * keys, margin clicks, cuts and pastes, while SetText, SetSel and ReplaceSel work on a disabled
 * control too.
 */
#include "plotmere/dialogs/controls/plain_script_edit.h"

#include <algorithm>

#include "platform/ui/clipboard.h"

namespace dialogs {
namespace {

int32_t CountLineFeeds(std::string_view text) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
}

// Marks below an edit move by the lines it added or took; marks on lines it
// joined into its first go.
void MoveMarks(std::set<int32_t>& marks, int32_t firstLine, int32_t removed, int32_t added) {
    std::set<int32_t> moved;
    for (const int32_t line : marks) {
        if (line <= firstLine) {
            moved.insert(line);
        } else if (line > firstLine + removed) {
            moved.insert(line + added - removed);
        }
    }
    marks = std::move(moved);
}

}  // namespace

void PlainScriptEdit::SetText(const std::string& text) {
    m_text = text;
    m_sel = {};
    m_breakpoints.clear();
    m_bookmarks.clear();
    m_breakLine = -1;
    NotifyChanged();
}

// A negative max is read as the end of the text before the ends are sorted. In a text of 10
// characters {4, -1} becomes {4, 10} and {7, 3} becomes {3, 7}.
CharRange PlainScriptEdit::Ordered() const {
    const auto size = static_cast<int32_t>(m_text.size());
    const int32_t a = std::clamp(m_sel.min, 0, size);
    const int32_t b = m_sel.max < 0 ? size : std::clamp(m_sel.max, 0, size);
    return {std::min(a, b), std::max(a, b)};
}

void PlainScriptEdit::SetSel(CharRange range) {
    m_sel = range;
    // Ordered reads m_sel, so the raw range is stored first and then replaced by its sorted,
    // clamped form.
    m_sel = Ordered();
    NotifySelChanged();
}

void PlainScriptEdit::ReplaceSel(const std::string& text) {
    const CharRange sel = Ordered();
    m_undo.push_back({m_text, sel});
    // This is a view into m_text, so its line feeds have to be counted before the replace below
    // changes the buffer. LineFromChar also needs the old text.
    const std::string_view removed = std::string_view(m_text).substr(
        static_cast<size_t>(sel.min), static_cast<size_t>(sel.max - sel.min));
    const int32_t firstLine = LineFromChar(sel.min);
    const int32_t removedLines = CountLineFeeds(removed);
    const int32_t addedLines = CountLineFeeds(text);
    MoveMarks(m_breakpoints, firstLine, removedLines, addedLines);
    MoveMarks(m_bookmarks, firstLine, removedLines, addedLines);
    // The edit may have moved or removed the line the run stopped on, so the break line is dropped
    // instead of being shifted like the marks.
    m_breakLine = -1;
    m_text.replace(static_cast<size_t>(sel.min), static_cast<size_t>(sel.max - sel.min), text);
    const int32_t caret = sel.min + static_cast<int32_t>(text.size());
    m_sel = {caret, caret};
    NotifyChanged();
    NotifySelChanged();
}

void PlainScriptEdit::Undo() {
    if (m_undo.empty()) return;
    // The state is moved out first because pop_back destroys the element.
    State state = std::move(m_undo.back());
    m_undo.pop_back();
    m_text = std::move(state.text);
    m_sel = state.sel;
    NotifyChanged();
}

void PlainScriptEdit::Copy() {
    const CharRange sel = Ordered();
    // An empty selection leaves the clipboard as it was.
    if (sel.min == sel.max) return;
    platform::ui::GetClipboardService().SetText(
        m_text.substr(static_cast<size_t>(sel.min), static_cast<size_t>(sel.max - sel.min)));
}

void PlainScriptEdit::Cut() {
    const CharRange sel = Ordered();
    if (sel.min == sel.max || !m_enabled) return;
    // Copy reads the selection from m_text, so it has to come before ReplaceSel removes it.
    Copy();
    ReplaceSel({});
}

void PlainScriptEdit::Paste() {
    if (!m_enabled) return;
    if (const auto text = platform::ui::GetClipboardService().GetText()) ReplaceSel(*text);
}

bool PlainScriptEdit::CanPaste() const {
    return m_enabled && platform::ui::GetClipboardService().GetText().has_value();
}

std::set<int32_t>& PlainScriptEdit::Marks(EditMark mark) {
    return mark == EditMark::kBreakpoint ? m_breakpoints : m_bookmarks;
}

const std::set<int32_t>& PlainScriptEdit::Marks(EditMark mark) const {
    return mark == EditMark::kBreakpoint ? m_breakpoints : m_bookmarks;
}

bool PlainScriptEdit::HasMark(int32_t line, EditMark mark) const {
    return Marks(mark).contains(line);
}

void PlainScriptEdit::SetMark(int32_t line, EditMark mark, bool on) {
    // Lines outside the text are ignored, whether the mark is being set or cleared.
    if (line < 0 || line >= GetLineCount()) return;
    if (on) {
        Marks(mark).insert(line);
    } else {
        Marks(mark).erase(line);
    }
}

std::vector<int32_t> PlainScriptEdit::MarkedLines(EditMark mark) const {
    // The set iterates in ascending order, which the binary searches in Bookmark depend on. The
    // result is a copy, so ClearMarks can erase marks while it walks the list.
    return {Marks(mark).begin(), Marks(mark).end()};
}

bool PlainScriptEdit::Type(const std::string& text) {
    if (!m_enabled) return false;
    ReplaceSel(text);
    return true;
}

bool PlainScriptEdit::PressKey(uint32_t virtualKey, bool shift, bool control) {
    if (!m_enabled) return false;
    return HandleKey(virtualKey, shift, control);
}

bool PlainScriptEdit::ClickMargin(int32_t line) {
    if (!m_enabled || line < 0 || line >= GetLineCount()) return false;
    SetMark(line, EditMark::kBreakpoint, !HasMark(line, EditMark::kBreakpoint));
    return true;
}

}  // namespace dialogs
