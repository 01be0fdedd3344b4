#pragma once

#include <cstdint>
#include <string>

class CLevelSet;

namespace dialogs {

// Opens the condition-list editor on a level set, titled as asked; the set is
// the caller's copy. The condition dialogs install the real one; until then
// the editor is cancelled.
class LevelSetEditor {
public:
    virtual ~LevelSetEditor() = default;
    // 1 when the set was edited and should be kept.
    virtual int32_t Edit(CLevelSet& set, const std::string& title);
};

LevelSetEditor& GetLevelSetEditor();
// Not owned; null restores the cancelling default.
void SetLevelSetEditor(LevelSetEditor* editor);

}  // namespace dialogs
