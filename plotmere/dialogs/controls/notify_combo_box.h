#pragma once

#include "platform/ui/window/combo_box_window.h"

// A combo box that posts its user's selection changes to its owner:
// kWmComboSelChange (program_messages.h), wParam the combo's handle, lParam 0.
// The parent is not told otherwise.
class CNotifyComboBox : public platform::ui::ComboBoxWindow {
public:
    ~CNotifyComboBox() override { DestroyWindow(); }
    // Not owned; kNoWindow (the start) for none.
    void SetOwner(platform::ui::WindowHandle owner) { m_owner = owner; }
    platform::ui::WindowHandle GetOwner() const { return m_owner; }

protected:
    void OnSelChange() override;

private:
    platform::ui::WindowHandle m_owner = platform::ui::kNoWindow;
};
