/*
 * Builds the sheet's dialog from Qt widgets and runs it modally. Build puts each page's window
 * into a tab and attaches the page to it; the theme button follows on the first show, when Cancel
 * has its place. The button hands its menu position and command to the sheet, OK reads the
 * controls into the page fields, and the destructor detaches the pages, which belong to the sheet
 * and outlive the window.
 */
#include "plotmere/charts/themes/color_sheet_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/gui_application.h"
#include "plotmere/charts/themes/color_property_sheet.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/widget_dialog_window.h"

namespace {

class SheetDialog final : public QDialog {
public:
    std::function<void()> onFirstShow;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // The callback is taken out before it is called, so hiding and showing the dialog again
        // adds no second button.
        if (auto first = std::exchange(onFirstShow, {})) first();
    }
    // Escape and the window's close button end up here; QDialog's own reject would finish with 0
    // instead of the Cancel id.
    void reject() override { done(dialogs::kIdCancel); }
};

QPushButton* AddButton(QHBoxLayout& footer, QWidget& parent, const char* text, int32_t id) {
    auto* button = new QPushButton(QString::fromLatin1(text), &parent);
    button->setObjectName(QString::number(id));
    footer.addWidget(button);
    return button;
}

}  // namespace

// The sheet's dialog comes first so that the pages' windows, which live in
// its tabs, go before it.
struct ColorSheetWindow::Impl {
    explicit Impl(CColorPropertySheet& s) : sheet(s) {}

    void Build();
    void AddThemeButton();
    void Ok();

    CColorPropertySheet& sheet;
    SheetDialog dialog;
    std::vector<std::unique_ptr<dialogs::WidgetDialogWindow>> pages;
    QPushButton* cancel = nullptr;
};

void ColorSheetWindow::Impl::Build() {
    dialog.setWindowTitle(QString::fromLatin1(kColorsCaption));
    dialog.setObjectName(QString::number(kIdsColorsCaption));
    auto* outer = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    outer->addWidget(tabs);
    for (CColorPage* page : sheet.GetPages()) {
        auto window = std::make_unique<dialogs::WidgetDialogWindow>(page->Decl());
        // Plain widget flags let the page's window sit inside the tab instead of being a top-level
        // window.
        window->Window().setWindowFlags(Qt::Widget);
        tabs->addTab(&window->Window(), QString::fromLatin1(page->Decl().caption.c_str()));
        page->Attach(*window);
        page->InitDialog();
        pages.push_back(std::move(window));
    }
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    QObject::connect(AddButton(*footer, dialog, "OK", dialogs::kIdOk), &QPushButton::clicked,
                     [this] { Ok(); });
    // Kept because AddThemeButton copies its position and size.
    cancel = AddButton(*footer, dialog, "Cancel", dialogs::kIdCancel);
    QObject::connect(cancel, &QPushButton::clicked, [this] { dialog.done(dialogs::kIdCancel); });
    outer->addLayout(footer);
    dialog.onFirstShow = [this] { AddThemeButton(); };
}

void ColorSheetWindow::Impl::AddThemeButton() {
    const QRect c = cancel->geometry();
    auto* theme = new QPushButton(QStringLiteral("Theme"), &dialog);
    theme->setObjectName(QString::number(kIdThemeButton));
    theme->setFont(dialog.font());
    // The distance from Cancel's left edge to the dialog's right edge is where the new button's
    // right edge goes, counted from the left. In a dialog 400 wide with Cancel at x 310 and 80
    // wide, it is 90, so the button starts at 10, the same margin as Cancel has on the right.
    const int right = dialog.width() - c.x();
    theme->setGeometry(right - c.width(), c.y(), c.width(), c.height());
    // A child added to a dialog that is already visible stays hidden until it is shown itself.
    theme->show();
    QObject::connect(theme, &QPushButton::clicked, [this, theme] {
        const QPoint below = theme->mapToGlobal(QPoint(0, theme->height()));
        sheet.SetThemeMenuPoint({below.x(), below.y()});
        sheet.OnCommand(kIdThemeButton);
    });
}

void ColorSheetWindow::Impl::Ok() {
    for (CColorPage* page : sheet.GetPages()) {
        // A page that refuses its input keeps the dialog open. Pages before it have updated their
        // fields by then, which a later Cancel leaves uncopied.
        if (!page->UpdateData(true)) return;
    }
    dialog.done(dialogs::kIdOk);
}

ColorSheetWindow::ColorSheetWindow(CColorPropertySheet& sheet) {
    // Impl holds a QDialog by value, and Qt needs its application object before any widget is
    // constructed.
    platform::ui::EnsureGuiApplication();
    m_impl = std::make_unique<Impl>(sheet);
    m_impl->Build();
}

ColorSheetWindow::~ColorSheetWindow() {
    // This runs while m_impl still exists, so no page stays attached to a window that is about to
    // be destroyed.
    for (CColorPage* page : m_impl->sheet.GetPages()) page->Detach();
}

int32_t ColorSheetWindow::Run() {
    m_impl->sheet.SetPagesShown(true);
    const int32_t result = platform::ui::GetDialogService().RunModal(m_impl->dialog);
    m_impl->sheet.SetPagesShown(false);
    return result == dialogs::kIdOk ? dialogs::kIdOk : dialogs::kIdCancel;
}
