#pragma once

#include <string>

namespace dialogs {

// The kinds of file the settings dialogs pick, each with the filter and
// default extension the program's file dialogs give it.
enum class FileKind { kWorkspace, kText, kBatchList };

// The open (or save) dialog for the kind, proposing `path`. True with `path`
// the chosen file; false, `path` untouched, when the user cancelled.
bool PromptFile(FileKind kind, bool save, std::string& path);

}  // namespace dialogs
