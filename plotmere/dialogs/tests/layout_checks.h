#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/owner_drawn_widgets.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs::testing {

inline QRect RectInWindow(const QWidget& widget, const QWidget& window) {
    return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

// What a user sees of a shown dialog: the caption fits, every declared
// control the dialog has not hidden is shown inside the window, no two labels
// or controls overlap, and no label, button text or list text is cut short.
inline void ExpectTidyLayout(QDialog& window, const DialogDecl& decl) {
    window.layout()->activate();
    const QRect bounds = window.rect();
    EXPECT_GT(window.width(), window.fontMetrics().horizontalAdvance(window.windowTitle()))
        << "caption cut";
    for (const ControlDecl& control : decl.controls) {
        SCOPED_TRACE(control.id);
        auto* widget = window.findChild<QWidget*>(QString::number(control.id));
        ASSERT_NE(widget, nullptr) << "control not built";
        if (widget->isHidden()) continue;
        EXPECT_TRUE(widget->isVisibleTo(&window));
        EXPECT_TRUE(bounds.contains(RectInWindow(*widget, window))) << "outside the dialog";
    }
    // The widgets a user reads or handles: declared controls (named by id)
    // and every label; the parts inside them are theirs.
    std::vector<QWidget*> shown;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        bool declared = false;
        widget->objectName().toInt(&declared);
        const bool label = qobject_cast<QLabel*>(widget) != nullptr;
        if ((declared || label) && widget->isVisibleTo(&window)) shown.push_back(widget);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRect a = RectInWindow(*shown[i], window);
        for (size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(a.intersects(RectInWindow(*shown[j], window)))
                << shown[i]->objectName().toStdString() << " overlaps "
                << shown[j]->objectName().toStdString();
        }
        const bool owner = dynamic_cast<OwnerDrawnCombo*>(shown[i]) != nullptr;
        const bool texted = qobject_cast<QLabel*>(shown[i]) != nullptr ||
                            qobject_cast<QAbstractButton*>(shown[i]) != nullptr ||
                            (qobject_cast<QComboBox*>(shown[i]) != nullptr && !owner);
        if (texted) {
            EXPECT_GE(shown[i]->width(), shown[i]->sizeHint().width())
                << "text cut: " << shown[i]->objectName().toStdString();
        }
    }
}

// Screenshots go beside the test program in the build tree.
inline void SaveScreenshot(QWidget& dialog, const std::string& name) {
    const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + "/" + QString::fromStdString(name)));
}

// Each dialog as its owner opens it, on real widgets: laid out tidily, its
// screenshot kept, then cancelled.
template <class D>
void Shoot(ScriptedDialogService& service, D& dialog, const std::string& name) {
    service.runModal = [&](QDialog& d) {
        d.show();
        ExpectTidyLayout(d, dialog.Decl());
        SaveScreenshot(d, name);
        return kIdCancel;
    };
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    service.runModal = nullptr;
}

}  // namespace dialogs::testing
