#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// A control that wants only what a grid wants in a dialog: arrows and
// characters; it records the keys and sizes it gets.
class ArrowsAndChars final : public Window {
public:
    ~ArrowsAndChars() override { DestroyWindow(); }
    std::vector<uint32_t> keys;
    std::vector<uint32_t> chars;
    std::vector<Point> sizes;

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWmGetDlgCode) return kDlgcWantArrows | kDlgcWantChars;
        return Window::WindowProc(message, wParam, lParam);
    }
    void OnKeyDown(uint32_t key, uint32_t) override { keys.push_back(key); }
    void OnChar(uint32_t c, uint32_t) override { chars.push_back(c); }
    void OnSize(uint32_t, int32_t cx, int32_t cy) override { sizes.push_back({cx, cy}); }
};

class EmbeddedWindows : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(control.Create(nullptr, {0, 0, 120, 80}, 0));
        auto* layout = new QVBoxLayout(&dialog);
        QWidget* widget = EmbedWindow(control, dialog);
        ASSERT_NE(widget, nullptr);
        widget->setMinimumSize(150, 90);
        widget->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(widget);
        layout->addWidget(next);
        layout->addWidget(ok);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this] { ++okClicks; });
        dialog.move(200, 100);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    void Press(int key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    QDialog dialog;
    ArrowsAndChars control;
    QLineEdit* next = new QLineEdit(&dialog);
    QPushButton* ok = new QPushButton("OK", &dialog);
    int okClicks = 0;
};

// An embedded window is as large as its place in the layout and where the
// toolkit shows it, so its menus open at the mouse.
TEST_F(EmbeddedWindows, TakeTheirPlaceAndScreenPosition) {
    const QWidget* widget = WidgetOf(control);
    EXPECT_TRUE(control.IsWindowVisible());
    EXPECT_EQ(control.GetWindowRectInParent().Width(), widget->width());
    ASSERT_FALSE(control.sizes.empty());
    EXPECT_EQ(control.sizes.back(), (Point{widget->width(), widget->height()}));
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    Point origin{5, 6};
    control.ClientToScreen(origin);
    EXPECT_EQ(origin, (Point{corner.x() + 5, corner.y() + 6}));
    EXPECT_EQ(control.GetWindowRect().left, corner.x());
    control.ScreenToClient(origin);
    EXPECT_EQ(origin, (Point{5, 6}));
}

// Inside a dialog the keys a window leaves go to the dialog: Tab moves on,
// Enter presses the default button; arrows, characters and the keys no
// dialog handles stay the window's.
TEST_F(EmbeddedWindows, KeysTheWindowLeavesGoToTheDialog) {
    SetFocus(control);
    ASSERT_EQ(QApplication::focusWidget(), WidgetOf(control));
    Press(Qt::Key_Down);
    Press(Qt::Key_A, "a");
    Press(Qt::Key_Home);
    Press(Qt::Key_Return, "\r");
    EXPECT_EQ(control.keys, (std::vector<uint32_t>{kVkDown, 'A', kVkHome}));
    EXPECT_EQ(control.chars, std::vector<uint32_t>{'a'});
    EXPECT_EQ(okClicks, 1);

    Press(Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_NE(GetFocus(), control.GetHandle());
    EXPECT_EQ(control.keys.size(), 3u);
}

}  // namespace
}  // namespace platform::ui
