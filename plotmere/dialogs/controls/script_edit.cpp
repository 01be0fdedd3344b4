/*
 * Implements the parts of the script editor that need no widget: private requests, searching, line
 * arithmetic, bookmark travel and keys. They work through the virtual text, selection and mark
 * methods, so a derived control supplies just the storage. Lines are found by counting line feeds
 * in a fresh copy of the text from GetText, with no cached line table to keep in step, so a call
 * costs time in proportion to the text. Changes and key commands go out to the ControlEvents given
 * to SetOwner, and are dropped while there is none.
 */
#include "plotmere/dialogs/controls/script_edit.h"

#include <algorithm>

#include "enable/text/cp1252.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/dialogs/engine/control_access.h"

namespace dialogs {
namespace {

// Function keys have consecutive virtual key codes, so the others are counted up from F1.
constexpr uint32_t kVkF2 = platform::ui::kVkF1 + 1;
constexpr uint32_t kVkF3 = platform::ui::kVkF1 + 2;
constexpr uint32_t kVkF5 = platform::ui::kVkF1 + 4;
constexpr uint32_t kVkF8 = platform::ui::kVkF1 + 7;
constexpr uint32_t kVkF9 = platform::ui::kVkF1 + 8;

bool IsWordChar(char c) {
    // Plain char may be signed; without the cast, letters above 127 would reach the letter test as
    // negative values.
    const auto u = static_cast<unsigned char>(c);
    return enable::IsLetter(u) || (c >= '0' && c <= '9') || c == '_';
}

bool SameChar(char a, char b, bool matchCase) {
    if (matchCase) return a == b;
    return enable::ToUpper(static_cast<unsigned char>(a)) ==
           enable::ToUpper(static_cast<unsigned char>(b));
}

}  // namespace

void ScriptEditControl::SetOwner(ControlEvents* events, int32_t id) {
    m_events = events;
    m_id = id;
}

void ScriptEditControl::NotifyChanged() const {
    if (m_events != nullptr) m_events->OnControlChanged(m_id);
}

void ScriptEditControl::NotifySelChanged() const {
    if (m_events != nullptr) m_events->OnControlSelChange(m_id);
}

void ScriptEditControl::SendCommand(int32_t command) const {
    if (m_events != nullptr) m_events->OnControlCommand(command);
}

// Pointers travel inside the integer parameters. A return of 1 means the request was recognised
// and carried out, 0 that it was not.
intptr_t ScriptEditControl::Request(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case kEditSetTypeLibrary:
            // Only the pointer is kept, so the library must live for as long as the control may be
            // asked for it.
            m_typeLibrary = reinterpret_cast<const enable::TypeLibrary*>(lParam);
            return 1;
        case kEditSetOption:
            m_option = static_cast<int32_t>(wParam);
            return 1;
        case kEditToggleBreakpoint:
            ToggleBreakpointAtCaret();
            return 1;
        case kEditClearBreakpoints:
            ClearMarks(EditMark::kBreakpoint);
            return 1;
        case kEditEnumBreakpoints: {
            const auto callback = reinterpret_cast<BreakpointCallback>(wParam);
            if (callback == nullptr) return 0;
            // MarkedLines returns a copy, so a callback that sets or clears breakpoints does not
            // disturb this loop.
            for (const int32_t line : MarkedLines(EditMark::kBreakpoint)) {
                callback({line + 1, reinterpret_cast<void*>(lParam)});
            }
            return 1;
        }
        case kEditBookmark:
            Bookmark(wParam);
            return 1;
        case kEditClearBookmarks:
            ClearMarks(EditMark::kBookmark);
            return 1;
        default:
            return 0;
    }
}

// A match has to lie wholly inside the range. Looking for the whole word "cat" in "cat concat"
// from 0 gives {0, 3}; from 1 the candidate at 7 is refused because an "n" stands before it, and
// nothing is found.
std::optional<CharRange> ScriptEditControl::FindText(CharRange range, std::string_view what,
                                                     int32_t flags) const {
    const std::string text = GetText();
    const auto size = static_cast<int32_t>(text.size());
    const int32_t end = range.max < 0 ? size : std::min(range.max, size);
    const int32_t begin = std::clamp(range.min, 0, size);
    const auto length = static_cast<int32_t>(what.size());
    // Without this an empty search text would match at the first position tried.
    if (length == 0) return std::nullopt;
    const bool matchCase = (flags & kFindMatchCase) != 0;
    const bool wholeWord = (flags & kFindWholeWord) != 0;
    for (int32_t at = begin; at + length <= end; ++at) {
        bool same = true;
        for (int32_t i = 0; i < length && same; ++i) {
            same = SameChar(text[static_cast<size_t>(at + i)], what[static_cast<size_t>(i)],
                            matchCase);
        }
        if (!same) continue;
        if (wholeWord) {
            // The neighbours are looked up in the whole text, not just the range, so a range that
            // begins or ends inside a word does not turn part of it into a whole word.
            if (at > 0 && IsWordChar(text[static_cast<size_t>(at - 1)])) continue;
            if (at + length < size && IsWordChar(text[static_cast<size_t>(at + length)])) continue;
        }
        return CharRange{at, at + length};
    }
    return std::nullopt;
}

int32_t ScriptEditControl::GetLineCount() const {
    const std::string text = GetText();
    // An empty text has one line, and a line feed at the end opens another, empty one.
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

int32_t ScriptEditControl::LineFromChar(int32_t position) const {
    const std::string text = GetText();
    // The negative case is removed before the cast to size_t; otherwise it would wrap to a huge
    // value and be clamped to the end of the text instead of the start.
    const auto end = static_cast<std::ptrdiff_t>(
        std::clamp<size_t>(static_cast<size_t>(std::max(position, 0)), 0, text.size()));
    return static_cast<int32_t>(std::count(text.begin(), text.begin() + end, '\n'));
}

int32_t ScriptEditControl::LineIndex(int32_t line) const {
    if (line < 0) return -1;
    const std::string text = GetText();
    size_t at = 0;
    for (int32_t i = 0; i < line; ++i) {
        at = text.find('\n', at);
        if (at == std::string::npos) return -1;
        ++at;
    }
    return static_cast<int32_t>(at);
}

int32_t ScriptEditControl::LineLength(int32_t line) const {
    const int32_t start = LineIndex(line);
    if (start < 0) return 0;
    const std::string text = GetText();
    const size_t end = text.find('\n', static_cast<size_t>(start));
    return static_cast<int32_t>((end == std::string::npos ? text.size() : end) -
                                static_cast<size_t>(start));
}

void ScriptEditControl::SelectErrorLine(int32_t line) {
    const int32_t start = LineIndex(line);
    if (start < 0) return;
    // A line of 5 characters starting at 10 gives {10, 14}. The max keeps an empty line at a bare
    // caret, since a negative length would put the end before the start.
    SetSel({start, start + std::max(LineLength(line) - 1, 0)});
}

void ScriptEditControl::ToggleBreakpointAtCaret() {
    const int32_t line = LineFromChar(GetSel().min);
    SetMark(line, EditMark::kBreakpoint, !HasMark(line, EditMark::kBreakpoint));
}

void ScriptEditControl::ClearMarks(EditMark mark) {
    // The loop walks a copy of the marks, so SetMark can erase them as it goes.
    for (const int32_t line : MarkedLines(mark)) SetMark(line, mark, false);
}

// With bookmarks on 2, 5 and 9 and the caret on 5, next goes to 9 and previous to 2. From 9 next
// wraps to 2, and from 1 previous wraps to 9.
void ScriptEditControl::Bookmark(uintptr_t action) {
    const int32_t caretLine = LineFromChar(GetSel().min);
    if (action == kBookmarkToggle) {
        SetMark(caretLine, EditMark::kBookmark, !HasMark(caretLine, EditMark::kBookmark));
        return;
    }
    const std::vector<int32_t> lines = MarkedLines(EditMark::kBookmark);
    // The wrap-around below reads the front or back of the list, so it must not be empty.
    if (lines.empty() || (action != kBookmarkNext && action != kBookmarkPrevious)) return;
    int32_t target = 0;
    if (action == kBookmarkNext) {
        // The upper bound skips a bookmark on the caret's own line; a lower bound would keep next
        // stuck there.
        const auto after = std::upper_bound(lines.begin(), lines.end(), caretLine);
        target = after != lines.end() ? *after : lines.front();
    } else {
        const auto before = std::lower_bound(lines.begin(), lines.end(), caretLine);
        target = before != lines.begin() ? *std::prev(before) : lines.back();
    }
    const int32_t start = LineIndex(target);
    SetSel({start, start});
}

bool ScriptEditControl::HandleKey(uint32_t virtualKey, bool shift, bool control) {
    // A letter's virtual key code is its capital, whatever the shift state, so Ctrl+Shift+F opens
    // the search as well.
    if (virtualKey == 'F' && control) {
        SendCommand(kEditKeyFind);
        return true;
    }
    switch (virtualKey) {
        case kVkF2:
            // Control outranks shift, so Ctrl+Shift+F2 toggles the bookmark.
            Bookmark(control ? kBookmarkToggle : shift ? kBookmarkPrevious : kBookmarkNext);
            return true;
        case kVkF3:
            SendCommand(kEditKeyFindNext);
            return true;
        case kVkF5:
            SendCommand(shift ? kEditKeyStop : kEditKeyRun);
            return true;
        case kVkF8:
            SendCommand(kEditKeyStep);
            return true;
        case kVkF9:
            SendCommand(kEditKeyStepInto);
            return true;
        default:
            return false;
    }
}

}  // namespace dialogs
