/*
 * Saves and loads a batch print list as a tagged file: a version item, a group of page numbering
 * values, then a group with a name count and the names. The loader reads in the order the saver
 * writes, so a change to one needs the same change in the other. A load gives a complete list or
 * nothing, with faults in the contents reported by one shared message.
 */
#include "plotmere/dialogs/settings/batch_print_list_file.h"

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"

namespace {

// These numbers are stored in the files; a changed tag would no longer match lists already saved.
constexpr int32_t kTagVersion = 100;
constexpr int32_t kVersion = 1000;
constexpr int32_t kTagPageNumbers = 239;
constexpr int32_t kTagStartingPage = 240;
constexpr int32_t kTagRestart = 241;
constexpr int32_t kTagCount = 131;
constexpr int32_t kTagName = 212;

constexpr const char* kDamaged = "The file is damaged or not a batch print list.";

bool IsInt(const CTaggedItem* item) {
    return item != nullptr && item->GetType() == CTaggedItem::kInt;
}

// The numbering group: each value by its tag, others skipped. False when the
// file holds no such group.
bool ReadNumbering(CTaggedFile& file, BatchPrintList& list) {
    file.BeginGroup();
    const bool there = !file.IsGroupMissing();
    while (const CTaggedItem* item = file.ReadItem()) {
        // A value of another type is passed over, leaving its field as it was; when a tag repeats,
        // the last one counts.
        if (!IsInt(item)) continue;
        switch (item->GetTag()) {
            case kTagPageNumbers:
                list.pageNumbers = item->GetInt();
                break;
            case kTagStartingPage:
                list.startingPage = item->GetInt();
                break;
            case kTagRestart:
                list.restart = item->GetInt();
                break;
            default:
                break;
        }
    }
    file.EndGroup();
    return there;
}

// The report group; false when it promises more names than it holds.
bool ReadReports(CTaggedFile& file, BatchPrintList& list) {
    file.BeginGroup();
    const CTaggedItem* item = file.ReadItem();
    bool whole = true;
    // If the group doesn't start with an integer count, the reports stay unset, and that alone
    // doesn't fail the load.
    if (item != nullptr && item->GetTag() == kTagCount && IsInt(item)) {
        const int32_t count = item->GetInt();
        std::vector<std::string> names;
        // The count only bounds what is read; the names themselves must be there.
        while (static_cast<int32_t>(names.size()) < count) {
            item = file.ReadItem();
            if (item == nullptr) break;
            if (item->GetTag() == kTagName && item->GetType() == CTaggedItem::kString) {
                names.emplace_back(item->GetText());
            }
        }
        // A count of 3 with two names ends the loop on the null item and compares 2 with 3; a
        // count of -1 reads nothing and fails the first test.
        whole = count >= 0 && static_cast<int32_t>(names.size()) == count;
        list.reports = std::move(names);
    }
    if (file.IsGroupMissing()) whole = false;
    file.EndGroup();
    return whole;
}

}  // namespace

bool SaveBatchPrintList(const std::string& path, const BatchPrintList& list, std::string* error) {
    return WriteTaggedFileReplacing(
        path,
        [&](CTaggedFile& file) {
            file.WriteInt(kTagVersion, kVersion);
            file.BeginGroup();
            file.WriteInt(kTagPageNumbers, list.pageNumbers);
            file.WriteInt(kTagStartingPage, list.startingPage);
            file.WriteInt(kTagRestart, list.restart);
            file.EndGroup();
            file.BeginGroup();
            const std::vector<std::string> none;
            // An unset list is written as count 0, so it loads back as set but empty.
            const std::vector<std::string>& names = list.reports ? *list.reports : none;
            file.WriteInt(kTagCount, static_cast<int32_t>(names.size()));
            for (const std::string& name : names) file.WriteString(kTagName, name);
            file.EndGroup();
        },
        error);
}

std::optional<BatchPrintList> LoadBatchPrintList(const std::string& path, std::string* error) {
    CTaggedFile file;
    if (!file.Open(path, CTaggedFile::kModeRead, error)) return std::nullopt;
    const CTaggedItem* first = file.ReadItem();
    BatchPrintList list;
    bool whole = first != nullptr && first->GetTag() == kTagVersion && IsInt(first);
    if (whole) {
        // The order matters: the groups are read as they lie in the file, and IsReadWhole is asked
        // only once both have been read.
        whole = ReadNumbering(file, list) && ReadReports(file, list) && file.IsReadWhole();
    }
    if (!whole) {
        if (error != nullptr) *error = kDamaged;
        return std::nullopt;
    }
    return list;
}
