#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enable {
class TypeLibrary;
}

namespace dialogs {

class ControlEvents;

// A range of characters, [min, max); max -1 stands for the end of the text.
struct CharRange {
    int32_t min = 0;
    int32_t max = 0;
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

// Find flags, as the Find dialog stores them.
inline constexpr int32_t kFindWholeWord = 2;
inline constexpr int32_t kFindMatchCase = 4;

// The script editor's private requests, by the numbers scripts' editors
// have always been sent.
inline constexpr uint32_t kEditSetTypeLibrary = 236;
inline constexpr uint32_t kEditToggleBreakpoint = 238;
inline constexpr uint32_t kEditClearBreakpoints = 239;
inline constexpr uint32_t kEditEnumBreakpoints = 249;
inline constexpr uint32_t kEditSetOption = 251;
inline constexpr uint32_t kEditBookmark = 16921;
inline constexpr uint32_t kEditClearBookmarks = 16922;
// kEditBookmark's wParam.
inline constexpr uintptr_t kBookmarkToggle = 0;
inline constexpr uintptr_t kBookmarkNext = 8;
inline constexpr uintptr_t kBookmarkPrevious = 9;

// What kEditEnumBreakpoints hands its callback for each breakpoint.
struct BreakpointRecord {
    int32_t line = 0;  // 1-based
    void* context = nullptr;
};
using BreakpointCallback = void (*)(const BreakpointRecord& record);

// The commands the editor's keys send to its dialog.
inline constexpr int32_t kEditKeyFind = 57636;      // Ctrl+F
inline constexpr int32_t kEditKeyFindNext = 35021;  // F3
inline constexpr int32_t kEditKeyRun = 35008;       // F5
inline constexpr int32_t kEditKeyStop = 35014;      // Shift+F5
inline constexpr int32_t kEditKeyStep = 35019;      // F8
inline constexpr int32_t kEditKeyStepInto = 35020;  // F9

// The marks the editor's margin shows, a line each.
enum class EditMark { kBreakpoint, kBookmark };

// The script text control of the Script Editor ("EnableEdit42"): plain
// single-byte text with line feeds, coloured by the script lexer, with an
// undo buffer, the clipboard, searching, and a margin of breakpoints,
// bookmarks and the line a debug run stopped on. Real widgets and the
// in-memory fake implement the text and the marks; the requests, searching,
// lines and keys are common to both and live here. Lines are 0-based here,
// 1-based only in breakpoint records. Positions outside the text are held to
// it.
class ScriptEditControl {
public:
    virtual ~ScriptEditControl() = default;

    virtual std::string GetText() const = 0;
    // Replaces the whole text, carets at the start; not undoable, marks go.
    virtual void SetText(const std::string& text) = 0;
    virtual CharRange GetSel() const = 0;
    virtual void SetSel(CharRange range) = 0;
    // Replaces the selection (the caret after the new text).
    virtual void ReplaceSel(const std::string& text) = 0;
    virtual bool CanUndo() const = 0;
    virtual void Undo() = 0;
    virtual void EmptyUndoBuffer() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual bool CanPaste() const = 0;
    virtual bool IsEnabled() const = 0;

    virtual bool HasMark(int32_t line, EditMark mark) const = 0;
    virtual void SetMark(int32_t line, EditMark mark, bool on) = 0;
    // In line order.
    virtual std::vector<int32_t> MarkedLines(EditMark mark) const = 0;
    // The line a debug run stopped before, shown in the margin; -1 for none.
    virtual void SetBreakLine(int32_t line) = 0;
    virtual int32_t GetBreakLine() const = 0;

    // The dialog hears of changes and selection changes under the control's
    // id, and gets the commands of its keys.
    void SetOwner(ControlEvents* events, int32_t id);

    // The private requests above; 0 for any other.
    intptr_t Request(uint32_t message, uintptr_t wParam, intptr_t lParam);
    const enable::TypeLibrary* GetTypeLibrary() const { return m_typeLibrary; }
    int32_t GetOption() const { return m_option; }

    // Searches the range for the text; with kFindWholeWord a match has no
    // word character (letter, digit, '_') on either side. The match, or
    // nothing.
    std::optional<CharRange> FindText(CharRange range, std::string_view what, int32_t flags) const;
    int32_t GetLineCount() const;
    int32_t LineFromChar(int32_t position) const;
    // The first character of the line; -1 beyond the last line.
    int32_t LineIndex(int32_t line) const;
    // The line's characters without its line feed.
    int32_t LineLength(int32_t line) const;
    // Selects the line from its start to one character before its end.
    void SelectErrorLine(int32_t line);

    void ToggleBreakpointAtCaret();
    void ClearMarks(EditMark mark);
    // kBookmarkToggle at the caret's line; next and previous go round.
    void Bookmark(uintptr_t action);

    // A key pressed in the control: the dialog's commands and the bookmark
    // keys; true when it was one of them (nothing else happens then).
    bool HandleKey(uint32_t virtualKey, bool shift, bool control);

protected:
    void NotifyChanged() const;
    void NotifySelChanged() const;
    void SendCommand(int32_t command) const;

private:
    ControlEvents* m_events = nullptr;
    int32_t m_id = 0;
    const enable::TypeLibrary* m_typeLibrary = nullptr;
    int32_t m_option = 0;
};

}  // namespace dialogs
