/*
 * Applies parsed list replies to the folders of CServerLists. Apply hands a reply to the handler
 * of its kind. The directory handlers add what is missing and do their finishing work only on the
 * final part, while ApplyMembers and ApplyDefinition fill one list over several parts, with
 * StartPart and FinishList tracking it in m_filling. Sectors take two rounds: ApplySectors queues
 * a request for the groups of each new sector, and SectorFoldersWhenReady holds the sector folders
 * back until all the answers are in.
 */
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/server/protocol/request_lines.h"

// The list replies applied to the folders, on the interface thread. A reply
// for a list or sector no folder holds is dropped (the connection has counted
// it answered). Directories are applied so that the same directory sent
// twice (a request repeated across a reconnect) adds nothing the second time.

namespace {

// A new leaf holding an empty model of the type; null when the folder is full.
CListEntry* AddList(CListFolder& folder, std::string name, int32_t id, int32_t type) {
    CListEntry* entry = folder.AddEntry(std::make_unique<CListEntry>(std::move(name), id, type));
    if (entry != nullptr) entry->CreateModel(type);
    return entry;
}

// The folder entry of that name among the folder's own entries, made with
// its sub-folder when missing; null when the folder is full.
CListEntry* SubFolderEntry(CListFolder& folder, const std::string& name, int32_t id, int32_t kind) {
    // An entry of the same name without a sub-folder does not count, so callers may use
    // GetSubFolder() of a non-null result unchecked.
    for (CListEntry* entry : folder.Entries()) {
        if (entry->GetSubFolder() != nullptr && entry->GetName() == name) return entry;
    }
    CListEntry* entry = folder.AddEntry(std::make_unique<CListEntry>(name, id, kind));
    if (entry != nullptr) entry->CreateSubFolder();
    return entry;
}

// A family's list (index or ETF family), made when missing.
CListModel* FamilyList(CListFolder& folder, const std::string& family, int32_t type,
                       const char* caption) {
    // The type and caption matter only when the list is made; a list already there is returned as
    // it stands.
    for (CListEntry* entry : folder.Entries()) {
        if (entry->GetName() == family && entry->GetModel() != nullptr) return entry->GetModel();
    }
    // Family lists are found by name, so they all carry the id 0.
    CListEntry* entry = AddList(folder, family, 0, type);
    if (entry == nullptr) return nullptr;
    CListModel& model = *entry->GetModel();
    model.caption = caption;
    model.title = family;
    model.SetSymbolNameColumns();
    return &model;
}

// Compares with the first cell as it is stored, so the caller must pass the symbol in that form,
// prefix included.
bool ListsSymbol(const CListModel& model, std::string_view symbol) {
    for (const CListRow& row : model.Rows()) {
        if (!row.cells.empty() && row.cells.front() == symbol) return true;
    }
    return false;
}

bool HoldsId(const CListFolder& folder, int32_t id) {
    return folder.FindLastIndexById(id) >= 0;
}

// Every list of the folder loaded (they are filled here, never asked for).
void MarkListsLoaded(CListFolder& folder) {
    for (CListEntry* entry : folder.Entries()) {
        if (CListModel* model = entry->GetModel()) model->SetLoadState(kListLoaded);
    }
    folder.SetLoadState(kListLoaded);
}

}  // namespace

void CServerLists::Apply(const ListReply& reply) {
    switch (reply.kind) {
        case ListReplyKind::kReports:
            ApplyReports(reply);
            break;
        case ListReplyKind::kSectors:
            ApplySectors(reply);
            break;
        case ListReplyKind::kGroups:
            ApplyGroups(reply);
            break;
        case ListReplyKind::kMembers:
            ApplyMembers(reply);
            break;
        case ListReplyKind::kIndexes:
            ApplyIndexes(reply);
            break;
        case ListReplyKind::kEtfs:
            ApplyEtfs(reply);
            break;
        case ListReplyKind::kIndexMembers:
            ApplyIndexMembers(reply);
            break;
        case ListReplyKind::kDefinition:
            ApplyDefinition(reply);
            break;
    }
}

// Files each report in a sub-folder named after its category, under the custom or the other scans.
// Entries may arrive over several parts; load states, posts and the favorites wait for the final
// one.
void CServerLists::ApplyReports(const ListReply& reply) {
    for (const ReportItem& item : reply.reports) {
        // A category starting with '~' is a report no folder shows, which
        // windows ask for by its title (AttachHiddenList).
        if (!item.category.empty() && item.category.front() == '~') {
            // The hidden entry is named by the bare title, without the category in front, so that
            // the title alone finds it.
            CListFolder& hidden = GetFolder(kHidden);
            if (!HoldsId(hidden, item.id)) AddList(hidden, item.title, item.id, kTypeReport);
            continue;
        }
        CListEntry* scan = SubFolderEntry(GetFolder(item.custom ? kCustomScans : kQuenlorScans),
                                          item.category, 0, kTypeReport);
        // A full folder costs only this report; later ones may belong to a category that exists
        // already or to the other folder.
        if (scan == nullptr) continue;
        CListFolder& folder = *scan->GetSubFolder();
        folder.scan = true;
        folder.batch = m_reportList.Has(item.category, CReportList::kBatch);
        // The id decides whether a report is already there, not the name. Category "Volume" and
        // title "Top 20" give the name "Volume - Top 20".
        if (!HoldsId(folder, item.id))
            AddList(folder, item.category + " - " + item.title, item.id, kTypeReport);
    }
    if (!reply.final) return;
    for (const Folder folder : {kQuenlorScans, kCustomScans}) {
        GetFolder(folder).SetLoadState(kListLoaded);
        // An empty folder still counts as loaded, but is not announced.
        if (!GetFolder(folder).IsEmpty()) PostFolder(folder);
    }
    RebuildFavorites();
}

void CServerLists::ApplySectors(const ListReply& reply) {
    CListFolder& members = GetFolder(kSectorMembers);
    for (const DirectoryItem& item : reply.directory) {
        // Runs before the check for a known sector, so a repeated directory still reaches
        // m_sectors.
        m_sectors.SetSector({item.id, item.code, item.name, item.secondName});
        // A known sector is passed over together with its request, so its groups are not asked for
        // again.
        if (members.FindFolderEntryById(item.id) != nullptr) continue;
        CListEntry* entry =
            members.AddEntry(std::make_unique<CListEntry>(item.name, item.id, kTypeMembers));
        if (entry == nullptr) continue;
        entry->CreateSubFolder();
        m_host.QueueListRequest(SectorGroupsPayload(item.id));
    }
    if (!reply.final) return;
    members.SetLoadState(kListLoaded);
    // Needed here too: with no sectors, or with all groups already in, no later groups reply would
    // set off the build.
    SectorFoldersWhenReady();
}

void CServerLists::ApplyGroups(const ListReply& reply) {
    // For a groups reply the id is the sector's, and the groups go into the sub-folder that
    // ApplySectors made for it.
    CListEntry* sector = GetFolder(kSectorMembers).FindFolderEntryById(reply.id);
    if (sector == nullptr) return;
    CListFolder& groups = *sector->GetSubFolder();
    for (const DirectoryItem& item : reply.directory) {
        m_sectors.SetGroup({item.id, reply.id, item.code, item.name, item.secondName});
        if (!HoldsId(groups, item.id)) AddList(groups, item.name, item.id, kTypeMembers);
    }
    if (!reply.final) return;
    groups.SetLoadState(kListLoaded);
    // Each sector's final part asks again, so whichever answer comes last starts the build, in any
    // order.
    SectorFoldersWhenReady();
}

// Once the sector directory and every sector's groups are in, the indexes
// folder is built and both SECTORS folders announced. A server without
// sectors gets there at once, with the built-in tables.
void CServerLists::SectorFoldersWhenReady() {
    const CListFolder& members = GetFolder(kSectorMembers);
    // The directory itself must be complete too. If its first part brought two sectors and their
    // groups arrived before the second part, all sub-folders would look loaded while sectors were
    // still to come.
    if (m_sectorFoldersPosted || members.GetLoadState() != kListLoaded ||
        !members.AllSubFoldersLoaded())
        return;
    // While this is set, further final replies return at the check above and neither rebuild nor
    // post the folders again.
    m_sectorFoldersPosted = true;
    BuildSectorIndexes();
    PostFolder(kSectorIndexes);
    PostFolder(kSectorMembers);
}

// Each sector's list: its index and its groups' indexes, symbol and name.
// The codes are symbols and keep their '_' (a three-cell row would turn
// "SIDX_FINANCE" into "SIDX/FINANCE", which names nothing).
void CServerLists::BuildSectorIndexes() {
    CListFolder& folder = GetFolder(kSectorIndexes);
    // Starting from an empty folder keeps a rebuild from listing the sectors twice.
    folder.RemoveAll();
    for (const SectorRecord& sector : m_sectors.Sectors()) {
        CListEntry* entry = AddList(folder, sector.name, sector.id, kTypeSectorIndex);
        // A full folder would refuse the remaining sectors as well, so the loop ends.
        if (entry == nullptr) break;
        CListModel& model = *entry->GetModel();
        model.title = sector.name;
        model.SetSymbolNameColumns();
        model.AddMarkedRow("SECTOR Index");
        model.AddRow2(sector.code, sector.name);
        model.AddMarkedRow("Group Indexes");
        // m_sectors keeps all groups in one list, so each sector picks out its own by sectorId.
        for (const GroupRecord& group : m_sectors.Groups()) {
            if (group.sectorId == sector.id) model.AddRow2(group.code, group.name);
        }
        model.SetLoadState(kListLoaded);
    }
    folder.SetLoadState(kListLoaded);
}

// Called for every part of a list. The insert succeeds only for the first part, which clears the
// old contents; the parts after it append. Of three parts, the first clears and fills, and the
// other two only add. Until the first part is here, the old rows are left alone.
CListModel& CServerLists::StartPart(CListModel& model) {
    if (m_filling.insert(&model).second) model.ClearContents();
    return model;
}

// Ends a filling begun by StartPart; the entry must have a model. Taking the model out of
// m_filling makes the next reply for this list start afresh. The load state and the column
// conditions come before the notices, so that whoever is told finds the list complete.
void CServerLists::FinishList(CListEntry& entry) {
    CListModel& model = *entry.GetModel();
    m_filling.erase(&model);
    model.SetLoadState(kListLoaded);
    model.ApplyColumnConditions();
    entry.NotifyClients(kListReady);
    PostToListWindow(kListComplete, &model);
}

void CServerLists::ApplyMembers(const ListReply& reply) {
    CListEntry* entry = GetFolder(kSectorMembers).FindEntryById(reply.id);
    // Returns before StartPart, so a dropped reply clears nothing and leaves no mark in m_filling.
    if (entry == nullptr || entry->GetModel() == nullptr) return;
    CListModel& model = StartPart(*entry->GetModel());
    // The header comes with the first part only, and its columns are added before the rows of the
    // same part.
    if (reply.header) {
        model.title = entry->GetName();
        for (const CListColumn& column : *reply.header) model.AddColumn(column);
        // The symbol column is found by its title; when no column is called "Symbol", column 0
        // takes the role.
        const int32_t symbol = model.FindColumn("Symbol");
        model.SetColumnRole(symbol >= 0 ? static_cast<size_t>(symbol) : 0);
    }
    for (const CListRow& row : reply.rows) model.AddSpecRow(row);
    if (reply.final) FinishList(*entry);
}

void CServerLists::ApplyDefinition(const ListReply& reply) {
    CListEntry* entry = nullptr;
    // The folders are searched in this order and the first entry with the id wins. Sector lists
    // are not among them, as ApplyMembers fills those.
    for (const Folder folder : {kQuenlorScans, kCustomScans, kEtfMembers, kIndexMembers, kHidden}) {
        entry = GetFolder(folder).FindEntryById(reply.id);
        if (entry != nullptr) break;
    }
    if (entry == nullptr || entry->GetModel() == nullptr) return;
    CListModel& model = StartPart(*entry->GetModel());
    using Kind = DefinitionStep::Kind;
    // The order of the steps matters: a row is cut to the model's columns, so the columns have to
    // be there before it.
    for (const DefinitionStep& step : reply.steps) {
        switch (step.kind) {
            case Kind::kCaption:
                model.caption = step.text;
                break;
            case Kind::kLeftHeading:
                model.leftHeading = step.text;
                break;
            case Kind::kTitle:
                model.title = step.text;
                break;
            case Kind::kRightHeading:
                model.rightHeading = step.text;
                break;
            case Kind::kColumn:
                model.AddColumn(step.column);
                break;
            case Kind::kRow:
                model.AddSpecRow(step.row);
                break;
        }
    }
    if (reply.final) FinishList(*entry);
}

void CServerLists::ApplyIndexes(const ListReply& reply) {
    CListFolder& folder = GetFolder(kIndexes);
    for (const IndexItem& item : reply.indexes) {
        CListModel* model = FamilyList(folder, item.family, kTypeIndexes, "Indexes");
        // Looks for the symbol with its "$", so the item "SPX" is checked as "$SPX"; without the
        // prefix a repeated directory would not find its own rows.
        if (model != nullptr && !ListsSymbol(*model, "$" + item.symbol))
            model->AddDollarRow(item.symbol, item.name);
    }
    if (!reply.final) return;
    // These lists are complete once the directory is, since their rows come from it and not from a
    // definition.
    MarkListsLoaded(folder);
    PostFolder(kIndexes);
    m_host.OnIndexListsLoaded();
    m_host.PostEvent(kConnectionIndexListsLoaded, 0);
}

// Each item feeds two folders: a row in its family's symbol list, and an entry of its own under
// the family in the members folder. Each has its own check for repeats, the symbol for the first
// and the id for the second.
void CServerLists::ApplyEtfs(const ListReply& reply) {
    CListFolder& families = GetFolder(kEtfs);
    CListFolder& members = GetFolder(kEtfMembers);
    for (const EtfItem& item : reply.etfs) {
        CListModel* model = FamilyList(families, item.family, kTypeEtfs, "ETF Family");
        if (model != nullptr && !ListsSymbol(*model, item.symbol))
            model->AddRow2(item.symbol, item.name);
        CListEntry* family = SubFolderEntry(members, item.family, 0, kTypeReport);
        if (family == nullptr || HoldsId(*family->GetSubFolder(), item.id)) continue;
        AddList(*family->GetSubFolder(), item.symbol + " - " + item.name, item.id, kTypeReport);
    }
    if (!reply.final) return;
    MarkListsLoaded(families);
    members.SetLoadState(kListLoaded);
    // Relies on every entry here having a sub-folder, as SubFolderEntry makes them. Only the
    // sub-folders are marked loaded; the lists inside are filled later by ApplyDefinition.
    for (CListEntry* family : members.Entries()) family->GetSubFolder()->SetLoadState(kListLoaded);
    PostFolder(kEtfs);
    PostFolder(kEtfMembers);
}

void CServerLists::ApplyIndexMembers(const ListReply& reply) {
    CListFolder& folder = GetFolder(kIndexMembers);
    for (const IndexMemberItem& item : reply.indexMembers) {
        // Adds only the name and an empty model; the rows come with a definition reply for the
        // same id. "SPX" and "S&P 500" give "$SPX - S&P 500".
        if (!HoldsId(folder, item.id))
            AddList(folder, "$" + item.symbol + " - " + item.name, item.id, kTypeReport);
    }
    if (!reply.final) return;
    folder.SetLoadState(kListLoaded);
    PostFolder(kIndexMembers);
}
