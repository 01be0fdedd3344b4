#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/window.h"

namespace dialogs {

struct ControlDecl;

// The window classes a dialog can declare as custom controls, by name: what
// makes the window object and the styles it is created with (besides
// kWsChild and kWsVisible). "EditGridControl" (the edit grid) is known from
// the start.
struct CustomControlClass {
    std::function<std::unique_ptr<platform::ui::Window>()> make;
    uint32_t style = 0;
};

// False when the name is taken (the first registration stays).
bool RegisterCustomControlClass(const std::string& name, CustomControlClass windowClass);
// Null for a name nobody registered.
const CustomControlClass* FindCustomControlClass(const std::string& name);

// Stands for the dialog to a custom control: a top-level window (hidden
// until a host shows it) holding the control as its child over the whole
// of it, lending it the dialog's font (kWmGetFont) and taking no keys, so
// that what the control leaves goes on to the dialog.
class CustomControlSite final : public platform::ui::Window {
public:
    // The site and its control, of the declared class and size, with the
    // control's id; null when the class is unknown.
    static std::unique_ptr<CustomControlSite> Make(const ControlDecl& control,
                                                   const platform::ui::LogFont& font);
    ~CustomControlSite() override;

    platform::ui::Window& Control() const { return *m_control; }

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;

private:
    CustomControlSite(const platform::ui::LogFont& font,
                      std::unique_ptr<platform::ui::Window> control);

    platform::ui::LogFont m_font;
    std::unique_ptr<platform::ui::Window> m_control;
};

}  // namespace dialogs
