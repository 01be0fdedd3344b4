/*
 * Drives the line, slope line and box style dialogs, and one small declared dialog, through real
 * Qt widgets with simulated keys and clicks. Each test stores a lambda in service.runModal; the
 * edit call or DoModal then runs it with the built QDialog, and the lambda shows the dialog, works
 * its controls and returns d.result(). After that the test checks which values reached the style
 * or the bound struct. The fixture installs the services before a test and removes them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <set>
#include <string>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/qt_color.h"
#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/core_ui/styles/style_dialog_service.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/owner_drawn_widgets.h"
#include "plotmere/dialogs/style/style_dialog_service_impl.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/dialogs/tests/test_colors.h"

namespace dialogs {
namespace {

using platform::ui::COLORREF;
using testing::DialogServiceScope;
using testing::ScriptedDialogService;

using testing::kMagenta;
using testing::kRed;

// A control's object name is its id in decimal, so id 1047 is found as "1047". A miss, or a
// control of another class than W, records a failure and returns null.
template <class W>
W* Child(QDialog& dialog, int id) {
    W* widget = dialog.findChild<W*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << "no control " << id;
    return widget;
}

void TypeInto(QDialog& dialog, int id, const char* text) {
    auto* edit = Child<QLineEdit>(dialog, id);
    // Selecting the old text first makes the keys replace it: typing 3 over 0 gives 3, not 03.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// One Down key moves the combo one item on, so the tests rely on the order of the items in each
// list.
void NextItem(QDialog& dialog, int id) {
    QTest::keyClick(Child<QComboBox>(dialog, id), Qt::Key_Down);
}

// Clicks a check box or radio button on its indicator, as a user would.
void Tick(QDialog& dialog, int id) {
    auto* button = Child<QAbstractButton>(dialog, id);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void Press(QDialog& dialog, int id) {
    QTest::mouseClick(Child<QPushButton>(dialog, id), Qt::LeftButton);
}

// Screenshots go beside the test program in the build tree.
void SaveScreenshot(QDialog& dialog, const char* name) {
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + "/" + name));
}

COLORREF PixelOf(QWidget* widget, int x, int y) {
    return platform::ui::FromQRgb(widget->grab().toImage().pixel(x, y));
}

int CountColor(QWidget* widget, COLORREF color) {
    const QImage image = widget->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += platform::ui::FromQRgb(image.pixel(x, y)) == color;
        }
    }
    return n;
}

// A set makes the comparison independent of the order in which Qt lists the group boxes.
std::set<std::string> GroupTitles(QDialog& dialog) {
    std::set<std::string> titles;
    for (auto* box : dialog.findChildren<QGroupBox*>()) titles.insert(box->title().toStdString());
    return titles;
}

class StyleDialogWidgetTest : public ::testing::Test {
protected:
    StyleDialogWidgetTest() {
        // Qt needs the application object before the first widget is built.
        platform::ui::EnsureGuiApplication();
        InstallStyleDialogs();
    }
    // This body runs before the members are destroyed, so the style service goes while scope and
    // service still exist.
    ~StyleDialogWidgetTest() override { SetStyleDialogService(nullptr); }

    // Declared before scope, which is built from it and must be destroyed first.
    ScriptedDialogService service;
    DialogServiceScope scope{service};
};

TEST_F(StyleDialogWidgetTest, LineDialogEditsAPlotStyle) {
    CPlotStyle style;
    style.m_penColor = kRed;
    style.m_penWidth = 2;
    style.m_markerType = kMarkerSquare;
    style.m_markerColor = 0;
    service.runModal = [&](QDialog& d) {
        d.show();
        EXPECT_EQ(d.windowTitle(), "Line");
        EXPECT_EQ(GroupTitles(d), (std::set<std::string>{"Line", "Marker"}));
        EXPECT_EQ(Child<QLineEdit>(d, 1047)->text(), "2");

        NextItem(d, 1046);  // Red -> Magenta
        // Width 0 is refused on OK: one message is recorded and the dialog stays open, so editing
        // goes on in the same run.
        TypeInto(d, 1047, "0");
        Press(d, 1);
        EXPECT_EQ(service.messages.size(), 1u);
        EXPECT_TRUE(d.isVisible());

        TypeInto(d, 1047, "3");
        QTest::mouseClick(Child<SpinArrows>(d, 1048)->Up(), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(d, 1047)->text(), "4");
        NextItem(d, 1035);  // square -> circle
        QWidget* sample = Child<QWidget>(d, 1052);
        // The left end at mid-height shows the magenta line; the centre lies on the marker, whose
        // colour was set to 0, black.
        EXPECT_EQ(PixelOf(sample, 2, sample->height() / 2), kMagenta);
        EXPECT_EQ(PixelOf(sample, sample->width() / 2, sample->height() / 2), 0u);
        SaveScreenshot(d, "line_dialog.png");
        Press(d, 1);
        return d.result();
    };
    EXPECT_TRUE(EditLineStyle(style));
    EXPECT_EQ(style.m_penColor, kMagenta);
    EXPECT_EQ(style.m_penWidth, 4);
    EXPECT_EQ(style.m_markerType, kMarkerCircle);
}

TEST_F(StyleDialogWidgetTest, SlopeLineDialogEditsASlopeLineStyle) {
    CSlopeLineStyle style;
    service.runModal = [&](QDialog& d) {
        d.show();
        EXPECT_EQ(d.windowTitle(), "Line");
        NextItem(d, 1240);  // Blue -> Cyan
        NextItem(d, 1034);  // solid -> dash
        NextItem(d, 1035);  // no marker -> square
        TypeInto(d, 1050, "9");
        QWidget* sample = Child<QWidget>(d, 1052);
        // COLORREF holds blue, green and red from the high byte down, so 0xFFFF00 is cyan and
        // 0x0000FF is red. Counting over the whole sample avoids depending on where the dashes
        // fall.
        EXPECT_GT(CountColor(sample, 0xFFFF00), 10);  // rising, cyan
        EXPECT_GT(CountColor(sample, 0x0000FF), 10);  // falling, red
        SaveScreenshot(d, "slope_line_dialog.png");
        Press(d, 1);
        return d.result();
    };
    EXPECT_TRUE(EditSlopeLineStyle(style));
    EXPECT_EQ(style.m_risingColor, 0xFFFF00u);
    EXPECT_EQ(style.m_penStyle, 1);
    EXPECT_EQ(style.m_markerType, kMarkerSquare);
    EXPECT_EQ(style.m_markerSize, 9);
}

TEST_F(StyleDialogWidgetTest, BoxDialogEditsABoxStyleAndEscapeCancels) {
    CBoxStyle style;
    service.runModal = [&](QDialog& d) {
        d.show();
        EXPECT_EQ(d.windowTitle(), "Box");
        NextItem(d, 1221);  // solid -> horizontal hatch
        NextItem(d, 1222);  // Light Gray -> Dark Blue
        TypeInto(d, 1047, "2");
        QWidget* sample = Child<QWidget>(d, 1052);
        EXPECT_EQ(PixelOf(sample, 2, sample->height() / 2), 0u);
        SaveScreenshot(d, "box_dialog.png");
        Press(d, 1);
        return d.result();
    };
    EXPECT_TRUE(EditBoxStyle(style));
    EXPECT_EQ(style.m_fillStyle, 1);
    EXPECT_EQ(style.m_fillColor, 0x800000u);
    EXPECT_EQ(style.m_penWidth, 2);

    // The second run starts from fill style 1 and steps on, but Escape drops the edit: the call
    // returns false and the style keeps 1.
    service.runModal = [&](QDialog& d) {
        d.show();
        NextItem(d, 1221);
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    };
    EXPECT_FALSE(EditBoxStyle(style));
    EXPECT_EQ(style.m_fillStyle, 1);
}

struct Choice {
    // Index of the checked radio button in the group that starts at 1206: 0 for 1206, 1 for 1207.
    int32_t kind = 0;
    std::string symbol;
    int32_t showMore = 0;
};

// The two rules read as control, values, targets: 1003 is enabled while 1206 holds 0, and 1034 is
// shown while 1185 holds 1.
const DialogDecl& ChoiceDecl() {
    using namespace decl;
    static const DialogDecl d{9003,
                              "Relative Strength",
                              BaseKind::kPlain,
                              Join({{Radio(1206, "Symbol", 1206), TextEdit(1003, "Symbol:", 10),
                                     Radio(1207, "Use Sector Index", 1206), Check(1185, "More"),
                                     ColorCombo(1034, "Color:", true)},
                                    OkCancel()}),
                              {{ControlRule::Effect::kEnable, 1206, {0}, {1003}},
                               {ControlRule::Effect::kShow, 1185, {1}, {1034}}}};
    return d;
}

TEST_F(StyleDialogWidgetTest, WidgetsFollowTheRulesAndRadioGroupsStayExclusive) {
    BoundDialog<Choice> dialog(
        ChoiceDecl(),
        {Bind(1206, &Choice::kind), Bind(1003, &Choice::symbol), Bind(1185, &Choice::showMore)});
    dialog.Values().symbol = "IBM";
    service.runModal = [&](QDialog& d) {
        d.show();
        auto* symbol = Child<QLineEdit>(d, 1003);
        auto* color = Child<QWidget>(d, 1034);
        EXPECT_TRUE(symbol->isEnabled());
        EXPECT_TRUE(color->isHidden());
        // Checking 1207 unchecks 1206 and moves the group's value to 1, which no longer matches
        // the first rule, so the symbol edit is disabled.
        Tick(d, 1207);
        EXPECT_FALSE(Child<QAbstractButton>(d, 1206)->isChecked());
        EXPECT_FALSE(symbol->isEnabled());
        Tick(d, 1185);
        EXPECT_FALSE(color->isHidden());
        QTest::keyClicks(symbol, "MSFT");  // disabled: nothing arrives
        EXPECT_EQ(symbol->text(), "IBM");
        Press(d, 1);
        return d.result();
    };
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.Values().kind, 1);
    EXPECT_EQ(dialog.Values().showMore, 1);
    EXPECT_EQ(dialog.Values().symbol, "IBM");
}

}  // namespace
}  // namespace dialogs
