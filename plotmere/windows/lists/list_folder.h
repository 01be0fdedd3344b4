#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/windows/lists/list_entry.h"

// A node of the list tree: named entries in order, each a list or a
// sub-folder. A folder owns its entries unless it only refers to lists that
// other folders own (the favourites). Touched on the interface thread only.
//
// The searches walk the entries in order, depth first, descending into an
// entry's sub-folder right after testing the entry; the first match wins.
class CListFolder {
public:
    // A folder holds at most this many entries; what comes beyond is dropped.
    static constexpr size_t kMostEntries = 100000;

    explicit CListFolder(std::string name, bool ownsEntries = true);
    // Deletes the owned entries, last first, and withdraws the 0x81F6
    // notices still queued that name this folder.
    ~CListFolder();
    CListFolder(const CListFolder&) = delete;
    CListFolder& operator=(const CListFolder&) = delete;

    const std::string& GetName() const { return m_name; }
    bool OwnsEntries() const { return m_ownsEntries; }
    // 0 while its contents were never asked for (kListNeverRequested), else
    // as a model's.
    int32_t GetLoadState() const { return m_loadState; }
    void SetLoadState(int32_t state) { m_loadState = state; }
    // The library tree's marks: a scan that is in the batch-print list; a
    // folder that is a scan (it can be batch-printed or made a favourite); a
    // folder whose lists can be taken out of the favourites.
    bool batch = false;
    bool scan = false;
    bool marker = false;

    // An owning folder takes the entry; null (the entry deleted) beyond
    // kMostEntries or when the folder does not own its entries.
    CListEntry* AddEntry(std::unique_ptr<CListEntry> entry);
    // A folder that does not own its entries refers to one; false beyond
    // kMostEntries or when the folder owns its entries.
    bool AddReference(CListEntry& entry);
    // Deletes the owned entries, last first, and empties the folder.
    void RemoveAll();

    size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    // Throws std::invalid_argument for an index outside the folder.
    CListEntry& GetAt(size_t index) const;
    std::span<CListEntry* const> Entries() const { return m_entries; }

    // The first leaf (entry without a sub-folder) with the id; folder entries
    // never match.
    CListEntry* FindEntryById(int32_t id) const;
    // The first entry with a sub-folder and the id; leaves never match.
    CListEntry* FindFolderEntryById(int32_t id) const;
    // The first entry, leaf or folder, of exactly that name.
    CListEntry* FindEntryByName(std::string_view name) const;
    // The same among entries with a sub-folder.
    CListEntry* FindFolderEntryByName(std::string_view name) const;
    // The first entry holding the model.
    CListEntry* FindEntryByModel(const CListModel* model) const;
    // The index of the last entry of this folder (not its sub-folders) with
    // the id; -1 when none.
    int32_t FindLastIndexById(int32_t id) const;
    // False while a sub-folder of an entry of this folder (one level) was
    // never asked for.
    bool AllSubFoldersLoaded() const;
    // The name of the symbol in the first model that lists it
    // (CListModel::LookupName), sub-folders searched in turn.
    bool LookupSymbolName(std::string_view symbol, std::string* name) const;

    // Every entry's ReapplyConditions and DetachClients.
    void ReapplyConditions() const;
    void DetachAllClients() const;

private:
    template <typename Match>
    CListEntry* FindFirst(const Match& match) const;

    std::string m_name;
    bool m_ownsEntries;
    int32_t m_loadState = kListNeverRequested;
    std::vector<CListEntry*> m_entries;
    std::vector<std::unique_ptr<CListEntry>> m_owned;
};
