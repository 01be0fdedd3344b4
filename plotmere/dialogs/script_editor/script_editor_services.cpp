/*
 * Keeps one process-wide set of services, handed out by reference and replaced whole by the
 * setter, and maps script file kinds to extensions.
 */
#include "plotmere/dialogs/script_editor/script_editor_services.h"

namespace dialogs {
namespace {

// Built on the first call, so a read before installation finds empty functions.
ScriptEditorServices& Services() {
    static ScriptEditorServices services;
    return services;
}

}  // namespace

std::string ScriptFileExtension(int32_t kind) {
    switch (kind) {
        case kChartScriptFile:
            return "cbas";
        case kQuoteScriptFile:
            return "qbas";
        case kProtectedChartScriptFile:
            return "cbx";
        case kProtectedQuoteScriptFile:
            return "qbx";
        default:
            return {};
    }
}

const ScriptEditorServices& GetScriptEditorServices() {
    return Services();
}

void SetScriptEditorServices(ScriptEditorServices services) {
    Services() = std::move(services);
}

}  // namespace dialogs
