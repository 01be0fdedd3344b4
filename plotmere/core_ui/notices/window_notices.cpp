/*
 * Carries the model's notices and questions to the user interface. A series notice travels as a
 * posted kWmSeriesUpdate message holding the notice and the series pointer; for a client made by
 * AddClient, a HandlerWindow unpacks the two and calls the handler. Questions go to the dialog
 * service, at once or deferred. InstallWindowNotices hands one object of each kind to the model,
 * together with the string resource lookup.
 */
#include "plotmere/core_ui/notices/window_notices.h"

#include <utility>

#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window_handle.h"
#include "plotmere/core/format/value_format.h"
#include "plotmere/core/messages/program_messages.h"

namespace {

// Post and Discard both build the parameter here, so a discard looks for the same value that was
// posted. It is a bare pointer and does not keep the series alive while the message waits.
platform::ui::LPARAM SeriesParam(const CDataSeries* series) {
    return reinterpret_cast<platform::ui::LPARAM>(series);
}

}  // namespace

class WindowSeriesNotices::HandlerWindow final : public platform::ui::MessageTarget {
public:
    explicit HandlerWindow(Handler handler)
        : handler_(std::move(handler)), registration_(*this) {}
    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM notice,
                                    platform::ui::LPARAM series) override {
        if (message != kWmSeriesUpdate) return 0;
        handler_(static_cast<uint32_t>(notice), reinterpret_cast<const CDataSeries*>(series));
        return 1;
    }
    SeriesClient Handle() const { return registration_.Get(); }

private:
    // Declared before registration_, so the handler exists before the window is registered and is
    // destroyed only after the registration is.
    Handler handler_;
    platform::ui::WindowRegistration registration_;
};

WindowSeriesNotices::WindowSeriesNotices() = default;
WindowSeriesNotices::~WindowSeriesNotices() = default;

void WindowSeriesNotices::Post(SeriesClient client, uint32_t notice, const CDataSeries* series) {
    platform::ui::PostMessage(client, kWmSeriesUpdate, notice, SeriesParam(series));
}

void WindowSeriesNotices::Discard(const CDataSeries* series) {
    platform::ui::DiscardPostedMessages(kWmSeriesUpdate, SeriesParam(series));
}

SeriesClient WindowSeriesNotices::AddClient(Handler handler) {
    std::lock_guard guard(mutex_);
    // Held by pointer so that the window, which gave its own address to its registration, does not
    // move when the vector grows.
    handlers_.push_back(std::make_unique<HandlerWindow>(std::move(handler)));
    return handlers_.back()->Handle();
}

void DialogUserPrompts::Tell(const std::string& text, bool warning) {
    using namespace platform::ui;
    GetDialogService().MessageBox(nullptr, text, "Plotmere",
                                  kMbOk | (warning ? kMbIconExclamation : 0));
}

void DialogUserPrompts::TellLater(const std::string& text, bool warning) {
    using namespace platform::ui;
    TellUserLater(text, "Plotmere", kMbOk | (warning ? kMbIconExclamation : 0));
}

bool DialogUserPrompts::AskYesNo(const std::string& text) {
    using namespace platform::ui;
    // Any result other than kIdYes counts as no.
    return GetDialogService().MessageBox(nullptr, text, "Plotmere",
                                         kMbYesNo | kMbIconQuestion) == kIdYes;
}

std::optional<std::string> DialogUserPrompts::ChooseFileToOpen(const std::string& filter,
                                                               const std::string& extension) {
    platform::ui::FileDialogRequest request;
    request.filter = filter;
    request.defaultExtension = extension;
    if (platform::ui::GetDialogService().PromptFileName(nullptr, request) != platform::ui::kIdOk)
        return std::nullopt;
    return request.path;
}

void InstallWindowNotices() {
    // Never destroyed: their hidden windows would otherwise unregister at exit
    // from a window table that may already be gone.
    static auto* const notices = new WindowSeriesNotices;
    // Static because the model is given its address, which has to stay valid after this function
    // returns.
    static DialogUserPrompts prompts;
    SetSeriesNotices(notices);
    SetUserPrompts(&prompts);
    SetStringResourceLookup(&platform::ui::LoadStringResource);
}
