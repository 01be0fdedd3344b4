/*
 * Asks the user things through toolkit dialogs and turns the answers into the kId codes and
 * request fields that callers compare. Callers fetch the current service from GetDialogService,
 * which hands out the installed one or a built-in default. Each modal method checks IsHeadless
 * before it builds a dialog, so no event loop starts where nobody could answer. File requests pass
 * through PromptFileName, which fills in the folder, to RunFileDialog, which picks the plain or
 * the check-box dialog.
 */
#include "platform/ui/dialog_service.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/ranked_mutex.h"
#include "platform/ui/deferred_messages.h"
#include "platform/ui/gdi/qt_color.h"

namespace platform::ui {
namespace {

DialogService* g_service = nullptr;
// The boxes up now, the innermost last.
std::vector<QMessageBox*> g_openBoxes;

QMessageBox::Icon IconOf(uint32_t style) {
    // Only the icon nibble counts: 0x34 gives 0x30, the exclamation icon, whatever the buttons
    // are.
    switch (style & 0xF0) {
        case kMbIconStop:
            return QMessageBox::Critical;
        case kMbIconQuestion:
            return QMessageBox::Question;
        case kMbIconExclamation:
            return QMessageBox::Warning;
        case kMbIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(uint32_t style) {
    switch (style & 0x0F) {
        case kMbOkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case kMbYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case kMbYesNo:
            return QMessageBox::Yes | QMessageBox::No;
        // A button nibble not listed above gets a lone OK button.
        default:
            return QMessageBox::Ok;
    }
}

int32_t FirstButtonOf(uint32_t style) {
    const uint32_t buttons = style & 0x0F;
    // The headless answer: style 0x24 has buttons 0x04 (yes and no), so it gives kIdYes, while OK
    // with Cancel gives kIdOk.
    return buttons == kMbYesNo || buttons == kMbYesNoCancel ? kIdYes : kIdOk;
}

int32_t AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Cancel:
            return kIdCancel;
        default:
            return kIdOk;
    }
}

// "Text(*.txt)|*.txt|All(*.*)|*.*||" becomes the toolkit's "Text(*.txt);;All(*.*)".
QString QtFilterOf(const std::string& filter) {
    // Labels and patterns alternate, so the loop takes every second part. The patterns themselves
    // are dropped, because the toolkit reads them from the parentheses in the label. The closing
    // "||" leaves empty parts, and the first empty label ends the loop.
    const QStringList parts = QString::fromLatin1(filter.c_str()).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        out << parts[i];
    }
    return out.join(";;");
}

}  // namespace

bool IsHeadless() {
    const QString name = QGuiApplication::platformName();
    // The name is empty when no GUI application exists, which counts as headless too.
    return name.isEmpty() || name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

int32_t DialogService::RunModal(QDialog& dialog) {
    if (IsHeadless()) return kIdCancel;
    return dialog.exec();
}

int32_t DialogService::MessageBox(QWidget* parent, const std::string& text,
                                  const std::string& caption, uint32_t style) {
    if (IsHeadless()) return FirstButtonOf(style);
    QMessageBox box(IconOf(style), QString::fromLatin1(caption.c_str()),
                    QString::fromLatin1(text.c_str()), ButtonsOf(style), parent);
    // The list holds pointers to boxes on the stack, so each must leave it before its function
    // returns. Nested boxes finish in reverse order, which is why pop_back removes this very box.
    g_openBoxes.push_back(&box);
    const int answer = box.exec();
    g_openBoxes.pop_back();
    return AnswerOf(answer);
}

void DialogService::ReviseMessageText(const std::string& text) {
    if (!g_openBoxes.empty()) g_openBoxes.front()->setText(QString::fromLatin1(text.c_str()));
}

std::optional<COLORREF> DialogService::ChooseColor(QWidget* parent, COLORREF initial) {
    if (IsHeadless()) return std::nullopt;
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), parent);
    // The toolkit reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
}

namespace {

QString PromptPlain(QWidget* parent, const FileDialogRequest& request, const QString& start,
                    const QString& filter) {
    return request.save ? QFileDialog::getSaveFileName(parent, {}, start, filter)
                        : QFileDialog::getOpenFileName(parent, {}, start, filter);
}

// The platform's own dialog can't take a control of ours, so the check box
// goes below the toolkit's dialog.
QString PromptWithCheck(QWidget* parent, FileDialogRequest& request, const QString& start,
                        const QString& filter) {
    QFileDialog dialog(parent, {}, start, filter);
    // Set before the layout is asked for, since the code below places the check box in the toolkit
    // dialog's own layout.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening insists on an existing file.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog is the parent and deletes the check box with itself.
    auto* check = new QCheckBox(QString::fromLatin1(request.checkText.c_str()), &dialog);
    check->setChecked(request.checked);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // A new row under the existing ones, spanning all columns.
        grid->addWidget(check, grid->rowCount(), 0, 1, grid->columnCount());
    } else if (dialog.layout() != nullptr) {
        dialog.layout()->addWidget(check);
    }
    // On cancel request.checked keeps its incoming value, and the empty string tells RunFileDialog
    // that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    request.checked = check->isChecked();
    return dialog.selectedFiles().front();
}

}  // namespace

int32_t DialogService::PromptFileName(QWidget* parent, FileDialogRequest& request) {
    // The folder is written into the request itself, so a RunFileDialog override sees it as well,
    // and so does the caller afterwards.
    if (request.initialFolder.empty()) request.initialFolder = platform::UserDataFolder();
    return RunFileDialog(parent, request);
}

int32_t DialogService::RunFileDialog(QWidget* parent, FileDialogRequest& request) {
    if (IsHeadless()) return kIdCancel;
    // An absolute request.path wins over the initial folder; a relative one is placed inside it.
    const QString start = QDir(QString::fromStdString(request.initialFolder))
                              .filePath(QString::fromStdString(request.path));
    const QString filter = QtFilterOf(request.filter);
    const QString chosen = request.checkText.empty()
                               ? PromptPlain(parent, request, start, filter)
                               : PromptWithCheck(parent, request, start, filter);
    if (chosen.isEmpty()) return kIdCancel;
    request.path = chosen.toStdString();
    // Whatever follows the last dot counts as an extension: with default "clo", "chart" becomes
    // "chart.clo" but "chart.v2" stays as it is.
    if (!request.defaultExtension.empty() && QFileInfo(chosen).suffix().isEmpty()) {
        request.path += "." + request.defaultExtension;
    }
    return kIdOk;
}

void DialogService::OpenUrl(const std::string& url) {
    // Headless runs stop here as well, because LaunchUrl reports success for them and no message
    // is queued.
    if (LaunchUrl(url)) return;
    // The toolkit tells only its log when the system has no web browser.
    TellUserLater("No web browser could open " + url + ".", "Web Browser",
                  kMbOk | kMbIconExclamation);
}

bool DialogService::LaunchUrl(const std::string& url) {
    if (IsHeadless()) return true;
    return QDesktopServices::openUrl(QUrl(QString::fromLatin1(url.c_str())));
}

DialogService& GetDialogService() {
    // Everything asked of the service waits for the user, whose answer may
    // take minutes: a thread that holds a ranked lock meanwhile stops every
    // other thread that wants it.
    ExpectNoRankedLockHeld("waiting for the user (the dialog service)");
    static DialogService fallback;
    return g_service != nullptr ? *g_service : fallback;
}

void SetDialogService(DialogService* service) {
    // The pointer is kept as given, so the service must outlive its installation.
    g_service = service;
}

}  // namespace platform::ui
