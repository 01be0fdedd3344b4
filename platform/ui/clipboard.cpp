/*
 * Puts open-and-close rules in front of a replaceable clipboard service. One shared state holds
 * the installed service, the open flag and the owner; the free functions check the flag first and
 * then pass the work to the service. A caller opens, then empties, sets or reads, then closes.
 * Only the availability check skips the opening.
 */
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <utility>

#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

class ToolkitClipboard final : public ClipboardService {
public:
    std::optional<std::string> GetText() const override {
        const QClipboard* clipboard = Get();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        if (data == nullptr || !data->hasText()) return std::nullopt;
        return TextFromQt(data->text());
    }
    void SetText(const std::string& text) override {
        if (QClipboard* clipboard = Get()) clipboard->setText(TextToQt(text));
    }
    void Clear() override {
        if (QClipboard* clipboard = Get()) clipboard->clear();
    }

private:
    static QClipboard* Get() {
        // Null without an application object or with one that has no GUI; reading then gives
        // nullopt, and setting or clearing does nothing.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                   ? QGuiApplication::clipboard()
                   : nullptr;
    }
};

struct ClipboardState {
    ClipboardService* installed = nullptr;
    bool open = false;
    WindowHandle owner = kNoWindow;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

}  // namespace

ClipboardService& GetClipboardService() {
    static ToolkitClipboard toolkit;
    return State().installed ? *State().installed : toolkit;
}

void SetClipboardService(ClipboardService* service) {
    // Swapping the service also closes the clipboard and forgets its owner.
    State() = {};
    State().installed = service;
}

bool OpenClipboard(WindowHandle owner) {
    ClipboardState& state = State();
    // A window that went with the clipboard open leaves it to the next.
    const bool ownerGone = state.owner != kNoWindow && !IsWindow(state.owner);
    // The same owner may open again. Opens are not counted, so a single close ends them all.
    if (state.open && state.owner != owner && !ownerGone) return false;
    state.open = true;
    state.owner = owner;
    return true;
}

bool CloseClipboard() {
    // The owner stays recorded, but OpenClipboard ignores it while the flag is false.
    return std::exchange(State().open, false);
}

bool EmptyClipboard() {
    if (!State().open) return false;
    GetClipboardService().Clear();
    return true;
}

bool SetClipboardText(std::string_view text) {
    if (!State().open) return false;
    GetClipboardService().SetText(std::string(text.substr(0, text.find('\0'))));
    return true;
}

std::optional<std::string> GetClipboardText() {
    if (!State().open) return std::nullopt;
    std::optional<std::string> text = GetClipboardService().GetText();
    // Without a zero byte find gives npos, the largest size_t, so min keeps the full length.
    if (text) text->resize(std::min(text->size(), text->find('\0')));
    return text;
}

bool IsClipboardTextAvailable() {
    return GetClipboardService().GetText().has_value();
}

}  // namespace platform::ui
