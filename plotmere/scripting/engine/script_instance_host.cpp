/*
 * Supplies the optional host answers: no field, and error colours ignored.
 */
#include "plotmere/scripting/engine/script_instance_host.h"

enable::ObjectRef ScriptInstanceHost::GetOrAddField(const std::string&) {
    return {};
}

void ScriptInstanceHost::SetErrorColors(platform::ui::COLORREF, platform::ui::COLORREF) {}
