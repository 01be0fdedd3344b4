/*
 * Asks the user for a file through the platform's dialog service, with the filter and default
 * extension chosen by file kind. BrowseForWorkspace builds on PromptFile to carry a path from an
 * edit to the dialog and back.
 */
#include "plotmere/dialogs/settings/file_prompts.h"

#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/engine/control_access.h"

namespace dialogs {
namespace {

struct Filter {
    const char* filter;
    const char* extension;
};

// A filter is a run of label and pattern pairs parted by "|" and closed by "||". The return after
// the switch serves a value outside the enumerators, with no default extension.
Filter FilterOf(FileKind kind) {
    switch (kind) {
        case FileKind::kWorkspace:
            return {"Plotmere Workspace (*.pmw)|*.pmw|All Files (*.*)|*.*||", "pmw"};
        case FileKind::kText:
            return {"Text(*.txt)|*.txt|All Files (*.*)|*.*||", "txt"};
        case FileKind::kBatchList:
            return {"Batch Print List(*.bpl)|*.bpl|All Files (*.*)|*.*||", "bpl"};
    }
    return {"All Files (*.*)|*.*||", ""};
}

}  // namespace

bool PromptFile(FileKind kind, bool save, std::string& path) {
    const Filter filter = FilterOf(kind);
    platform::ui::FileDialogRequest request;
    request.save = save;
    request.filter = filter.filter;
    request.defaultExtension = filter.extension;
    request.path = path;
    if (platform::ui::GetDialogService().PromptFileName(nullptr, request) != platform::ui::kIdOk) {
        return false;
    }
    path = request.path;
    return true;
}

void BrowseForWorkspace(ControlAccess& controls, int32_t editId) {
    std::string path = controls.GetText(editId);
    if (PromptFile(FileKind::kWorkspace, false, path)) controls.SetText(editId, path);
}

}  // namespace dialogs
