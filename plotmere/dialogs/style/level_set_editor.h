#pragma once

#include <cstdint>
#include <string>

class CLevelSet;

namespace dialogs {

// Opens the condition-list editor on a level set, titled as asked; the set is
// the caller's copy. The default runs "Conditional Colors" with the title
// shown but not editable; tests put in their own.
class LevelSetEditor {
public:
    virtual ~LevelSetEditor() = default;
    // 1 when the set was edited and should be kept.
    virtual int32_t Edit(CLevelSet& set, const std::string& title);
};

LevelSetEditor& GetLevelSetEditor();
// Not owned; null restores the default.
void SetLevelSetEditor(LevelSetEditor* editor);

}  // namespace dialogs
