#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/engine/modal_host.h"

namespace dialogs::testing {

// Answers for everything that would wait for the user, and a record of what
// was asked.
class ScriptedDialogService final : public platform::ui::DialogService {
public:
    std::function<int32_t(QDialog&)> runModal;
    std::optional<platform::ui::COLORREF> colorAnswer;
    std::vector<std::string> messages;
    // What every message box answers.
    int32_t messageAnswer = platform::ui::kIdOk;
    std::vector<std::string> urls;
    // Whether the system has a web browser to open them.
    bool hasBrowser = true;
    int colorAsks = 0;
    // The file a file dialog picks; none cancels it.
    std::optional<std::string> fileAnswer;
    // The state a file dialog's own check box is left in when one is shown.
    bool fileCheckAnswer = false;
    int fileAsks = 0;
    platform::ui::FileDialogRequest lastFileRequest;

    int32_t RunModal(QDialog& dialog) override {
        return runModal ? runModal(dialog) : platform::ui::kIdCancel;
    }
    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        messages.push_back(text);
        return messageAnswer;
    }
    std::optional<platform::ui::COLORREF> ChooseColor(QWidget*, platform::ui::COLORREF) override {
        ++colorAsks;
        return colorAnswer;
    }
    int32_t RunFileDialog(QWidget*, platform::ui::FileDialogRequest& request) override {
        ++fileAsks;
        lastFileRequest = request;
        if (!fileAnswer) return platform::ui::kIdCancel;
        request.path = *fileAnswer;
        if (!request.checkText.empty()) request.checked = fileCheckAnswer;
        return platform::ui::kIdOk;
    }
    bool LaunchUrl(const std::string& url) override {
        urls.push_back(url);
        return hasBrowser;
    }
};

class DialogServiceScope {
public:
    explicit DialogServiceScope(platform::ui::DialogService& service) {
        platform::ui::SetDialogService(&service);
    }
    // What the test left to tell is told to its own service, not the next test's.
    ~DialogServiceScope() {
        platform::ui::ShowDeferredMessages();
        platform::ui::SetDialogService(nullptr);
    }
};

class ModalHostScope {
public:
    explicit ModalHostScope(ModalHost& host) { SetModalHost(&host); }
    ~ModalHostScope() { SetModalHost(nullptr); }
};

}  // namespace dialogs::testing
