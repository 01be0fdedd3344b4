/*
 * Fills the navigator's folders by asking the server for directories and lists, and hands the
 * answers over from the receiver thread to the interface thread. OnListText and OnLoggedOn only
 * queue a Pending under m_pendingMutex and post a wake-up; ApplyReplies later takes the queue and
 * changes the folders. Windows join a list through Attach, which either announces it or asks for
 * it, depending on the model's load state. A reload empties the server's folders before the
 * directories are requested, so that the answers meet empty folders.
 */
#include "plotmere/server/lists/server_lists.h"

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/server/holiday_file.h"
#include "plotmere/server/protocol/request_lines.h"

namespace {

// The order must follow the Folder enum, as the enum value is the index here and in m_folders.
constexpr const char* kFolderNames[] = {
    "Quenlor Scans",
    "Custom Scans",
    "Hidden",
    "SECTORS/Groups - Indexes",
    "SECTORS/Groups - Members",
    "Indexes",
    "Indexes - Members",
    "Pairs",
    "ETFs",
    "ETFs - Members",
    "My Lists",
    "*Favorites",
};
// Catches a folder added to the enum without a name; it checks the count, not the order.
static_assert(std::size(kFolderNames) == CServerLists::kFolderCount);

// The folders the server fills, emptied for a reload.
constexpr CServerLists::Folder kServerFolders[] = {
    CServerLists::kQuenlorScans,  CServerLists::kCustomScans,   CServerLists::kHidden,
    CServerLists::kSectorIndexes, CServerLists::kSectorMembers, CServerLists::kIndexes,
    CServerLists::kIndexMembers,  CServerLists::kEtfs,          CServerLists::kEtfMembers,
};

// The folders whose lists are asked for again after a new logon.
constexpr CServerLists::Folder kRequestedFolders[] = {
    CServerLists::kQuenlorScans, CServerLists::kCustomScans, CServerLists::kHidden,
    CServerLists::kSectorMembers};

// The replies' wake-up: 0x81F6 to the lists themselves, with a wParam no
// list notice uses.
constexpr platform::ui::WPARAM kApplyReplies = 0;

}  // namespace

const char* CServerLists::FolderName(Folder folder) {
    // kFolderCount and anything above it give an empty name instead of reading past the table.
    return folder < kFolderCount ? kFolderNames[folder] : "";
}

CServerLists::CServerLists(Host& host, CSectorGroupTable& sectors, const CPairList& pairs)
    : m_host(host), m_sectors(sectors), m_pairs(pairs) {
    for (size_t i = 0; i < kFolderCount; ++i) {
        // The favourites refer to scans the scan folders own.
        m_folders[i] = std::make_unique<CListFolder>(kFolderNames[i], i != kFavorites);
    }
    // The marker is set once here; emptying and refilling the folder later goes through the same
    // CListFolder object.
    GetFolder(kFavorites).marker = true;
}

// The favourites go first: they point into the scan folders.
CServerLists::~CServerLists() {
    GetFolder(kFavorites).RemoveAll();
}

void CServerLists::SetListWindow(platform::ui::WindowHandle window) {
    // Stored before the rebuilds below, because the notices they post go to this window.
    m_listWindow = window;
    LoadHolidays();
    ClearServerFolders();
    RebuildPairsFolder();
    RefreshMyLists();
    RequestDirectories();
}

void CServerLists::ReloadLists() {
    // Posted before anything is emptied, so this notice is queued ahead of those of the rebuilds.
    PostToListWindow(kListDetached, nullptr);
    ClearServerFolders();
    RebuildPairsFolder();
    RefreshMyLists();
    RequestDirectories();
}

void CServerLists::ClearServerFolders() {
    // The favourites only refer to entries of the scan folders, so they have to go before their
    // owners are emptied below.
    GetFolder(kFavorites).RemoveAll();
    for (const Folder folder : kServerFolders) {
        CListFolder& f = GetFolder(folder);
        // Clients are let go while the entries still exist; after RemoveAll there would be nothing
        // left to detach them from.
        f.DetachAllClients();
        f.RemoveAll();
        f.SetLoadState(kListNeverRequested);
    }
    // The set holds plain pointers to models, which must not outlive the lists just removed: a new
    // model at the same address would pass for one whose answer has already begun.
    m_filling.clear();
    m_sectorFoldersPosted = false;
}

void CServerLists::RequestDirectories() {
    for (const Directory directory : {Directory::kReports, Directory::kSectors, Directory::kIndexes,
                                      Directory::kIndexMembers, Directory::kEtfs}) {
        m_host.QueueListRequest(DirectoryPayload(directory));
    }
}

bool CServerLists::RequestList(CListEntry& entry) {
    CListModel* model = entry.GetModel();
    // Without a logon the load state stays as it was, so a list never requested can still be asked
    // for by a later Attach.
    if (model == nullptr || !m_host.IsLoggedOn()) return false;
    switch (model->GetListType()) {
        case kTypeReport:
            m_host.QueueListRequest(ReportDefinitionPayload(entry.GetId()));
            break;
        case kTypeMembers:
            m_host.QueueListRequest(ListPayload(entry.GetId()));
            break;
        default:
            return false;
    }
    // Reached only when a request was queued. From here on Attach doesn't ask again, and
    // RequestLoadedLists will repeat the request after a new logon.
    model->SetLoadState(kListRequested);
    return true;
}

// Lists that were loaded, or asked for on a connection that went before its
// answer came, are asked for again.
void CServerLists::RequestLoadedLists() {
    for (const Folder folder : kRequestedFolders) RequestLoadedLists(GetFolder(folder));
}

void CServerLists::RequestLoadedLists(const CListFolder& folder) {
    for (CListEntry* entry : folder.Entries()) {
        const CListModel* model = entry->GetModel();
        // Lists nobody has asked for stay unrequested, which keeps a new logon from fetching every
        // list the directories named.
        if (model != nullptr && model->GetLoadState() != kListNeverRequested) RequestList(*entry);
        // Scans keep their lists in sub-folders, so the walk goes down into each of them.
        if (const CListFolder* sub = entry->GetSubFolder()) RequestLoadedLists(*sub);
    }
}

CListModel* CServerLists::Attach(CListEntry* entry, platform::ui::WindowHandle window) {
    if (entry == nullptr || entry->GetModel() == nullptr) return nullptr;
    CListModel* model = entry->GetModel();
    // The window becomes a client before the state is looked at, so it is already registered when
    // a request goes out. A list that is requested but not loaded needs neither branch below: its
    // answer is still awaited.
    entry->AddClient(window);
    if (model->GetLoadState() == kListLoaded) {
        entry->PostReady(window);
    } else if (model->GetLoadState() == kListNeverRequested) {
        RequestList(*entry);
    }
    return model;
}

CListModel* CServerLists::AttachHiddenList(std::string_view name,
                                           platform::ui::WindowHandle window) {
    // An unknown name may find no entry; Attach takes the null and returns null.
    return Attach(GetFolder(kHidden).FindEntryByName(name), window);
}

CListModel* CServerLists::AttachSectorList(int32_t id, platform::ui::WindowHandle window) {
    return Attach(GetFolder(kSectorMembers).FindEntryById(id), window);
}

void CServerLists::RemoveHiddenListClient(const CListModel* model,
                                          platform::ui::WindowHandle window) {
    if (CListEntry* entry = GetFolder(kHidden).FindEntryByModel(model)) entry->RemoveClient(window);
}

void CServerLists::RemoveSectorListClient(const CListModel* model,
                                          platform::ui::WindowHandle window) {
    if (CListEntry* entry = GetFolder(kSectorMembers).FindEntryByModel(model))
        entry->RemoveClient(window);
}

bool CServerLists::LookupIndexName(std::string_view symbol, std::string* name) const {
    return GetFolder(kIndexes).LookupSymbolName(symbol, name);
}

void CServerLists::PostToListWindow(uint32_t wParam, const void* object) const {
    platform::ui::PostMessage(m_listWindow, kWmListNotify, wParam,
                              reinterpret_cast<platform::ui::LPARAM>(object));
}

void CServerLists::PostFolder(Folder folder, uint32_t wParam) const {
    PostToListWindow(wParam, &GetFolder(folder));
}

void CServerLists::OnListText(std::string_view code, const ListBody& body) {
    // Parsing happens here on the receiver thread and yields a value of its own, so no folder or
    // model is touched. A text that gives no reply is dropped without a wake-up.
    std::optional<ListReply> reply = ReadListReply(code, body);
    if (!reply) return;
    Queue({std::make_unique<ListReply>(std::move(*reply)), false, false});
}

void CServerLists::OnLoggedOn(bool reloadAll) {
    // A logon goes through the same queue as the replies, so it takes effect after those received
    // before it and ahead of those that follow.
    Queue({nullptr, true, reloadAll});
}

void CServerLists::Queue(Pending pending) {
    {
        std::lock_guard lock(m_pendingMutex);
        m_pending.push_back(std::move(pending));
    }
    // Posted after the lock is released and once per queued item. If three items are queued before
    // the first wake-up is handled, that one applies all three and the other two find an empty
    // queue.
    platform::ui::PostMessage(m_wake.Get(), kWmListNotify, kApplyReplies, 0);
}

platform::ui::LRESULT CServerLists::OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                              platform::ui::LPARAM) {
    if (message == kWmListNotify && wParam == kApplyReplies) ApplyReplies();
    return 0;
}

void CServerLists::ApplyReplies() {
    std::deque<Pending> pending;
    {
        std::lock_guard lock(m_pendingMutex);
        // The whole queue is taken in one swap, so the lock is not held while replies are applied
        // and the receiver can go on queuing. Items added meanwhile wait for their own wake-up.
        pending.swap(m_pending);
    }
    for (const Pending& p : pending) {
        // An item without a reply is a logon. A full reload needs a list window; without one, even
        // a logon with reloadAll only repeats the requests for lists asked for earlier.
        if (p.reply) {
            Apply(*p.reply);
        } else if (p.reloadAll && m_listWindow != platform::ui::kNoWindow) {
            ReloadLists();
        } else {
            RequestLoadedLists();
        }
    }
}
