#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_handle.h"
#include "plotmere/server/connection/reply_handlers.h"
#include "plotmere/server/lists/list_replies.h"
#include "plotmere/server/lists/report_list.h"
#include "plotmere/server/sectors/sector_group_table.h"
#include "plotmere/windows/lists/list_folder.h"
#include "plotmere/windows/lists/list_source.h"

class CPairList;

// The navigator's folders of lists: the server's scans and reports, the
// sector and group directories, indexes, ETFs, pairs, the user's own list
// files and the favourites; with the report list of "BatchReports.dat". The
// server connection owns one and hands it the list replies.
//
// Threads: the receiver reads each reply into detached values
// (ReadListReply) and queues them; the interface thread applies them to the
// folders in order when the posted wake-up arrives (or ApplyReplies is
// called), then tells the windows through 0x81F6. Everything else here runs
// on the interface thread; folders and models are never touched elsewhere.
class CServerLists final : public ServerListHandler,
                           public IListSource,
                           private platform::ui::MessageTarget {
public:
    // What the lists ask of the connection.
    class Host {
    public:
        virtual ~Host() = default;
        // Queues a list request line (DAR) with the payload.
        virtual void QueueListRequest(std::string_view payload) = 0;
        virtual bool IsLoggedOn() const = 0;
        // 0x81F4 to the notify window.
        virtual void PostEvent(uint32_t wParam, platform::ui::LPARAM lParam) const = 0;
        // The "Indexes" folder is complete: the index names it holds can be
        // looked up (LookupIndexName). On the interface thread.
        virtual void OnIndexListsLoaded() = 0;
    };

    // The twelve folders, in the navigator's order.
    enum Folder : size_t {
        kQuenlorScans,
        kCustomScans,
        kHidden,
        kSectorIndexes,
        kSectorMembers,
        kIndexes,
        kIndexMembers,
        kPairs,
        kEtfs,
        kEtfMembers,
        kMyLists,
        kFavorites,
        kFolderCount,
    };
    // "Quenlor Scans", ..., "*Favorites".
    static const char* FolderName(Folder folder);

    // The list types (and entry kinds) of the folders' lists.
    static constexpr int32_t kTypeReport = 0;       // scans, hidden, index and ETF members
    static constexpr int32_t kTypeMembers = 1;      // a group's members
    static constexpr int32_t kTypeIndexes = 3;      // an index family
    static constexpr int32_t kTypePairs = 4;        // a pair group
    static constexpr int32_t kTypeSectorIndex = 5;  // a sector's index and its groups'
    static constexpr int32_t kTypeEtfs = 6;         // an ETF family
    static constexpr int32_t kTypeMyList = 7;       // a list file of the user's own

    // The entries that start something instead of showing a list.
    static constexpr const char* kCreatePair = "Create Pair...";
    static constexpr const char* kImportList = "Import List...";

    // The tables are the connection's (the router reads them); the pairs are
    // the definitions the "Pairs" folder shows.
    CServerLists(Host& host, CSectorGroupTable& sectors, const CPairList& pairs);
    ~CServerLists() override;
    CServerLists(const CServerLists&) = delete;
    CServerLists& operator=(const CServerLists&) = delete;

    CListFolder& GetFolder(Folder folder) { return *m_folders[folder]; }
    // The sectors and groups the directories named (FindSectorId).
    const CSectorGroupTable& GetSectorTable() const { return m_sectors; }
    const CListFolder& GetFolder(Folder folder) const { return *m_folders[folder]; }

    // The window that hears 0x81F6 of the folders (the control panel). Also
    // loads "Holidays.ini", rebuilds "Pairs" and "My Lists" and asks the
    // server for its five directories (which wait for the logon), emptying
    // what an earlier call filled.
    void SetListWindow(platform::ui::WindowHandle window);
    platform::ui::WindowHandle GetListWindow() const { return m_listWindow; }
    // Everything again: the list window hears 0x81F6 kListDetached, every
    // list's clients are let go, the server's folders emptied, "Pairs" and
    // "My Lists" rebuilt and the directories asked for again.
    void ReloadLists();

    // A window asks for a list. Asks the server when logged on (a report's
    // definition for type 0, a member list for type 1, nothing for others)
    // and marks the model requested; false when nothing was asked.
    bool RequestList(CListEntry& entry) override;
    // The window becomes a client of the entry named `name` in "Hidden", or
    // of the list with the id in "SECTORS/Groups - Members": a loaded list
    // is announced to it at once (0x81F6 kListReady), one never requested is
    // asked for. The list's model; null when there is no such list.
    CListModel* AttachHiddenList(std::string_view name,
                                 platform::ui::WindowHandle window) override;
    CListModel* AttachSectorList(int32_t id, platform::ui::WindowHandle window) override;
    // Undo the attachments (nothing for a model the folder doesn't hold).
    void RemoveHiddenListClient(const CListModel* model,
                                platform::ui::WindowHandle window) override;
    void RemoveSectorListClient(const CListModel* model,
                                platform::ui::WindowHandle window) override;

    // The report list (CReportList). Load replaces it; Save writes it when it
    // changed. Favourite changes rebuild "*Favorites" (0x81F6
    // kListFavorites); batch changes mark the scans' folders.
    bool LoadBatchReports(const std::string& path);
    bool SaveBatchReports(const std::string& path);
    void FreeBatchReports();
    void AddBatchReport(std::string_view name);
    void RemoveBatchReport(std::string_view name);
    std::vector<std::string> GetBatchReports() const;
    // Every batch-only entry goes, each name becomes a batch entry, and every
    // scan's batch mark follows the list.
    void SetBatchReports(const std::vector<std::string>& names);
    void AddFavorite(std::string_view name);
    void RemoveFavorite(std::string_view name);
    // The favourite whose scan holds the list with the id.
    void RemoveFavoriteById(int32_t id);
    bool FindFavorite(std::string_view name) const;
    const CReportList& GetReportList() const { return m_reportList; }

    // The scans: the sub-folders of "Quenlor Scans" and "Custom Scans".
    std::vector<std::string> GetScanNames() const;
    // Null when no scan has the name.
    CListFolder* FindScanFolder(std::string_view name) const;
    // The column conditions again on the report folders' lists, their
    // clients told (0x81F6 kListConditionsApplied).
    void ApplyConditionsToReports();

    // "My Lists" from the ".pml" files of the user data folder's "Lists"
    // (made when missing), closed by "Import List..."; 0x81F6 kListMyLists.
    void RefreshMyLists();
    // Asks for a text file (the open dialog in `lastFolder`, which becomes
    // the chosen file's folder) and imports it. False when the user
    // cancelled or the import failed (the user was told).
    bool ImportList(std::string& lastFolder);
    // A new list file named by NewListFileName: the source's name without
    // its extension, then each line cut at the first of ",\t-:;", trimmed
    // and upper-cased (empty ones left out); then "My Lists" again. False
    // when the source can't be read or the list can't be written.
    bool ImportListFile(const std::string& source);
    // Deletes the file (a failure is ignored) and rebuilds "My Lists".
    void DeleteListFile(const std::string& path);

    // "Pairs" from the pair definitions: a list per group (in order of first
    // use) holding its pair names, then "Create Pair..."; 0x81F6
    // kListPairsFolder.
    void RebuildPairsFolder();

    // The name the "Indexes" folder lists the index symbol under.
    bool LookupIndexName(std::string_view symbol, std::string* name) const;

    // ServerListHandler, on the receiver thread: read and queued.
    void OnListText(std::string_view code, const ListBody& body) override;
    void OnLoggedOn(bool reloadAll) override;
    // On the interface thread: applies what the receiver queued, in order.
    void ApplyReplies();

private:
    // What the receiver queues: a reply, or a logon.
    struct Pending {
        std::unique_ptr<ListReply> reply;
        bool logon = false;
        bool reloadAll = false;
    };

    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override;
    void Queue(Pending pending);

    // Set-up and requests.
    void ClearServerFolders();
    void RequestDirectories();
    void RequestLoadedLists();
    void RequestLoadedLists(const CListFolder& folder);
    CListModel* Attach(CListEntry* entry, platform::ui::WindowHandle window);
    void PostToListWindow(uint32_t wParam, const void* object) const;
    void PostFolder(Folder folder, uint32_t wParam = kListReady) const;

    // Replies (list_reply_apply.cpp).
    void Apply(const ListReply& reply);
    void ApplyReports(const ListReply& reply);
    void ApplySectors(const ListReply& reply);
    void ApplyGroups(const ListReply& reply);
    void ApplyMembers(const ListReply& reply);
    void ApplyIndexes(const ListReply& reply);
    void ApplyEtfs(const ListReply& reply);
    void ApplyIndexMembers(const ListReply& reply);
    void ApplyDefinition(const ListReply& reply);
    // The model a part of a list's answer fills: emptied when the part
    // starts an answer, so a list asked for again is replaced, not doubled.
    CListModel& StartPart(CListModel& model);
    void FinishList(CListEntry& entry);
    void SectorFoldersWhenReady();
    void BuildSectorIndexes();

    // Report list and favourites (report_list_folders.cpp).
    void RebuildFavorites();
    void MarkBatchScans();
    CListEntry* FindScanEntry(std::string_view name) const;

    Host& m_host;
    CSectorGroupTable& m_sectors;
    const CPairList& m_pairs;
    std::array<std::unique_ptr<CListFolder>, kFolderCount> m_folders;
    CReportList m_reportList;
    platform::ui::WindowHandle m_listWindow = platform::ui::kNoWindow;
    // Models whose answer has begun and not ended.
    std::set<const CListModel*> m_filling;
    // The SECTORS folders were announced for this load.
    bool m_sectorFoldersPosted = false;

    std::mutex m_pendingMutex;
    std::deque<Pending> m_pending;
    // Last: unregistered first, so no wake-up reaches a half-destroyed object.
    platform::ui::WindowRegistration m_wake{*this};
};
