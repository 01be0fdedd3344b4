#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plotmere/core/messages/series_notices.h"
#include "plotmere/core/messages/user_prompts.h"

// The series cache's notices as the windows hear them: kWmSeriesUpdate posted
// to the client's window, the notice in wParam and the series in lParam.
class WindowSeriesNotices final : public ISeriesNotices {
public:
    WindowSeriesNotices();
    ~WindowSeriesNotices() override;
    void Post(SeriesClient client, uint32_t notice, const CDataSeries* series) override;
    void Discard(const CDataSeries* series) override;
    // A hidden window whose kWmSeriesUpdate messages call the handler; it
    // lives as long as these notices.
    SeriesClient AddClient(Handler handler) override;

private:
    class HandlerWindow;
    std::mutex mutex_;
    std::vector<std::unique_ptr<HandlerWindow>> handlers_;
};

// The model's questions in the program's message boxes (captioned
// "Plotmere") and its open-file dialog, through the platform's dialog
// service, so tests script the answers.
class DialogUserPrompts final : public IUserPrompts {
public:
    void Tell(const std::string& text, bool warning) override;
    // Through the deferred messages (platform/ui/deferred_messages.h).
    void TellLater(const std::string& text, bool warning) override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& filter,
                                                const std::string& extension) override;
};

// Sets the model's notices, prompts and string resources to the windows'
// ones. Every program that links this layer does it before main
// (notices/start/install_window_notices.cpp).
void InstallWindowNotices();
