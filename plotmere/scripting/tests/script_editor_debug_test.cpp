// The chart-script editor's debugger end to end on real widgets: a script
// study's Properties opens the editor, F5 runs to a breakpoint set in the
// margin, the watch shows CURRENTBAR, F8 steps, F5 goes on to the next bar,
// Shift+F5 ends with "Program Ended"; a runtime error selects its line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <string>

#include "platform/ui/message_queue.h"
#include "platform/ui/timers.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/script_edit_widget.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/scripting/tests/script_study_support.h"
#include "plotmere/studies/base/study_input_list.h"

using namespace script_kit;
using E = CDlgScriptEditor;

namespace {

constexpr const char* kBarScript =
    "Sub Initialize()\n"
    "End Sub\n"
    "Sub Calculate()\n"
    "    x = CURRENTBAR\n"
    "    GetField(\"Script\").SetValue 0, x\n"
    "End Sub\n";

class ScriptEditorDebugging : public ScriptStudyTest {
protected:
    // The editor's parts as the user sees them.
    struct Editor {
        ::dialogs::ScriptEditWidget* text = nullptr;
        QTreeWidget* watch = nullptr;
        QListWidget* output = nullptr;
    };
    static Editor Parts(QDialog& window) {
        Editor parts;
        parts.text = window.findChild<::dialogs::ScriptEditWidget*>(QString::number(E::kIdText));
        parts.watch = window.findChild<QTreeWidget*>(QString::number(E::kIdWatch));
        parts.output = window.findChild<QListWidget*>(QString::number(E::kIdOutput));
        return parts;
    }
    // A click in the text's margin beside the 0-based line.
    static void ClickMargin(::dialogs::ScriptEditWidget& text, int line) {
        const QRect box = text.cursorRect(QTextCursor(text.document()->findBlockByNumber(line)));
        const int y = text.contentsRect().top() + box.center().y();
        QWidget* margin = text.childAt(2, y);
        ASSERT_NE(margin, nullptr);
        QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(3, box.center().y()));
    }
    // Names the watch row by double-clicking it and typing.
    static void NameWatch(QTreeWidget& watch, int row, const QString& name) {
        const QRect box = watch.visualItemRect(watch.topLevelItem(row));
        QTest::mouseClick(watch.viewport(), Qt::LeftButton, {}, box.center());
        QTest::mouseDClick(watch.viewport(), Qt::LeftButton, {}, box.center());
        QLineEdit* line = nullptr;
        for (QLineEdit* open : watch.findChildren<QLineEdit*>()) {
            if (open->isVisible()) line = open;
        }
        ASSERT_NE(line, nullptr) << "no editor opened";
        line->selectAll();
        QTest::keyClicks(line, name);
        QTest::keyClick(line, Qt::Key_Return);
        // The view commits the edit by a queued call; then the closed editor
        // goes, so the next edit finds its own.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int32_t Properties(CScriptStudy& study) {
        CStudyInputList inputs;
        return study.EditProperties(inputs);
    }
    static std::string LastOutput(const QListWidget& output) {
        return output.count() == 0 ? std::string()
                                   : output.item(output.count() - 1)->text().toStdString();
    }
};

TEST_F(ScriptEditorDebugging, RunsToAMarginBreakpointWatchesStepsAndEnds) {
    CScriptStudy& study = AddScript(kBarScript);
    Load(3);
    bool played = false;
    dialogs.runModal = [&](QDialog& window) {
        window.show();
        const Editor e = Parts(window);
        if (e.text == nullptr || e.watch == nullptr || e.output == nullptr) {
            ADD_FAILURE() << "the editor's controls are missing";
            return ::dialogs::kIdCancel;
        }
        ClickMargin(*e.text, 3);
        EXPECT_EQ(e.text->MarkedLines(::dialogs::EditMark::kBreakpoint), std::vector<int32_t>{3});
        NameWatch(*e.watch, 0, "CURRENTBAR");
        NameWatch(*e.watch, 1, "nosuch(");
        EXPECT_EQ(e.watch->topLevelItem(0)->text(0), "CURRENTBAR");
        EXPECT_EQ(e.watch->topLevelItem(1)->text(0), "nosuch(");

        QTest::keyClick(e.text, Qt::Key_F5);
        EXPECT_EQ(e.text->GetBreakLine(), 3);
        EXPECT_EQ(e.watch->topLevelItem(0)->text(1), "0");
        EXPECT_EQ(e.watch->topLevelItem(1)->text(1), "<unknown>");
        ::dialogs::testing::SaveScreenshot(window, "script_editor_at_breakpoint.png");

        QTest::keyClick(e.text, Qt::Key_F8);  // one statement on
        EXPECT_EQ(e.text->GetBreakLine(), 4);

        QTest::keyClick(e.text, Qt::Key_F5);  // on to the next bar's breakpoint
        EXPECT_EQ(e.text->GetBreakLine(), 3);
        EXPECT_EQ(e.watch->topLevelItem(0)->text(1), "1");
        EXPECT_EQ(study.GetOutput(0)->GetCount(), 1);

        QTest::keyClick(e.text, Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(LastOutput(*e.output), "Program Ended");
        EXPECT_EQ(e.text->GetBreakLine(), -1);
        EXPECT_EQ(study.DebugSession(), enable::session::kNoSession);
        played = true;
        return ::dialogs::kIdCancel;
    };
    EXPECT_EQ(Properties(study), ::dialogs::kIdCancel);
    EXPECT_TRUE(played);
    EXPECT_TRUE(dialogs.messages.empty());
    // The study computes again as it did before the editor.
    EXPECT_FALSE(study.HasError());
}

TEST_F(ScriptEditorDebugging, ARunWithoutBreakpointsEndsAndAnErrorSelectsItsLine) {
    CScriptStudy& study = AddScript(
        "Sub Calculate()\n"
        "    x = 1\n"
        "    y = x / 0\n"
        "End Sub\n");
    Load(3);
    dialogs.messages.clear();  // the study's own run said it before the editor opened
    dialogs.runModal = [&](QDialog& window) {
        window.show();
        const Editor e = Parts(window);
        QTest::keyClick(e.text, Qt::Key_F5);
        // Line 3 from its start to one character before its end.
        const int32_t start = e.text->LineIndex(2);
        EXPECT_EQ(e.text->GetSel(),
                  (::dialogs::CharRange{start, start + e.text->LineLength(2) - 1}));
        EXPECT_EQ(e.output->count(), 2);
        EXPECT_EQ(LastOutput(*e.output), "Program Ended");

        // A clean script runs to its end.
        e.text->selectAll();
        e.text->insertPlainText(
            "Sub Calculate()\n    GetField(\"Script\").SetValue 0, 2\nEnd Sub\n");
        QTest::keyClick(e.text, Qt::Key_F5);
        EXPECT_EQ(e.output->count(), 1);
        EXPECT_EQ(LastOutput(*e.output), "Program Ended");
        QTest::mouseClick(window.findChild<QWidget*>(QString::number(::dialogs::kIdOk)),
                          Qt::LeftButton);
        return ::dialogs::kIdOk;
    };
    EXPECT_EQ(Properties(study), ::dialogs::kIdOk);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Error running script");
    EXPECT_EQ(study.GetText(),
              "Sub Calculate()\n    GetField(\"Script\").SetValue 0, 2\nEnd Sub\n");
}

// A stop that is not at a breakpoint (a Stop statement) goes on by itself;
// a run waiting for data tries again on the timer until Stop.
TEST_F(ScriptEditorDebugging, StopsElsewhereGoOnAndDataIsWaitedFor) {
    CScriptStudy& study = AddScript("Sub Calculate()\n    Stop\nEnd Sub\n");
    Load(3);
    dialogs.runModal = [&](QDialog& window) {
        window.show();
        const Editor e = Parts(window);
        QTest::keyClick(e.text, Qt::Key_F5);
        for (int turn = 0; turn < 10 && LastOutput(*e.output) != "Program Ended"; ++turn) {
            platform::ui::PumpPostedMessages();
        }
        EXPECT_EQ(LastOutput(*e.output), "Program Ended");
        EXPECT_EQ(study.DebugSession(), enable::session::kNoSession);

        e.text->selectAll();
        e.text->insertPlainText(
            "Sub Initialize()\n    Set d = Data(\"LATER\", \"D\")\nEnd Sub\n"
            "Sub Calculate()\nEnd Sub\n");
        const size_t timers = platform::ui::TimerCount();
        QTest::keyClick(e.text, Qt::Key_F5);
        EXPECT_NE(study.DebugSession(), enable::session::kNoSession);
        EXPECT_EQ(platform::ui::TimerCount(), timers + 1);
        QTest::keyClick(e.text, Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(platform::ui::TimerCount(), timers);
        EXPECT_EQ(LastOutput(*e.output), "Program Ended");
        return ::dialogs::kIdCancel;
    };
    EXPECT_EQ(Properties(study), ::dialogs::kIdCancel);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
