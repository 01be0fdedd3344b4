/*
 * Keeps the pair definitions in one vector, appending those parsed from text at its end, and
 * stores definitions as files in one folder. LoadFolder sets that folder and has to come first,
 * since without it nothing is written or removed on disk. New, edited and imported pairs carry a
 * modified mark until SaveAll writes them, while a rename tries to write at once and a deletion
 * removes the file at once. The host, when set, is told to rebuild its folder after edits, imports
 * and deletions.
 */
#include "plotmere/core/pairs/pair_list.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/base/folders.h"
#include "plotmere/core/files/whole_file.h"
#include "plotmere/core/messages/user_prompts.h"
#include "plotmere/core/pairs/pair_dialog_service.h"
#include "plotmere/core/pairs/pair_file.h"
#include "plotmere/core/pairs/pair_import.h"
#include "plotmere/core/pairs/pair_list_host.h"

namespace fs = std::filesystem;

namespace {

// '*' is not among them, so a leg's weight stays in its text for ParseLeg.
constexpr std::string_view kSeparators = "-:;&.!@+";
// Far above any real pair file; a bigger file is not read into memory.
constexpr size_t kMaxPairFileBytes = 1 << 20;

// The extension is lower-cased first, so "X.PMP" counts too. An entry whose type can't be read is
// passed over.
bool IsPairFile(const fs::directory_entry& entry) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) return false;
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == kPairFileExtension;
}

bool ReadPairFile(const std::string& path, CPairSeries& pair) {
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes, kMaxPairFileBytes) && DecodePairFile(bytes, pair);
}

bool ConfirmReplace(const std::string& name) {
    return GetUserPrompts().AskYesNo(name + " Already exists. Replace it?");
}

}  // namespace

// Without a trailing separator, which LoadFolder adds itself.
std::string DefaultPairsFolder() {
    return platform::UserDataFolder() + "/Pairs";
}

// The pointer is good only until that pair is replaced or removed.
const CPairSeries* CPairList::GetAt(int32_t i) const {
    return i >= 0 && i < GetCount() ? pairs_[i].get() : nullptr;
}

// A plain scan, because the temporary pairs at the end are not in name order.
int32_t CPairList::IndexOf(const std::string& name) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (pairs_[i]->name == name) return i;
    return -1;
}

// Stops at the first temporary pair, so named pairs stay ahead of them: with "#A-B", "#E-F" and a
// temporary "#C-D", "#G-H" goes to 2.
int32_t CPairList::InsertionPoint(const CPairSeries& pair) const {
    int32_t i = 0;
    while (i < GetCount() && !pairs_[i]->temporary && pairs_[i]->name < pair.name) ++i;
    return i;
}

int32_t CPairList::Insert(std::unique_ptr<CPairSeries> pair) {
    // Found before the move below, which leaves the pointer null.
    const int32_t i = InsertionPoint(*pair);
    pairs_.insert(pairs_.begin() + i, std::move(pair));
    return i;
}

std::string CPairList::PathOf(const std::string& name) const {
    return folder_ + PairFileName(name);
}

void CPairList::LoadFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    folder_ = path + "/";
    // Stepped with an error code: a folder that can't be read further ends
    // the search instead of throwing.
    for (fs::directory_iterator it(path, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (!IsPairFile(*it)) continue;
        auto pair = std::make_unique<CPairSeries>();
        if (!ReadPairFile(it->path().string(), *pair)) continue;
        // Decoding leaves the mark at its default of 1; uncleared, SaveAll would rewrite every
        // loaded file.
        pair->modified = 0;
        // When two files hold the same name, the one read later wins.
        AddPair(std::move(pair), true);
    }
}

// The mark is cleared only after a successful write, so a failed one is tried again by the next
// SaveAll.
bool CPairList::Save(CPairSeries& pair) {
    if (folder_.empty() || !ReplaceWholeFile(PathOf(pair.name), EncodePairFile(pair))) return false;
    pair.modified = 0;
    return true;
}

// One failure doesn't stop the rest from being written.
bool CPairList::SaveAll() {
    bool saved = !folder_.empty();
    for (auto& pair : pairs_)
        if (pair->modified == 1 && !Save(*pair)) saved = false;
    return saved;
}

// Pair names that differ may share a file name once made safe ("#A/B" and
// "#A_B"); a file that holds another pair is not ours to remove.
void CPairList::RemoveFile(const std::string& name) const {
    if (folder_.empty()) return;
    const std::string path = PathOf(name);
    CPairSeries stored;
    if (!ReadPairFile(path, stored) || stored.name != name) return;
    std::error_code ignored;
    fs::remove(path, ignored);
}

// A parsed pair is named by the whole text, so asking again finds it instead of adding another.
int32_t CPairList::FindPair(const std::string& name) {
    const int32_t i = IndexOf(name);
    return i >= 0 ? i : AddParsedPair(name);
}

// For "#IBM*2:MSFT" the separator is at 6: the long side is the 5 characters from 1, "IBM*2", and
// the short side is "MSFT".
int32_t CPairList::AddParsedPair(const std::string& text) {
    const size_t separator = text.find_first_of(kSeparators);
    if (separator == std::string::npos) return -1;
    const std::string_view longText =
        separator > 0 ? std::string_view(text).substr(1, separator - 1) : std::string_view();
    CPairLeg longLeg = ParseLeg(longText);
    CPairLeg shortLeg = ParseLeg(std::string_view(text).substr(separator + 1));
    // A side without a symbol could never be requested.
    if (longLeg.symbol.empty() || shortLeg.symbol.empty()) return -1;
    auto pair = std::make_unique<CPairSeries>();
    pair->name = text;
    pair->longLegs.push_back(std::move(longLeg));
    pair->shortLegs.push_back(std::move(shortLeg));
    // Keeps SaveAll from writing the pair to a file.
    pair->modified = 0;
    pair->temporary = 1;
    pairs_.push_back(std::move(pair));
    return GetCount() - 1;
}

// A lookup that can grow the list, since FindPair may add a temporary pair. Its -1 for text that
// doesn't parse becomes null in GetAt.
bool CPairList::GetFirstLongSymbol(const std::string& name, std::string& symbol) {
    const CPairSeries* pair = GetAt(FindPair(name));
    if (!pair || pair->longLegs.empty()) return false;
    symbol = pair->longLegs.front().symbol;
    return true;
}

int32_t CPairList::AddPair(std::unique_ptr<CPairSeries> pair, bool replace) {
    const int32_t existing = IndexOf(pair->name);
    if (existing < 0) return Insert(std::move(pair));
    if (!replace && !ConfirmReplace(pair->name)) return -1;
    pairs_[existing] = std::move(pair);
    return existing;
}

bool CPairList::EditPair(int32_t i) {
    if (i == -1) {
        auto pair = std::make_unique<CPairSeries>();
        if (GetPairDialogService().RunCreatePairDialog(*pair) != CPairDialogService::kIdOk)
            return false;
        pair->modified = 1;
        // Copied because the pair is moved into the list before the host is told.
        const std::string name = pair->name;
        if (AddPair(std::move(pair), false) < 0) return false;
        RebuildFolder();
        Updated(name);
        return true;
    }
    if (!GetAt(i)) return false;
    // The dialog works on a copy, so cancelling leaves the listed pair untouched.
    CPairSeries edited = *pairs_[i];
    if (GetPairDialogService().RunCreatePairDialog(edited) != CPairDialogService::kIdOk)
        return false;
    // Set before Rename, so that a failed write there still leaves the pair marked for SaveAll.
    edited.modified = 1;
    const std::string oldName = pairs_[i]->name;
    if (edited.name == oldName) {
        *pairs_[i] = std::move(edited);
        RebuildFolder();
        Updated(oldName);
        return true;
    }
    if (!Rename(i, edited)) return false;
    RebuildFolder();
    Reloaded(oldName);
    return true;
}

// A renamed pair's old file goes, or the old definition would come back at
// the next start; the new one is written first so that a crash between the
// two loses nothing (a failed write is tried again by SaveAll). Taking the
// name of another pair replaces that pair, as adding one would.
bool CPairList::Rename(int32_t i, CPairSeries& edited) {
    // Never i itself: EditPair comes here only when the name has changed, and the two erasures
    // below rely on that.
    const int32_t other = IndexOf(edited.name);
    if (other >= 0 && !ConfirmReplace(edited.name)) return false;
    const std::string oldName = pairs_[i]->name;
    auto pair = std::make_unique<CPairSeries>(std::move(edited));
    Save(*pair);
    if (PairFileName(oldName) != PairFileName(pair->name)) RemoveFile(oldName);
    // The higher index goes first so that the lower stays valid: for i = 1 and other = 3, 3 is
    // erased, then 1. With other at -1 only i goes.
    pairs_.erase(pairs_.begin() + std::max(i, other));
    if (other >= 0) pairs_.erase(pairs_.begin() + std::min(i, other));
    // A temporary pair returns to the end, because InsertionPoint takes the first one as the end
    // of the named pairs.
    if (pair->temporary) {
        pairs_.push_back(std::move(pair));
    } else {
        Insert(std::move(pair));
    }
    return true;
}

void CPairList::ImportPairs() {
    const std::optional<std::string> path =
        GetUserPrompts().ChooseFileToOpen("Text Files(*.txt)|*.txt|All Files(*.*)|*.*||", "txt");
    if (!path) return;
    std::string group = "Imported";
    if (GetPairDialogService().RunDestinationFolderDialog(group) != CPairDialogService::kIdOk)
        return;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(*path, bytes)) return;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Imported pairs replace those of the same name without asking, and reach their files at the
    // next SaveAll.
    for (CPairSeries& pair : ParseImportedPairs(text, group))
        AddPair(std::make_unique<CPairSeries>(std::move(pair)), true);
    RebuildFolder();
}

bool CPairList::DeletePair(int32_t i) {
    if (!GetAt(i)) return false;
    // A copy, since the name is still needed after the pair is erased.
    const std::string name = pairs_[i]->name;
    RemoveFile(name);
    pairs_.erase(pairs_.begin() + i);
    RebuildFolder();
    Reloaded(name);
    return true;
}

void CPairList::DeleteGroup(const std::string& group) {
    // Runs backwards so that an erasure shifts only pairs already visited.
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        if (pairs_[i]->group != group) continue;
        const std::string name = pairs_[i]->name;
        Reloaded(name);
        RemoveFile(name);
        pairs_.erase(pairs_.begin() + i);
    }
    RebuildFolder();
}

void CPairList::RebuildFolder() {
    if (host_) host_->RebuildPairsFolder();
}

void CPairList::Updated(const std::string& name) {
    if (host_) host_->NotifySymbolUpdated(name);
}

void CPairList::Reloaded(const std::string& name) {
    if (host_) host_->NotifySymbolReloaded(name);
}
