#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "platform/ui/message_queue.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/dialogs/controls/cell_edit.h"

using namespace platform::ui;

namespace {

struct Notice {
    uint32_t id;
    CCellEditDone done;
    bool operator==(const Notice& o) const {
        return id == o.id && done.first == o.done.first && done.second == o.done.second &&
               done.text == o.done.text && done.endKey == o.done.endKey;
    }
};

std::ostream& operator<<(std::ostream& out, const Notice& n) {
    return out << "{" << n.id << ", " << n.done.first << ", " << n.done.second << ", \""
               << n.done.text << "\", " << n.done.endKey << "}";
}

// A grid that lends its font and keeps the editor's notices; what it does
// with a notice is up to the test.
class Grid final : public Window {
public:
    ~Grid() override { DestroyWindow(); }
    LogFont font;
    std::vector<Notice> notices;
    std::vector<uint32_t> sysCharsSeen;
    std::vector<uint32_t> events;  // notices and the grid's own destruction
    std::function<void(const CCellEditDone&)> onDone;

    bool PreTranslateMessage(uint32_t message, WPARAM, LPARAM) override {
        if (message == kWmSysChar) sysCharsSeen.push_back(message);
        return false;
    }

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmGetFont) return reinterpret_cast<LRESULT>(&font);
        if (message == kWmDestroy) events.push_back(message);
        if (message == kWmCellEditDone) {
            const auto& done = *reinterpret_cast<const CCellEditDone*>(lParam);
            notices.push_back({static_cast<uint32_t>(wParam), done});
            events.push_back(message);
            if (onDone) onDone(done);
            return 0;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

class CellEditor : public ::testing::Test {
protected:
    void SetUp() override {
        grid.font.height = -13;
        grid.font.SetFaceName("Liberation Sans");
        ASSERT_TRUE(grid.Create(nullptr, {0, 0, 400, 200}, kWsVisible));
        ASSERT_TRUE(other.Create(nullptr, {0, 0, 100, 100}, kWsVisible));
    }
    void TearDown() override { PumpPostedMessages(); }

    EditWindow* Open(const std::string& text, uint32_t key, bool upperCase = true) {
        handle = CCellEdit::Create(grid, {75, 20, 150, 36}, 100, -1, 3, text, key, upperCase);
        return static_cast<EditWindow*>(Window::FromHandle(handle));
    }
    void Type(const std::string& text) {
        Window& editor = *Window::FromHandle(handle);
        for (const char c : text) DispatchChar(editor, static_cast<uint8_t>(c));
    }
    std::pair<int32_t, int32_t> Selection(EditWindow& editor) {
        return {editor.GetSelStart(), editor.GetSelEnd()};
    }

    Grid grid;
    Window other;
    WindowHandle handle = kNoWindow;
};

// The opening key's rules on the text "XYZ"; none of them ends the edit.
TEST_F(CellEditor, TheOpeningKeyDecidesTheStart) {
    const struct {
        uint32_t key;
        bool upperCase;
        std::string text;
        std::pair<int32_t, int32_t> selection;
    } table[] = {
        {'A', true, "A", {1, 1}},  // a typed key replaces the text
        {'a', true, "A", {1, 1}},  // upper-cased also when typed in lower case
        {'a', false, "a", {1, 1}},
        {'7', true, "7", {1, 1}},
        {kVkBack, true, "XY", {2, 2}},  // Backspace erases the last character
        {1, true, "XYZ", {3, 3}},       // the caret at the end
        {13, true, "XYZ", {3, 3}},
        {0, true, "XYZ", {0, 3}},  // no key: all selected, nothing typed
        {9, true, "XYZ", {0, 3}},  // Tab and space select all
        {32, true, "XYZ", {0, 3}},
        // The characters that share their codes with the navigation keys
        // are typed: '$' starts an index symbol.
        {'!', true, "!", {1, 1}},
        {'$', true, "$", {1, 1}},
        {'(', true, "(", {1, 1}},
    };
    for (const auto& row : table) {
        EditWindow* editor = Open("XYZ", row.key, row.upperCase);
        ASSERT_NE(editor, nullptr) << row.key;
        EXPECT_EQ(editor->GetWindowText(), row.text) << row.key;
        EXPECT_EQ(Selection(*editor), row.selection) << row.key;
        EXPECT_EQ(GetFocus(), handle) << row.key;
        EXPECT_EQ(*editor->GetFont(), grid.font);
        EXPECT_TRUE(grid.notices.empty()) << row.key;
        editor->DestroyWindow();  // ends with key 0, and frees the editor
        EXPECT_FALSE(IsWindow(handle));
        grid.notices.clear();
    }
}

// Esc puts the starting text back; a click elsewhere ends with what was
// typed; either way exactly one notice, and the editor closes itself.
TEST_F(CellEditor, EscRestoresAndAClickElsewhereKeepsTheTypedText) {
    Open("IBM", 0);
    QWidget* typed = WidgetOf(*Window::FromHandle(handle));
    QTest::keyClicks(typed, "msft");
    EXPECT_EQ(Window::FromHandle(handle)->GetWindowText(), "MSFT");
    QTest::keyClick(typed, Qt::Key_Escape);
    EXPECT_EQ(grid.notices, (std::vector<Notice>{{100, {-1, 3, "IBM", 27}}}));
    EXPECT_EQ(GetFocus(), grid.GetHandle());
    PumpPostedMessages();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(grid.GetChildren().empty());

    grid.notices.clear();
    Open("IBM", 'm');
    Type("sft");
    QTest::mouseClick(WidgetOf(other), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(grid.notices, (std::vector<Notice>{{100, {-1, 3, "MSFT", 0}}}));
    EXPECT_EQ(GetFocus(), other.GetHandle());
    SetFocus(*Window::FromHandle(handle));  // back and away again: nothing more
    SetFocus(other);
    EXPECT_EQ(grid.notices.size(), 1u);
    PumpPostedMessages();
    EXPECT_FALSE(IsWindow(handle));
}

// Tab, Enter and the navigation keys end the edit with their key; the
// arrows never move the caret first.
TEST_F(CellEditor, EndKeysEndTheEdit) {
    const struct {
        bool asCharacter;
        uint32_t key;
    } table[] = {{true, 9},         {true, 13},       {false, kVkPrior}, {false, kVkNext},
                 {false, kVkEnd},   {false, kVkHome}, {false, kVkLeft},  {false, kVkUp},
                 {false, kVkRight}, {false, kVkDown}};
    for (const auto& row : table) {
        grid.notices.clear();
        Open("AB", 1);
        Window& editor = *Window::FromHandle(handle);
        if (row.asCharacter) {
            DispatchChar(editor, static_cast<uint8_t>(row.key));
        } else {
            DispatchKeyDown(editor, row.key, false, false);
        }
        EXPECT_EQ(grid.notices,
                  (std::vector<Notice>{{100, {-1, 3, "AB", static_cast<int32_t>(row.key)}}}))
            << row.key;
        PumpPostedMessages();
        EXPECT_FALSE(IsWindow(handle));
    }
}

// The owner may destroy the editor while it tells it: the notice stays
// whole, the editor goes once its handlers are done.
TEST_F(CellEditor, AnOwnerDestroyingTheEditorInItsNoticeIsSafe) {
    grid.onDone = [&](const CCellEditDone& done) {
        Window::FromHandle(handle)->DestroyWindow();
        EXPECT_EQ(done.text, "Q");
    };
    Open("", 'q');
    DispatchChar(*Window::FromHandle(handle), 13);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(grid.notices.size(), 1u);
    PumpPostedMessages();  // the close it posted finds nothing
}

TEST_F(CellEditor, AltKeysAreSwallowedAndDestroyingTheGridEndsTheEdit) {
    Open("IBM", 1);
    DispatchChar(*Window::FromHandle(handle), 'x', true);
    EXPECT_TRUE(grid.sysCharsSeen.empty());  // the editor's filter took it
    EXPECT_EQ(Window::FromHandle(handle)->GetWindowText(), "IBM");

    grid.events.clear();
    grid.DestroyWindow();
    EXPECT_EQ(grid.notices, (std::vector<Notice>{{100, {-1, 3, "IBM", 0}}}));
    EXPECT_EQ(grid.events, (std::vector<uint32_t>{kWmCellEditDone, kWmDestroy}));
    EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
