#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/window_handle.h"

namespace platform::ui {

// The clipboard's single-byte text (the window system's CF_TEXT), through a
// service: the toolkit's clipboard in the program, an in-memory one in
// tests. Texts are Latin-1; other characters read as '?'. Interface thread.
class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual std::optional<std::string> GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void Clear() = 0;
};

// A clipboard of its own, for tests and for a program without a desktop.
class InMemoryClipboard final : public ClipboardService {
public:
    std::optional<std::string> GetText() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }
    void Clear() override { m_text.reset(); }

private:
    std::optional<std::string> m_text;
};

ClipboardService& GetClipboardService();
// Not owned; null restores the toolkit's clipboard.
void SetClipboardService(ClipboardService* service);

// The window system's calls. The clipboard is opened by one window (or
// kNoWindow for the program) at a time: OpenClipboard fails while another
// has it open, and emptying, setting and getting need it open.
bool OpenClipboard(WindowHandle owner);
// False when it was not open.
bool CloseClipboard();
bool EmptyClipboard();
// The text up to its first zero byte, as a reader of CF_TEXT sees it.
bool SetClipboardText(std::string_view text);
// None when the clipboard is not open or holds no text.
std::optional<std::string> GetClipboardText();
// Needs no opening.
bool IsClipboardTextAvailable();

}  // namespace platform::ui
