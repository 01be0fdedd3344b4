/*
 * Runs the program's open and save dialogs. The caller's index picks a filter row, and the start
 * folder and proposed name come from the path or, failing that, from the folders passed in. The
 * request then goes to the dialog service, which also hands the chosen path back in it. The
 * caller's path is read first and overwritten only after an OK.
 */
#include "plotmere/shell/app/file_prompt.h"

#include <array>
#include <iterator>

#include "platform/ui/dialog_service.h"
#include "plotmere/shell/app/user_folders.h"

namespace {

constexpr FileFilter kAllFiles{"All Files (*.*)|*.*||", ""};
// A row's position is the index callers pass, so the rows must keep the order of FileFilterIndex.
// Index 9 has no enumerator; its all-files row keeps the protected scripts at 10 and 11.
constexpr std::array<FileFilter, 12> kFilters{{
    {"Plotmere Workspace (*.pmw)|*.pmw|All Files (*.*)|*.*||", "pmw"},
    {"Text(*.txt)|*.txt|All Files (*.*)|*.*||", "txt"},
    {"Batch Print List(*.bpl)|*.bpl|All Files (*.*)|*.*||", "bpl"},
    {"Chart Layout(*.clo)|*.clo|All Files (*.*)|*.*||", "clo"},
    {"Quote Sheet Layout(*.qlo)|*.qlo|All Files (*.*)|*.*||", "qlo"},
    {"List(*.pml)|*.pml|All Files (*.*)|*.*||", "pml"},
    {"Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*||", "csv"},
    {"Chart Script(*.cbas)|*.cbas|All Files (*.*)|*.*||", "cbas"},
    {"Quote Script(*.qbas)|*.qbas|All Files (*.*)|*.*||", "qbas"},
    kAllFiles,
    {"Protected Chart Script(*.cbx)|*.cbx|All Files (*.*)|*.*||", "cbx"},
    {"Protected Quote Script(*.qbx)|*.qbx|All Files (*.*)|*.*||", "qbx"},
}};

}  // namespace

FileFilter FileFilterAt(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(std::size(kFilters))) return kAllFiles;
    return kFilters[static_cast<size_t>(index)];
}

int32_t PromptFileName(bool save, std::string& path,
                       const std::optional<std::string>& initialFolder, int32_t filterIndex,
                       const std::string& defaultFolder) {
    const FileFilter filter = FileFilterAt(filterIndex);
    platform::ui::FileDialogRequest request;
    request.save = save;
    request.filter = filter.filter;
    request.defaultExtension = filter.extension;
    request.initialFolder = initialFolder.value_or(defaultFolder);
    request.path = path;
    // "/a/b.clo" starts the dialog in "/a" with "b.clo" proposed, even when an initial folder was
    // given.
    if (const std::optional<std::string> folder = FolderOfPath(path)) {
        request.initialFolder = *folder;
        request.path = path.substr(path.rfind('/') + 1);
    }
    if (platform::ui::GetDialogService().PromptFileName(nullptr, request) != platform::ui::kIdOk) {
        return platform::ui::kIdCancel;
    }
    path = request.path;
    return platform::ui::kIdOk;
}
