#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/gdi/color_ref.h"

class QDialog;
class QWidget;

namespace platform::ui {

// Dialog results and message-box answers as callers compare them.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdYes = 6;
inline constexpr int32_t kIdNo = 7;

// Message-box style bits: buttons in the low nibble, the icon in the next.
inline constexpr uint32_t kMbOk = 0x00;
inline constexpr uint32_t kMbOkCancel = 0x01;
inline constexpr uint32_t kMbYesNoCancel = 0x03;
inline constexpr uint32_t kMbYesNo = 0x04;
inline constexpr uint32_t kMbIconStop = 0x10;
inline constexpr uint32_t kMbIconQuestion = 0x20;
inline constexpr uint32_t kMbIconExclamation = 0x30;
inline constexpr uint32_t kMbIconInformation = 0x40;

// An open or save file dialog: the filter in the window system's form
// ("Chart Layout(*.clo)|*.clo||"), the default extension without its dot.
struct FileDialogRequest {
    bool save = false;
    std::string path;  // in: the proposed name; out: the chosen path
    std::string initialFolder;
    std::string filter;
    std::string defaultExtension;
    // A check box below the file name when its text is not empty (a file
    // dialog's own addition, "Replace Contents"); its state in and, on OK,
    // out.
    std::string checkText;
    bool checked = false;
};

// Everything that waits for the user's answer goes through here, so a test
// scripts the answers and nothing blocks on a screen nobody sees. Without a
// display (offscreen or minimal platform) the default answers at once: modal
// dialogs and the colour dialog as cancelled, message boxes with their first
// button, file dialogs as cancelled, and no web page is opened.
class DialogService {
public:
    virtual ~DialogService() = default;

    // The dialog's result code; the dialog ends itself through done().
    virtual int32_t RunModal(QDialog& dialog);
    // kIdOk, kIdCancel, kIdYes or kIdNo by the buttons the style asks for.
    virtual int32_t MessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                               uint32_t style);
    // Gives the outermost message box this service has up a new text;
    // nothing when none is up. A deferred message that others join while it
    // shows (deferred_messages.h) names them this way: it opens only while
    // no other modal loop is up, so it is the outermost box, whatever box a
    // handler opens above it meanwhile.
    virtual void ReviseMessageText(const std::string& text);
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<COLORREF> ChooseColor(QWidget* parent, COLORREF initial);
    // The file dialog (RunFileDialog) of the request; one without an initial
    // folder starts in the user data folder (platform::UserDataFolder), never
    // in the working folder, which is the program's own. kIdOk with
    // request.path set to the chosen file, else kIdCancel.
    int32_t PromptFileName(QWidget* parent, FileDialogRequest& request);
    // Hands a web address or document to the desktop's default program
    // (LaunchUrl); where none takes it, a message names the address. That
    // message is deferred (TellUserLater): callers open addresses from
    // network replies and automatic runs, so nothing waits here and the
    // caller may go on using itself.
    void OpenUrl(const std::string& url);

protected:
    // Shows the file dialog as the request has it. kIdOk with request.path
    // set to the chosen file, else kIdCancel. A name without an extension
    // gets the default one.
    virtual int32_t RunFileDialog(QWidget* parent, FileDialogRequest& request);
    // True when a program took the address (or, without a display, when it
    // was dropped unseen); false when no program could open it.
    virtual bool LaunchUrl(const std::string& url);
};

// The service. In the test build, asking for it while the thread holds a
// ranked lock (platform/base/ranked_mutex.h) fails the held-lock check.
DialogService& GetDialogService();
// Not owned; null restores the default. Tests set their own for one case.
void SetDialogService(DialogService* service);

// True when no one can see or answer a window (offscreen or minimal platform).
bool IsHeadless();

}  // namespace platform::ui
