#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/controls/script_edit.h"

namespace dialogs {

// The script text control on real widgets: a plain-text editor in the fixed
// font, coloured line by line by the script lexer, with a margin at its left
// that shows breakpoints (red), bookmarks (blue) and the line a debug run
// stopped on (a yellow arrow, the line underlaid in yellow). A click in the
// margin toggles the line's breakpoint. Marks belong to their lines' blocks,
// so they move with the lines as the text is edited.
class ScriptEditWidget final : public QPlainTextEdit, public ScriptEditControl {
public:
    explicit ScriptEditWidget(QWidget* parent);
    ~ScriptEditWidget() override;

    std::string GetText() const override;
    void SetText(const std::string& text) override;
    CharRange GetSel() const override;
    void SetSel(CharRange range) override;
    void ReplaceSel(const std::string& text) override;
    bool CanUndo() const override;
    void Undo() override { undo(); }
    void EmptyUndoBuffer() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    bool CanPaste() const override;
    bool IsEnabled() const override { return isEnabled(); }

    bool HasMark(int32_t line, EditMark mark) const override;
    void SetMark(int32_t line, EditMark mark, bool on) override;
    std::vector<int32_t> MarkedLines(EditMark mark) const override;
    void SetBreakLine(int32_t line) override;
    int32_t GetBreakLine() const override { return m_breakLine; }

    // The margin's width in pixels.
    int MarginWidth() const;
    // The line whose block shows at the height y of the viewport; -1 below
    // the last.
    int32_t LineAt(int y) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Margin;
    class Highlighter;
    friend class Margin;
    void PaintMargin(QPaintEvent* event);
    void ShowBreakLine();

    Margin* m_margin = nullptr;
    Highlighter* m_highlighter = nullptr;
    int32_t m_breakLine = -1;
};

}  // namespace dialogs
