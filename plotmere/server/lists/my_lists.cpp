/*
 * Fills the folders of the user's list files and of the pairs from local data. RefreshMyLists
 * empties its folder and reads the files again; ImportListFile and DeleteListFile change the disk
 * first and then call it, so the folder follows what is on disk. RebuildPairsFolder works the same
 * way from m_pairs. Both detach the clients before removing entries, and end by adding one entry
 * for a command and posting the folder.
 */
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/folders.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/core/files/list_file_name.h"
#include "plotmere/core/files/whole_file.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/server/lists/list_files.h"
#include "plotmere/server/lists/server_lists.h"

// The folders the program fills itself: the user's list files and the pairs.

namespace {

namespace fs = std::filesystem;

fs::path ListsFolder() {
    return fs::path(platform::UserDataFolder()) / "Lists";
}

bool IsListFile(const fs::directory_entry& file) {
    std::error_code error;
    if (!file.is_regular_file(error)) return false;
    std::string extension = file.path().extension().string();
    // Lower-casing lets "TECH.PML" count as well; extension() includes the dot.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".pml";
}

std::vector<fs::path> ListFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop just ends,
    // with the files found so far. A plain ++ could throw.
    for (fs::directory_iterator it(ListsFolder(), error), end; !error && it != end;
         it.increment(error)) {
        if (IsListFile(*it)) files.push_back(it->path());
    }
    // A directory is walked in no set order, so sorting keeps the lists in place from one refresh
    // to the next.
    std::sort(files.begin(), files.end());
    return files;
}

void Tell(const std::string& text) {
    platform::ui::GetDialogService().MessageBox(nullptr, text, "Import List",
                                                platform::ui::kMbOk | platform::ui::kMbIconStop);
}

}  // namespace

void CServerLists::RefreshMyLists() {
    CListFolder& folder = GetFolder(kMyLists);
    // Must come before RemoveAll, which takes away the entries the clients are attached to.
    folder.DetachAllClients();
    folder.RemoveAll();
    std::error_code error;
    fs::create_directories(ListsFolder(), error);
    for (const fs::path& path : ListFiles()) {
        std::vector<uint8_t> bytes;
        // A file that cannot be read or is over 16 MiB is skipped, and the others still load.
        if (!ReadWholeFile(path.string(), bytes, kLargestListFile)) continue;
        ListFileContents contents = ParseListFile(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // A file without a name line still shows, under its file name.
        if (contents.name.empty()) contents.name = path.stem().string();
        CListEntry* entry =
            folder.AddEntry(std::make_unique<CListEntry>(contents.name, 0, kTypeMyList));
        if (entry == nullptr) break;
        // The path ties the entry to its file: the id is 0 for all of them, and two files may
        // carry the same name.
        entry->SetSecondText(path.string());
        CListModel& model = entry->CreateModel(kTypeMyList);
        model.title = contents.name;
        model.SetSymbolColumn();
        for (const std::string& symbol : contents.symbols) model.AddRow1(symbol);
        model.SetLoadState(kListLoaded);
    }
    // The import command is an entry without a model, added last so that it follows the lists.
    folder.AddEntry(std::make_unique<CListEntry>(kImportList, 0, kTypeMyList));
    folder.SetLoadState(kListLoaded);
    PostFolder(kMyLists, kListMyLists);
}

bool CServerLists::ImportList(std::string& lastFolder) {
    platform::ui::FileDialogRequest request;
    request.initialFolder = lastFolder;
    request.filter = "Text Files(*.txt;*.csv)|*.txt;*.csv|All Files(*.*)|*.*||";
    request.defaultExtension = "txt";
    if (platform::ui::GetDialogService().PromptFileName(nullptr, request) != platform::ui::kIdOk)
        return false;
    const fs::path chosen(request.path);
    // Set before the import runs, so the chosen folder is remembered even when the import fails; a
    // cancelled dialog leaves it as it was.
    if (chosen.has_parent_path()) lastFolder = chosen.parent_path().string();
    return ImportListFile(request.path);
}

bool CServerLists::ImportListFile(const std::string& source) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(source, bytes, kLargestListFile)) {
        Tell("The file \"" + source + "\" could not be read as a list.");
        return false;
    }
    const std::optional<std::string> target = NewListFileName(platform::UserDataFolder());
    std::error_code error;
    fs::create_directories(ListsFolder(), error);
    // The list takes the source's file name without folder and extension: "tech.csv" becomes
    // "tech".
    const std::string text = ImportedListText(
        fs::path(source).stem().string(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Having no free file name and failing to write end in the same message, and the folder is not
    // refreshed.
    if (!target ||
        !ReplaceWholeFile(*target, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
        Tell("The imported list could not be written to the folder \"" + ListsFolder().string() +
             "\".");
        return false;
    }
    RefreshMyLists();
    return true;
}

void CServerLists::DeleteListFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    // Refreshes whether or not the removal worked, so a file that is still there shows up again.
    RefreshMyLists();
}

void CServerLists::RebuildPairsFolder() {
    CListFolder& folder = GetFolder(kPairs);
    folder.DetachAllClients();
    folder.RemoveAll();
    for (int32_t i = 0; i < m_pairs.GetCount(); ++i) {
        const CPairSeries& pair = *m_pairs.GetAt(i);
        // Groups appear in the order of their first pair. Pairs in groups A, B and A give two
        // entries, A with two rows and B with one.
        CListEntry* group = folder.FindEntryByName(pair.group);
        if (group == nullptr) {
            group = folder.AddEntry(std::make_unique<CListEntry>(pair.group, 0, kTypePairs));
            if (group == nullptr) break;
            CListModel& model = group->CreateModel(kTypePairs);
            model.title = pair.group;
            model.SetSymbolColumn();
            model.SetLoadState(kListLoaded);
        }
        group->GetModel()->AddRow1(pair.name);
    }
    folder.AddEntry(std::make_unique<CListEntry>(kCreatePair, 0, kTypePairs));
    folder.SetLoadState(kListLoaded);
    PostFolder(kPairs, kListPairsFolder);
}
