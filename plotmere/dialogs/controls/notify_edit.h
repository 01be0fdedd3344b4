#pragma once

#include "platform/ui/window/edit_window.h"

// An edit that reports Enter and Tab to its owner instead of handling them:
// Enter sends kWmEditEnter and Tab kWmEditTab (program_messages.h), wParam the
// edit's handle, lParam 0, and neither is typed. Without an owner, and for
// every other character, it is the ordinary edit.
class CNotifyEdit : public platform::ui::EditWindow {
public:
    ~CNotifyEdit() override { DestroyWindow(); }
    // Not owned; kNoWindow (the start) for none. A gone owner hears nothing.
    void SetOwner(platform::ui::WindowHandle owner) { m_owner = owner; }
    platform::ui::WindowHandle GetOwner() const { return m_owner; }

protected:
    void OnChar(uint32_t character, uint32_t repeat) override;

private:
    platform::ui::WindowHandle m_owner = platform::ui::kNoWindow;
};
