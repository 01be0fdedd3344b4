#include "plotmere/dialogs/style/level_set_editor.h"

#include "plotmere/dialogs/engine/dialog_ids.h"

namespace dialogs {
namespace {

LevelSetEditor* g_editor = nullptr;

}  // namespace

int32_t LevelSetEditor::Edit(CLevelSet&, const std::string&) {
    return kIdCancel;
}

LevelSetEditor& GetLevelSetEditor() {
    static LevelSetEditor cancelling;
    return g_editor != nullptr ? *g_editor : cancelling;
}

void SetLevelSetEditor(LevelSetEditor* editor) {
    g_editor = editor;
}

}  // namespace dialogs
