#include "plotmere/charts/view/view_layout_file.h"

#include "platform/ui/dialog_service.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/core/stream/workspace_exception.h"

using namespace platform::ui;

namespace {

void Tell(const std::string& text) {
    GetDialogService().MessageBox(nullptr, text, "Plotmere", kMbOk | kMbIconExclamation);
}

}  // namespace

bool SaveViewLayoutFile(CChildView& view, const std::string& path, int32_t version,
                        bool withoutPlacement, const std::string& kind) {
    std::string error;
    const bool saved = WriteTaggedFileReplacing(
        path,
        [&](CTaggedFile& file) {
            file.WriteInt(kLayoutFileTagVersion, version);
            view.SaveLayout(file, withoutPlacement);
        },
        &error);
    if (!saved) Tell("The " + kind + " layout could not be saved to \"" + path + "\".\n" + error);
    return saved;
}

bool LoadViewLayoutFile(CChildView& view, const std::string& path, const std::string& kind) {
    CTaggedFile file;
    std::string error;
    if (!file.Open(path, CTaggedFile::kModeRead, &error)) {
        Tell("The " + kind + " layout \"" + path + "\" could not be opened.\n" + error);
        return false;
    }
    const CTaggedItem* version = file.ReadItem();
    if (version == nullptr || version->GetTag() != kLayoutFileTagVersion ||
        version->GetType() != CTaggedItem::kInt) {
        Tell("\"" + path + "\" is not a " + kind + " layout.");
        return false;
    }
    file.SetVersion(version->GetInt());
    try {
        view.LoadLayout(file, false, true);
    } catch (const CWorkspaceException& e) {
        Tell("Load Error: " + std::string(e.what()));
        return false;
    }
    return true;
}
