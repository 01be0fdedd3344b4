#pragma once

#include <cstdint>
#include <string>

namespace dialogs {

// The kinds of file the settings dialogs pick, each with the filter and
// default extension the program's file dialogs give it.
enum class FileKind { kWorkspace, kText, kBatchList };

// The open (or save) dialog for the kind, proposing `path`. True with `path`
// the chosen file; false, `path` untouched, when the user cancelled.
bool PromptFile(FileKind kind, bool save, std::string& path);

class ControlAccess;
// The "..." and "Browse..." of a workspace path: the open dialog proposing
// the edit's text, the chosen file put into the edit.
void BrowseForWorkspace(ControlAccess& controls, int32_t editId);

}  // namespace dialogs
