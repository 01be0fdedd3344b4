/*
 * Maps class names to factories and uses them to build a declared custom control inside a host
 * window of its own. Make looks the name up, creates the site window, then creates the control as
 * its child; from there the site answers the control's font and key queries and keeps it at full
 * size.
 */
#include "plotmere/dialogs/engine/custom_controls.h"

#include <map>

#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"

namespace dialogs {
namespace {

using namespace platform::ui;

// Built on first use, so classes can be registered from static initialisers in other files.
// Nothing erases entries and map nodes don't move, so pointers from FindCustomControlClass survive
// later registrations.
std::map<std::string, CustomControlClass>& Classes() {
    static std::map<std::string, CustomControlClass> classes{
        {CEditGridCtrl::kClassName,
         {[] { return std::make_unique<CEditGridCtrl>(); }, kWsBorder | kWsVScroll}},
    };
    return classes;
}

}  // namespace

bool RegisterCustomControlClass(const std::string& name, CustomControlClass windowClass) {
    // emplace leaves an existing entry untouched and reports false in second.
    return Classes().emplace(name, std::move(windowClass)).second;
}

const CustomControlClass* FindCustomControlClass(const std::string& name) {
    const auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}

CustomControlSite::CustomControlSite(const LogFont& font, std::unique_ptr<Window> control)
    : m_font(font), m_control(std::move(control)) {}

CustomControlSite::~CustomControlSite() {
    // Must run here, while m_control is still alive: members are destroyed only after this body,
    // and the child window goes down with its parent.
    DestroyWindow();
}

std::unique_ptr<CustomControlSite> CustomControlSite::Make(const ControlDecl& control,
                                                           const LogFont& font) {
    const CustomControlClass* windowClass = FindCustomControlClass(control.windowClass);
    // An entry registered with an empty factory counts as unknown; calling it would throw.
    if (windowClass == nullptr || !windowClass->make) return nullptr;
    std::unique_ptr<CustomControlSite> site(new CustomControlSite(font, windowClass->make()));
    const Rect area{0, 0, control.width, control.height};
    // The site's window comes first because the control needs it as parent. If either creation
    // fails, the unique_ptr takes down whatever was made.
    if (!site->Create(nullptr, area, 0) ||
        !site->m_control->Create(site.get(), area, kWsChild | kWsVisible | windowClass->style,
                                 static_cast<uint32_t>(control.id))) {
        return nullptr;
    }
    return site;
}

LRESULT CustomControlSite::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmGetFont:
            // The answer is the address of the site's own copy of the font, valid only as long as
            // the site lives.
            return reinterpret_cast<LRESULT>(&m_font);
        case kWmGetDlgCode:
            return 0;
        default:
            return Window::WindowProc(message, wParam, lParam);
    }
}

void CustomControlSite::OnSize(uint32_t, int32_t cx, int32_t cy) {
    // A size message can arrive while the site itself is being created, before the control has a
    // window to move.
    if (m_control->IsCreated()) m_control->MoveWindow({0, 0, cx, cy});
}

}  // namespace dialogs
