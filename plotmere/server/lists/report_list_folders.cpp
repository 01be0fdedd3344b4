/*
 * Changes go to m_reportList first and are then carried over to the folders: batch changes to the
 * `batch` mark of the scans' folders, favourite changes to a rebuilt favourites folder. The two
 * sides are tied by scan name alone, so the report list may hold a name that no folder has, and
 * that entry then marks nothing. Adding or removing one batch name touches only the scan found by
 * that name, while loading or replacing the set runs through all scans again. The name lookups and
 * walks cover the two scan folders and pass over entries without a sub-folder.
 */
#include "plotmere/server/lists/server_lists.h"

// The report list and what it marks in the folders: the scans in the batch
// list and the favourites.

bool CServerLists::LoadBatchReports(const std::string& path) {
    // The marks are set again even when loading fails: the list is empty then, so every scan loses
    // its mark.
    const bool loaded = m_reportList.Load(path);
    MarkBatchScans();
    return loaded;
}

bool CServerLists::SaveBatchReports(const std::string& path) {
    return m_reportList.Save(path);
}

void CServerLists::FreeBatchReports() {
    m_reportList.Clear();
}

void CServerLists::AddBatchReport(std::string_view name) {
    m_reportList.Add(name, CReportList::kBatch);
    // The flag is kept even when no scan has the name yet; a later MarkBatchScans can still mark
    // it.
    if (CListFolder* scan = FindScanFolder(name)) scan->batch = true;
}

void CServerLists::RemoveBatchReport(std::string_view name) {
    m_reportList.Remove(name, CReportList::kBatch);
    if (CListFolder* scan = FindScanFolder(name)) scan->batch = false;
}

std::vector<std::string> CServerLists::GetBatchReports() const {
    return m_reportList.Names(CReportList::kBatch);
}

void CServerLists::SetBatchReports(const std::vector<std::string>& names) {
    m_reportList.SetBatch(names);
    MarkBatchScans();
}

void CServerLists::AddFavorite(std::string_view name) {
    m_reportList.Add(name, CReportList::kFavorite);
    RebuildFavorites();
}

void CServerLists::RemoveFavorite(std::string_view name) {
    m_reportList.Remove(name, CReportList::kFavorite);
    RebuildFavorites();
}

void CServerLists::RemoveFavoriteById(int32_t id) {
    for (const Folder folder : {kQuenlorScans, kCustomScans}) {
        for (const CListEntry* scan : GetFolder(folder).Entries()) {
            const CListFolder* lists = scan->GetSubFolder();
            // The id belongs to a list inside a scan, while favourites are kept by scan name, so
            // the scan holding the id is looked up first. The first match ends the search, and an
            // unknown id changes nothing and posts nothing.
            if (lists != nullptr && lists->FindEntryById(id) != nullptr) {
                RemoveFavorite(scan->GetName());
                return;
            }
        }
    }
}

bool CServerLists::FindFavorite(std::string_view name) const {
    return m_reportList.Has(name, CReportList::kFavorite);
}

std::vector<std::string> CServerLists::GetScanNames() const {
    std::vector<std::string> names;
    for (const Folder folder : {kQuenlorScans, kCustomScans}) {
        for (const CListEntry* scan : GetFolder(folder).Entries()) {
            if (scan->GetSubFolder() != nullptr) names.push_back(scan->GetName());
        }
    }
    return names;
}

CListEntry* CServerLists::FindScanEntry(std::string_view name) const {
    for (const Folder folder : {kQuenlorScans, kCustomScans}) {
        for (CListEntry* scan : GetFolder(folder).Entries()) {
            // A name found in both folders gives the scan of kQuenlorScans, which is searched
            // first.
            if (scan->GetSubFolder() != nullptr && scan->GetName() == name) return scan;
        }
    }
    return nullptr;
}

CListFolder* CServerLists::FindScanFolder(std::string_view name) const {
    const CListEntry* scan = FindScanEntry(name);
    return scan != nullptr ? scan->GetSubFolder() : nullptr;
}

void CServerLists::MarkBatchScans() {
    for (const Folder folder : {kQuenlorScans, kCustomScans}) {
        for (const CListEntry* scan : GetFolder(folder).Entries()) {
            // The mark is assigned both ways, so scans that left the batch list are cleared as
            // well as new ones set.
            if (CListFolder* lists = scan->GetSubFolder())
                lists->batch = m_reportList.Has(scan->GetName(), CReportList::kBatch);
        }
    }
}

// The first list of every favourite scan, in the report list's order.
void CServerLists::RebuildFavorites() {
    CListFolder& favorites = GetFolder(kFavorites);
    // Rebuilt from nothing each time, which keeps the report list's order. With favourites A, B
    // and C and no scan named B, the folder ends up with A's and C's first lists; B stays in the
    // report list.
    favorites.RemoveAll();
    for (const std::string& name : m_reportList.Names(CReportList::kFavorite)) {
        const CListFolder* scan = FindScanFolder(name);
        if (scan == nullptr) continue;
        for (CListEntry* entry : scan->Entries()) {
            // Entries without a model are no lists, so the search goes on to the first one that
            // has a model.
            if (entry->GetModel() == nullptr) continue;
            favorites.AddReference(*entry);
            break;
        }
    }
    // Posted even when the folder came out empty, so the window also hears of the last favourite
    // going.
    PostFolder(kFavorites, kListFavorites);
}

void CServerLists::ApplyConditionsToReports() {
    for (const Folder folder :
         {kQuenlorScans, kCustomScans, kHidden, kSectorMembers, kSectorIndexes})
        GetFolder(folder).ReapplyConditions();
}
