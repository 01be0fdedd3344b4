/*
 * Routes level set editing through one replaceable editor, falling back to a built-in one.
 */
#include "plotmere/dialogs/style/level_set_editor.h"

#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"

namespace dialogs {
namespace {

LevelSetEditor* g_editor = nullptr;

}  // namespace

int32_t LevelSetEditor::Edit(CLevelSet& set, const std::string& title) {
    // The title is const here, so the call gets its own string to work with.
    std::string shown = title;
    return EditConditionList(set, shown, false, true);
}

LevelSetEditor& GetLevelSetEditor() {
    static LevelSetEditor conditionalColors;
    return g_editor != nullptr ? *g_editor : conditionalColors;
}

void SetLevelSetEditor(LevelSetEditor* editor) {
    // The pointer is kept as given, so the editor must outlive its use or be reset with null
    // first.
    g_editor = editor;
}

}  // namespace dialogs
