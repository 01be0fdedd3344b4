/*
 * Holds one level of the list tree and searches or updates everything beneath it by recursion
 * through the entries' sub-folders. Walks go through m_entries, whose raw pointers serve owning
 * and referring folders alike, while m_owned holds the lifetimes and stays empty in a referring
 * folder. An entry referred to must therefore outlive its stay in that folder.
 */
#include "plotmere/windows/lists/list_folder.h"

#include <stdexcept>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"

CListFolder::CListFolder(std::string name, bool ownsEntries)
    : m_name(std::move(name)), m_ownsEntries(ownsEntries) {}

CListFolder::~CListFolder() {
    RemoveAll();
    // Queued notices can carry this folder's address in lParam; one handled after the destructor
    // would use a dangling pointer.
    platform::ui::DiscardPostedMessages(kWmListNotify,
                                        reinterpret_cast<platform::ui::LPARAM>(this));
}

CListEntry* CListFolder::AddEntry(std::unique_ptr<CListEntry> entry) {
    if (!m_ownsEntries || m_entries.size() >= kMostEntries) return nullptr;
    // The raw pointer is read before the move empties the unique_ptr. The entry itself stays put
    // on the heap, so the pointer holds even when m_owned reallocates.
    m_entries.push_back(entry.get());
    m_owned.push_back(std::move(entry));
    return m_entries.back();
}

bool CListFolder::AddReference(CListEntry& entry) {
    if (m_ownsEntries || m_entries.size() >= kMostEntries) return false;
    m_entries.push_back(&entry);
    return true;
}

CListEntry& CListFolder::GetAt(size_t index) const {
    if (index >= m_entries.size()) throw std::invalid_argument("list folder index");
    return *m_entries[index];
}

void CListFolder::RemoveAll() {
    m_entries.clear();
    while (!m_owned.empty()) m_owned.pop_back();
}

template <typename Match>
CListEntry* CListFolder::FindFirst(const Match& match) const {
    for (CListEntry* entry : m_entries) {
        if (match(*entry)) return entry;
        // With entries A (holding X) and B, the order is A, X, B, so a match on X beats one on B.
        // A folder entry that fails the test still has its contents searched.
        if (const CListFolder* sub = entry->GetSubFolder()) {
            if (CListEntry* found = sub->FindFirst(match)) return found;
        }
    }
    return nullptr;
}

CListEntry* CListFolder::FindEntryById(int32_t id) const {
    return FindFirst([id](const CListEntry& e) { return !e.GetSubFolder() && e.GetId() == id; });
}

CListEntry* CListFolder::FindFolderEntryById(int32_t id) const {
    return FindFirst([id](const CListEntry& e) { return e.GetSubFolder() && e.GetId() == id; });
}

CListEntry* CListFolder::FindEntryByName(std::string_view name) const {
    return FindFirst([name](const CListEntry& e) { return e.GetName() == name; });
}

CListEntry* CListFolder::FindFolderEntryByName(std::string_view name) const {
    return FindFirst(
        [name](const CListEntry& e) { return e.GetSubFolder() && e.GetName() == name; });
}

CListEntry* CListFolder::FindEntryByModel(const CListModel* model) const {
    // Entries without a model return null from GetModel, so a null argument would otherwise match
    // the first of them.
    if (model == nullptr) return nullptr;
    return FindFirst([model](const CListEntry& e) { return e.GetModel() == model; });
}

int32_t CListFolder::FindLastIndexById(int32_t id) const {
    // The index drops right after the test: three entries give 2, 1, 0, and an empty folder never
    // enters the loop, so the unsigned value is never used after wrapping.
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i]->GetId() == id) return static_cast<int32_t>(i);
    }
    return -1;
}

bool CListFolder::AllSubFoldersLoaded() const {
    for (const CListEntry* entry : m_entries) {
        const CListFolder* sub = entry->GetSubFolder();
        if (sub && sub->GetLoadState() == kListNeverRequested) return false;
    }
    return true;
}

bool CListFolder::LookupSymbolName(std::string_view symbol, std::string* name) const {
    for (const CListEntry* entry : m_entries) {
        if (const CListModel* model = entry->GetModel(); model && model->LookupName(symbol, name))
            return true;
        if (const CListFolder* sub = entry->GetSubFolder();
            sub && sub->LookupSymbolName(symbol, name))
            return true;
    }
    return false;
}

void CListFolder::ReapplyConditions() const {
    for (CListEntry* entry : m_entries) entry->ReapplyConditions();
}

void CListFolder::DetachAllClients() const {
    for (CListEntry* entry : m_entries) entry->DetachClients();
}
