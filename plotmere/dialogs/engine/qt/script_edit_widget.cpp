/*
 * Runs the script text control on a Qt plain-text editor, with colouring, a margin of marks,
 * selection, undo and clipboard work, and the line where a debug run stopped. Lines are zero-based
 * block numbers, and text goes in and out as Latin-1 bytes. Breakpoints and bookmarks live on the
 * text blocks, while the break line is a bare number that a text change drops. The margin keeps no
 * marks itself: it asks the editor which line was clicked and lets the editor paint it, so a
 * change of marks has to update the margin too.
 */
#include "plotmere/dialogs/engine/qt/script_edit_widget.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include "platform/ui/clipboard.h"
#include "platform/ui/gdi/qt_color.h"
#include "plotmere/dialogs/controls/script_colouring.h"

namespace dialogs {
namespace {

constexpr int kMarginPadding = 4;

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A line's marks, kept with its block.
class LineMarks final : public QTextBlockUserData {
public:
    bool breakpoint = false;
    bool bookmark = false;
};

// Null for a block without marks, and for the invalid block that a line number past the end
// yields. The cast holds because SetMark puts only LineMarks on the blocks.
LineMarks* MarksOf(const QTextBlock& block) {
    return static_cast<LineMarks*>(block.userData());
}

// F5 gives 0x70 + 4 = 0x74. Letters have the same code in Qt as among virtual keys, so Qt::Key_A
// passes through as 0x41. Other keys give 0, for which keyPressEvent does not ask HandleKey.
uint32_t VirtualKeyOf(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<uint32_t>(0x70 + (key - Qt::Key_F1));
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint32_t>(key);
    return 0;
}

}  // namespace

class ScriptEditWidget::Margin final : public QWidget {
public:
    explicit Margin(ScriptEditWidget& editor) : QWidget(&editor), m_editor(editor) {}

protected:
    void paintEvent(QPaintEvent* event) override { m_editor.PaintMargin(event); }
    void mousePressEvent(QMouseEvent* event) override {
        if (!m_editor.isEnabled()) return;
        // The margin starts at the same height as the viewport, so the click's y can go to LineAt
        // unchanged.
        const int32_t line = m_editor.LineAt(static_cast<int>(event->position().y()));
        if (line < 0) return;
        m_editor.SetMark(line, EditMark::kBreakpoint,
                         !m_editor.HasMark(line, EditMark::kBreakpoint));
    }

private:
    ScriptEditWidget& m_editor;
};

class ScriptEditWidget::Highlighter final : public QSyntaxHighlighter {
public:
    explicit Highlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

protected:
    void highlightBlock(const QString& text) override {
        // Latin-1 makes one byte of each character, so the spans' byte offsets serve setFormat as
        // character positions.
        const QByteArray bytes = text.toLatin1();
        for (const ColourSpan& span : ColourScriptLine(
                 std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
            QTextCharFormat format;
            format.setForeground(platform::ui::ToQColor(ColourOf(span.kind)));
            setFormat(span.start, span.length, format);
        }
    }
};

ScriptEditWidget::ScriptEditWidget(QWidget* parent) : QPlainTextEdit(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    // Measured in the editor's font, so the font has to be set before this.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    m_margin = new Margin(*this);
    m_highlighter = new Highlighter(document());
    setViewportMargins(MarginWidth(), 0, 0, 0);
    // Keeps the margin level with the text: a scroll shifts its pixels by the same dy, and any
    // other update repaints only the strip beside the changed rectangle.
    connect(this, &QPlainTextEdit::updateRequest, m_margin, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            m_margin->scroll(0, dy);
        } else {
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
        }
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The break line does not move with edits as the marks do, so after a change its number
        // could point at another line.
        if (m_breakLine >= 0) SetBreakLine(-1);
        NotifyChanged();
    });
    // Extending a selection moves the caret too, so one key press can raise both signals and
    // notify twice.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { NotifySelChanged(); });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { NotifySelChanged(); });
}

ScriptEditWidget::~ScriptEditWidget() = default;

// Room for one mark with padding on both sides: a font 16 pixels high gives 16 + 2 * 4 = 24.
int ScriptEditWidget::MarginWidth() const {
    return fontMetrics().height() + 2 * kMarginPadding;
}

std::string ScriptEditWidget::GetText() const {
    return toPlainText().toLatin1().toStdString();
}

void ScriptEditWidget::SetText(const std::string& text) {
    // Cleared first, so the textChanged handler finds no break line left to drop.
    m_breakLine = -1;
    setPlainText(Latin1(text));
}

CharRange ScriptEditWidget::GetSel() const {
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void ScriptEditWidget::SetSel(CharRange range) {
    // The document counts a closing paragraph separator that is not part of the text. For ten
    // characters the count is 11 and size is 10, so {3, 50} selects 3 to 10 and {0, -1} selects
    // everything.
    const int size = document()->characterCount() - 1;
    const int first = std::clamp(range.min, 0, size);
    const int last = range.max < 0 ? size : std::clamp(range.max, 0, size);
    QTextCursor cursor(document());
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ScriptEditWidget::ReplaceSel(const std::string& text) {
    // textCursor() returns a copy, but its edits reach the document. With nothing selected the
    // text goes in at the caret.
    textCursor().insertText(Latin1(text));
}

bool ScriptEditWidget::CanUndo() const {
    return document()->isUndoAvailable();
}

void ScriptEditWidget::EmptyUndoBuffer() {
    document()->clearUndoRedoStacks();
}

// The clipboard is the program's (platform/ui), so tests can hold it.
void ScriptEditWidget::Copy() {
    const QTextCursor cursor = textCursor();
    // With nothing selected the clipboard keeps what it held.
    if (!cursor.hasSelection()) return;
    // A selection across lines holds paragraph separators, not line feeds.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    platform::ui::GetClipboardService().SetText(text.toLatin1().toStdString());
}

void ScriptEditWidget::Cut() {
    if (!isEnabled() || !textCursor().hasSelection()) return;
    // Copy reads the selection, so it has to run before the text is removed.
    Copy();
    textCursor().removeSelectedText();
}

void ScriptEditWidget::Paste() {
    if (!isEnabled()) return;
    if (const auto text = platform::ui::GetClipboardService().GetText()) ReplaceSel(*text);
}

bool ScriptEditWidget::CanPaste() const {
    return isEnabled() && platform::ui::GetClipboardService().GetText().has_value();
}

bool ScriptEditWidget::HasMark(int32_t line, EditMark mark) const {
    const LineMarks* marks = MarksOf(document()->findBlockByNumber(line));
    if (marks == nullptr) return false;
    return mark == EditMark::kBreakpoint ? marks->breakpoint : marks->bookmark;
}

void ScriptEditWidget::SetMark(int32_t line, EditMark mark, bool on) {
    QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    LineMarks* marks = MarksOf(block);
    if (marks == nullptr) {
        // Clearing a mark on a line that has none needs no data object.
        if (!on) return;
        marks = new LineMarks;
        // The block takes ownership of the marks, so they are not deleted here.
        block.setUserData(marks);
    }
    (mark == EditMark::kBreakpoint ? marks->breakpoint : marks->bookmark) = on;
    m_margin->update();
}

std::vector<int32_t> ScriptEditWidget::MarkedLines(EditMark mark) const {
    std::vector<int32_t> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (HasMark(block.blockNumber(), mark)) lines.push_back(block.blockNumber());
    }
    return lines;
}

// A negative line clears the break line. The yellow underlay belongs to the text and the arrow to
// the margin, so both are refreshed.
void ScriptEditWidget::SetBreakLine(int32_t line) {
    m_breakLine = line;
    ShowBreakLine();
    m_margin->update();
}

void ScriptEditWidget::ShowBreakLine() {
    QList<QTextEdit::ExtraSelection> selections;
    const QTextBlock block = document()->findBlockByNumber(m_breakLine);
    if (m_breakLine >= 0 && block.isValid()) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(QColor(255, 255, 160));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = QTextCursor(block);
        selections.append(line);
    }
    // This replaces the whole former list, so an empty one takes the old underlay away.
    setExtraSelections(selections);
}

int32_t ScriptEditWidget::LineAt(int y) const {
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > y) break;
        if (y < box.bottom()) return block.blockNumber();
    }
    return -1;
}

void ScriptEditWidget::PaintMargin(QPaintEvent* event) {
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    // With a font height of 16 the marks are 14 pixels square. They are drawn in the order
    // bookmark, breakpoint, arrow, so a later one lies over an earlier one on the same line.
    const int size = fontMetrics().height() - 2;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > event->rect().bottom()) break;
        const QRect mark(kMarginPadding, static_cast<int>(box.top()) + 1, size, size);
        const LineMarks* marks = MarksOf(block);
        if (marks != nullptr && marks->bookmark) {
            painter.setPen(QColor(0, 0, 160));
            painter.setBrush(QColor(96, 160, 255));
            painter.drawRoundedRect(mark, 3, 3);
        }
        if (marks != nullptr && marks->breakpoint) {
            painter.setPen(QColor(128, 0, 0));
            painter.setBrush(QColor(220, 0, 0));
            painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
        }
        if (block.blockNumber() == m_breakLine) {
            // The shaft takes the middle half of the height and the head starts at half the width:
            // for size 14 the shaft runs from 3.5 to 10.5 below the top.
            const QPointF arrow[] = {{double(mark.left()), mark.top() + size * 0.25},
                                     {mark.left() + size * 0.5, mark.top() + size * 0.25},
                                     {mark.left() + size * 0.5, double(mark.top())},
                                     {double(mark.right()), mark.top() + size * 0.5},
                                     {mark.left() + size * 0.5, double(mark.bottom())},
                                     {mark.left() + size * 0.5, mark.top() + size * 0.75},
                                     {double(mark.left()), mark.top() + size * 0.75}};
            painter.setPen(QColor(96, 96, 0));
            painter.setBrush(QColor(255, 230, 0));
            painter.drawPolygon(arrow, 7);
        }
    }
}

void ScriptEditWidget::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const uint32_t key = VirtualKeyOf(event->key());
    // HandleKey comes first, so a key it takes, Ctrl+C included, never reaches the editing below.
    if (key != 0 && HandleKey(key, (modifiers & Qt::ShiftModifier) != 0,
                              (modifiers & Qt::ControlModifier) != 0)) {
        event->accept();
        return;
    }
    // Caught here so that these keys use the program's clipboard instead of the one the base class
    // would use.
    if (event->matches(QKeySequence::Copy)) return Copy();
    if (event->matches(QKeySequence::Cut)) return Cut();
    if (event->matches(QKeySequence::Paste)) return Paste();
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier &&
        !textCursor().hasSelection()) {
        textCursor().insertText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ScriptEditWidget::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // Lays the margin over the strip that setViewportMargins keeps free of text.
    m_margin->setGeometry(area.left(), area.top(), MarginWidth(), area.height());
}

}  // namespace dialogs
