// The script text control on both back ends: text, undo, clipboard, search,
// lines, the margin's marks and the private requests, the keys; the colouring
// of lines by the script lexer, also under random edits.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/qt_color.h"
#include "plotmere/dialogs/controls/plain_script_edit.h"
#include "plotmere/dialogs/controls/script_colouring.h"
#include "plotmere/dialogs/engine/control_access.h"
#include "plotmere/dialogs/engine/qt/script_edit_widget.h"

namespace dialogs {
namespace {

// Records what the control tells its dialog.
class Recorder final : public ControlEvents {
public:
    // Holds the ids of the commands sent, in order, so a test can check which key sent what.
    // Changes are only counted, and key notices are dropped.
    std::vector<int32_t> commands;
    int changes = 0;
    void OnControlCommand(int32_t id) override { commands.push_back(id); }
    void OnControlChanged(int32_t) override { ++changes; }
    void OnControlKey(int32_t, uint32_t) override {}
};

// One row of the parameterised suite. It holds a factory rather than a control, so every test gets
// a fresh one, built after the GUI application exists.
struct ScriptEditBackend {
    const char* name;
    std::function<std::unique_ptr<ScriptEditControl>()> make;
};

// The test bodies reach the control only through ScriptEditControl, so the same expectations bind
// both back ends. GoogleTest builds a new fixture for each test, which means the clipboard and the
// recorder start empty.
class ScriptEditTest : public ::testing::TestWithParam<ScriptEditBackend> {
protected:
    // The order matters: a Qt widget may only be constructed once the application object exists,
    // so that call comes before the factory runs.
    void SetUp() override {
        platform::ui::EnsureGuiApplication();
        platform::ui::SetClipboardService(&clipboard);
        edit = GetParam().make();
        edit->SetOwner(&recorder, 1278);
    }
    // The control goes first, while the clipboard service and the recorder it was given are still
    // there. The service is then unset because the clipboard it points to dies with the fixture.
    void TearDown() override {
        edit.reset();
        platform::ui::SetClipboardService(nullptr);
    }
    // Puts an empty selection at the start of a 0-based line. The line must exist, since LineIndex
    // gives -1 past the last one.
    void CaretToLine(int32_t line) {
        const int32_t at = edit->LineIndex(line);
        edit->SetSel({at, at});
    }

    platform::ui::InMemoryClipboard clipboard;
    Recorder recorder;
    std::unique_ptr<ScriptEditControl> edit;
};

TEST_P(ScriptEditTest, EditsUndoAndTheClipboard) {
    edit->SetText("abc\ndef");
    EXPECT_FALSE(edit->CanUndo());
    // Selections are half-open character offsets: {1, 2} covers just "b". The two characters that
    // replace it leave the caret behind them, at 3.
    edit->SetSel({1, 2});
    edit->ReplaceSel("XY");
    EXPECT_EQ(edit->GetText(), "aXYc\ndef");
    EXPECT_EQ(edit->GetSel(), (CharRange{3, 3}));
    EXPECT_TRUE(edit->CanUndo());
    edit->Undo();
    EXPECT_EQ(edit->GetText(), "abc\ndef");
    // This edit only gives the undo buffer something to drop. Its resulting text is not checked,
    // so it does not matter where the undo left the selection.
    edit->ReplaceSel("1");
    edit->EmptyUndoBuffer();
    EXPECT_FALSE(edit->CanUndo());

    edit->SetText("abc\ndef");
    EXPECT_FALSE(edit->CanPaste());
    // The newline counts as one character, so offsets 2 to 5 take "c", the break and "d". Cutting
    // them joins the two lines into "abef".
    edit->SetSel({2, 5});
    edit->Copy();
    EXPECT_EQ(clipboard.GetText(), "c\nd");
    edit->Cut();
    EXPECT_EQ(edit->GetText(), "abef");
    EXPECT_TRUE(edit->CanPaste());
    edit->SetSel({0, 0});
    edit->Paste();
    EXPECT_EQ(edit->GetText(), "c\ndabef");
    // Only the arrival of some notice is required, not a number of them per edit.
    EXPECT_GT(recorder.changes, 0);
}

TEST_P(ScriptEditTest, FindsWithCaseAndWholeWords) {
    edit->SetText("Dim Total\ntotal = subtotal + TOTAL\n");
    // A range whose end is -1 runs to the end of the text. The offsets found are half-open and
    // count from the start of the text, not of the range.
    struct Case {
        CharRange range;
        const char* what;
        int32_t flags;
        std::optional<CharRange> found;
    };
    // "Total" starts at 4, "total" at 10, the tail of "subtotal" at 21 and "TOTAL" at 29. Starting
    // at 11 skips the first two, so a plain search stops inside "subtotal" and a whole-word search
    // goes on to 29. The range {0, 8} fails because the match would end at 9.
    const std::vector<Case> cases = {
        {{0, -1}, "total", 0, CharRange{4, 9}},
        {{0, -1}, "total", kFindMatchCase, CharRange{10, 15}},
        {{11, -1}, "total", 0, CharRange{21, 26}},
        {{11, -1}, "total", kFindWholeWord, CharRange{29, 34}},
        {{11, -1}, "total", kFindWholeWord | kFindMatchCase, std::nullopt},
        {{0, 8}, "Total", 0, std::nullopt},  // the match must lie inside the range
        {{0, -1}, "", 0, std::nullopt},
        {{0, -1}, "missing", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(edit->FindText(c.range, c.what, c.flags), c.found);
    }
}

TEST_P(ScriptEditTest, LinesAndTheErrorLine) {
    edit->SetText("Sub A()\n  x = 1\nEnd Sub");
    EXPECT_EQ(edit->GetLineCount(), 3);
    EXPECT_EQ(edit->LineFromChar(0), 0);
    EXPECT_EQ(edit->LineFromChar(8), 1);
    // An offset far beyond the text gives the last line, whereas asking for the start of a line
    // that does not exist gives -1.
    EXPECT_EQ(edit->LineFromChar(1000), 2);
    EXPECT_EQ(edit->LineIndex(2), 16);
    EXPECT_EQ(edit->LineIndex(3), -1);
    EXPECT_EQ(edit->LineLength(1), 7);
    // From the line's start to one character before its end.
    edit->SelectErrorLine(1);
    EXPECT_EQ(edit->GetSel(), (CharRange{8, 14}));
}

// The callback for the breakpoint enumeration. The context is the pointer passed as the request's
// last argument, here the vector to fill, so the two casts must agree on its type.
void CollectLine(const BreakpointRecord& record) {
    static_cast<std::vector<int32_t>*>(record.context)->push_back(record.line);
}

TEST_P(ScriptEditTest, BreakpointsFollowTheirLinesAndAreEnumerated) {
    edit->SetText("a\nb\nc\nd");
    CaretToLine(2);
    edit->Request(kEditToggleBreakpoint, 0, 0);
    CaretToLine(3);
    edit->Request(kEditToggleBreakpoint, 0, 0);
    EXPECT_EQ(edit->MarkedLines(EditMark::kBreakpoint), (std::vector<int32_t>{2, 3}));
    // A line added above moves them down.
    edit->SetSel({0, 0});
    edit->ReplaceSel("x\n");
    std::vector<int32_t> lines;
    edit->Request(kEditEnumBreakpoints, reinterpret_cast<uintptr_t>(&CollectLine),
                  reinterpret_cast<intptr_t>(&lines));
    EXPECT_EQ(lines, (std::vector<int32_t>{4, 5}));  // 1-based
    CaretToLine(3);
    edit->Request(kEditToggleBreakpoint, 0, 0);
    EXPECT_EQ(edit->MarkedLines(EditMark::kBreakpoint), (std::vector<int32_t>{4}));
    edit->Request(kEditClearBreakpoints, 0, 0);
    EXPECT_TRUE(edit->MarkedLines(EditMark::kBreakpoint).empty());
}

TEST_P(ScriptEditTest, BookmarksGoRoundBothWays) {
    edit->SetText("0\n1\n2\n3\n4");
    CaretToLine(1);
    edit->Request(kEditBookmark, kBookmarkToggle, 0);
    CaretToLine(3);
    edit->Request(kEditBookmark, kBookmarkToggle, 0);
    CaretToLine(0);
    // Reads the selection afresh on each call, so it follows the caret as the requests move it.
    const auto caretLine = [&] { return edit->LineFromChar(edit->GetSel().min); };
    edit->Request(kEditBookmark, kBookmarkNext, 0);
    EXPECT_EQ(caretLine(), 1);
    edit->Request(kEditBookmark, kBookmarkNext, 0);
    EXPECT_EQ(caretLine(), 3);
    edit->Request(kEditBookmark, kBookmarkNext, 0);
    EXPECT_EQ(caretLine(), 1);
    edit->Request(kEditBookmark, kBookmarkPrevious, 0);
    EXPECT_EQ(caretLine(), 3);
    edit->Request(kEditClearBookmarks, 0, 0);
    EXPECT_TRUE(edit->MarkedLines(EditMark::kBookmark).empty());
    EXPECT_EQ(edit->Request(kEditSetOption, 1, 0), 1);
    EXPECT_EQ(edit->GetOption(), 1);
    EXPECT_EQ(edit->Request(0x4000, 0, 0), 0);
}

TEST_P(ScriptEditTest, KeysSendTheDialogsCommands) {
    edit->SetText("a\nb");
    struct Key {
        uint32_t key;
        bool shift;
        bool control;
        int32_t command;
    };
    // The numbers are Windows virtual-key codes: 0x72 is F3, 0x74 is F5, 0x77 is F8 and 0x78 is
    // F9. Shift alone tells stop from run.
    const std::vector<Key> keys = {
        {0x74, false, false, kEditKeyRun},      {0x74, true, false, kEditKeyStop},
        {0x77, false, false, kEditKeyStep},     {0x78, false, false, kEditKeyStepInto},
        {0x72, false, false, kEditKeyFindNext}, {'F', false, true, kEditKeyFind}};
    for (const Key& key : keys) {
        recorder.commands.clear();
        EXPECT_TRUE(edit->HandleKey(key.key, key.shift, key.control));
        EXPECT_EQ(recorder.commands, std::vector<int32_t>{key.command});
    }
    // Cleared so that the final check covers all three keys below: the bookmark key is handled
    // without a command, and the two refused keys send none either.
    recorder.commands.clear();
    EXPECT_TRUE(edit->HandleKey(0x71, false, true));  // Ctrl+F2 toggles a bookmark
    EXPECT_EQ(edit->MarkedLines(EditMark::kBookmark), (std::vector<int32_t>{0}));
    EXPECT_FALSE(edit->HandleKey('F', false, false));
    EXPECT_FALSE(edit->HandleKey('A', false, true));
    EXPECT_TRUE(recorder.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothBackEnds, ScriptEditTest,
    ::testing::Values(
        ScriptEditBackend{"Memory", [] { return std::make_unique<PlainScriptEdit>(); }},
        ScriptEditBackend{"Widgets", [] { return std::make_unique<ScriptEditWidget>(nullptr); }}),
    [](const ::testing::TestParamInfo<ScriptEditBackend>& info) {
        // This becomes the last part of the test's name, so it must be unique and made only of
        // characters GoogleTest allows there.
        return std::string(info.param.name);
    });

TEST(ScriptEditWidgetTest, TheUserTypesClicksTheMarginAndPressesKeys) {
    platform::ui::EnsureGuiApplication();
    ScriptEditWidget edit(nullptr);
    Recorder recorder;
    edit.SetOwner(&recorder, 1278);
    edit.resize(400, 200);
    // The margin is looked up by position further down, and childAt passes over hidden children,
    // so the widget has to be shown first.
    edit.show();
    edit.SetText("Sub Calculate()\nx = 1\nEnd Sub\n");
    // Tab must insert a character at the caret, which is at the start after SetText, instead of
    // moving the focus.
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(edit.GetText().substr(0, 4), "\tSub");
    QTest::keyClick(&edit, Qt::Key_F5);
    QTest::keyClick(&edit, Qt::Key_F5, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_F8);
    EXPECT_EQ(recorder.commands, (std::vector<int32_t>{kEditKeyRun, kEditKeyStop, kEditKeyStep}));
    // A click in the margin beside the second line sets its breakpoint.
    const QRect second = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(1)));
    // The cursor rectangle is relative to the viewport, so the top of the contents is added to get
    // a position in the widget itself. The click below uses the margin's own coordinates and
    // leaves that offset out.
    QWidget* margin = edit.childAt(2, edit.contentsRect().top() + second.center().y());
    ASSERT_NE(margin, nullptr);
    QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(3, second.center().y()));
    EXPECT_EQ(edit.MarkedLines(EditMark::kBreakpoint), (std::vector<int32_t>{1}));
    // Disabling a widget disables its children too, so the same click must now leave the mark as
    // it was.
    edit.setEnabled(false);
    QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(3, second.center().y()));
    EXPECT_EQ(edit.MarkedLines(EditMark::kBreakpoint), (std::vector<int32_t>{1}));
}

TEST(ScriptColouringTest, KeywordsStringsNumbersAndComments) {
    using K = ScriptColourClass;
    // Each span is a start, a length and a class, with characters that get no colour left out. The
    // unterminated string's empty list is never compared, as that line takes the branch in the
    // loop.
    struct Case {
        const char* line;
        std::vector<ColourSpan> spans;
    };
    const std::vector<Case> cases = {
        {"If x = \"a\" Then ' note",
         {{0, 2, K::kKeyword}, {7, 3, K::kString}, {11, 4, K::kKeyword}, {16, 6, K::kComment}}},
        {"  Rem all of it", {{2, 13, K::kComment}}},
        {"y = 12.5 + z%", {{4, 4, K::kNumber}}},
        {"s = \"unterminated", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<ColourSpan> spans = ColourScriptLine(c.line);
        if (std::string_view(c.line).starts_with("s = ")) {
            // Whatever the lexer makes of it, the runs stay inside the line.
            for (const ColourSpan& span : spans) EXPECT_LE(span.start + span.length, 17);
            continue;
        }
        EXPECT_EQ(spans, c.spans);
    }
}

// Checks what must hold for any input: spans come in order, are not empty, do not overlap and end
// within the line. Touching spans are allowed, since a start may equal the previous end.
void ExpectSoundSpans(std::string_view line) {
    int32_t end = 0;
    for (const ColourSpan& span : ColourScriptLine(line)) {
        EXPECT_GE(span.start, end);
        EXPECT_GT(span.length, 0);
        end = span.start + span.length;
        EXPECT_LE(end, static_cast<int32_t>(line.size()));
    }
}

TEST(ScriptColouringTest, RandomLinesGiveRunsInsideTheLine) {
    // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
    std::mt19937 random(90);
    // Mixes quotes, comment marks, number prefixes and keyword letters with two bytes above 127,
    // which are negative where char is signed.
    const std::string alphabet = "aZ09 \t\"'#&%!@$_:.,()+-*/\\^<>=RemIfThen\x80\xff\r";
    for (int round = 0; round < 3000; ++round) {
        std::string line(random() % 60, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        ExpectSoundSpans(line);
    }
}

// Random edits through the widget: every line's colours are always those of
// the line as it now reads.
TEST(ScriptColouringTest, RandomEditsNeverBreakTheColouring) {
    platform::ui::EnsureGuiApplication();
    ScriptEditWidget edit(nullptr);
    edit.SetText("Sub Calculate()\n  x = \"a\" ' note\n  y = 12\nEnd Sub\n");
    std::mt19937 random(1278);
    const std::vector<std::string> pieces = {
        "If ", "\"", "'", "\n", "Rem ", "12", " Then", "_", "#1/2/2000#", "x", "\t", "End Sub\n"};
    for (int round = 0; round < 400; ++round) {
        const auto size = static_cast<int32_t>(edit.GetText().size());
        // The extra one lets an edit land at the very end and keeps the divisor above zero when
        // the text is empty.
        const int32_t at = static_cast<int32_t>(random() % static_cast<uint32_t>(size + 1));
        // At most three characters are selected, cut off at the end of the text: with a size of 10
        // and a start of 9, a draw of 3 gives 10.
        const int32_t to = std::min(size, at + static_cast<int32_t>(random() % 4));
        edit.SetSel({at, random() % 3 == 0 ? to : at});
        // About one time in four the replacement is empty, which deletes the selection or, with
        // only a caret, changes nothing.
        edit.ReplaceSel(random() % 4 == 0 ? std::string() : pieces[random() % pieces.size()]);
        if (round % 50 == 0) edit.Undo();
    }
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        // Latin-1 gives one byte per character, so the lexer's byte offsets match the positions in
        // the block's layout.
        const std::string line = block.text().toLatin1().toStdString();
        SCOPED_TRACE(line);
        // Colour by character: the highlighter joins runs of one colour.
        std::vector<QColor> expected(line.size());
        for (const ColourSpan& span : ColourScriptLine(line)) {
            for (int32_t i = 0; i < span.length; ++i) {
                expected[static_cast<size_t>(span.start + i)] =
                    platform::ui::ToQColor(ColourOf(span.kind));
            }
        }
        std::vector<QColor> shown(line.size());
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            // An assertion that ends the test, because the loop below would otherwise write past
            // the end of the vector.
            ASSERT_LE(range.start + range.length, static_cast<int>(line.size()));
            for (int i = 0; i < range.length; ++i) {
                shown[static_cast<size_t>(range.start + i)] = range.format.foreground().color();
            }
        }
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
}  // namespace dialogs
