/*
 * Keeps the library tree in step with the server's lists and carries out what the user does in it.
 * List notices replace whole folders, after which the report is pointed at the new entry of the
 * same name. A chosen sector or group becomes m_awaitedList, and once that list has loaded, its
 * largest member becomes the current symbol. A right click stores its tree item in m_menuItem
 * before the popup opens, and the command that follows looks the item up again, since the folders
 * may have been rebuilt in between.
 */
#include <string>

#include "platform/ui/dialog_service.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/screen.h"
#include "plotmere/core/format/number_parse.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/windows/lists/list_entry.h"
#include "plotmere/windows/lists/list_folder.h"
#include "plotmere/windows/lists/list_source.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/reports/list_report_wnd.h"

using namespace platform::ui;

namespace {

constexpr const char* kPairsWarning =
    "WARNING: This will remove all pairs in this folder.\nDo you want to continue?";
constexpr const char* kListWarning =
    "WARNING: This will permanently remove this list of symbols.\nDo you want to continue?";

// The row whose "Mkt Cap..." cell is the largest above 0; else the first row
// (-1 for a list without rows).
int32_t LargestMemberRow(const CListModel& list) {
    int32_t capColumn = -1;
    for (size_t i = 0; i < list.GetColumnCount(); ++i) {
        // A prefix test: rfind from position 0 can match only at the start, so "Mkt Cap (M)"
        // counts and "Total Mkt Cap" doesn't.
        if (list.GetColumn(i).title.rfind("Mkt Cap", 0) == 0) {
            capColumn = static_cast<int32_t>(i);
            break;
        }
    }
    if (list.GetRowCount() == 0) return -1;
    if (capColumn < 0) return 0;
    int32_t best = -1;
    double largest = 0;
    for (size_t row = 0; row < list.GetRowCount(); ++row) {
        const CListRow& cells = list.GetRow(row);
        if (cells.IsBreak() || cells.cells.size() <= static_cast<size_t>(capColumn)) continue;
        const double value = ParseNumber(cells.cells[static_cast<size_t>(capColumn)]);
        // Strictly greater, so the first of equal values stays and nothing at or below 0 is taken:
        // cells that read as 120, 450 and 450 give the second row.
        if (value > largest) {
            largest = value;
            best = static_cast<int32_t>(row);
        }
    }
    return best >= 0 ? best : 0;
}

// Goes by the column's role, not its title; -1 when no column has that role.
int32_t SymbolColumn(const CListModel& list) {
    for (size_t i = 0; i < list.GetColumnCount(); ++i) {
        if (list.GetColumn(i).role == kRoleSymbol) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

// --- 0x81F6 -----------------------------------------------------------------

// Only the connection's own folders are taken as folders: a notice for a
// list the panel stopped waiting for carries a model, never one of them.
bool CControlPanel::IsListFolder(const void* object) const {
    if (object == nullptr) return false;
    if (m_lists == nullptr) return true;
    // Only addresses are compared and the object is never read, so a pointer to something other
    // than a folder does no harm here.
    for (size_t i = 0; i < CServerLists::kFolderCount; ++i) {
        if (&m_lists->GetFolder(static_cast<CServerLists::Folder>(i)) == object) return true;
    }
    return false;
}

void CControlPanel::OnListNotice(WPARAM code, LPARAM object) {
    // Notices for the awaited list end here whatever their code, so its detaching doesn't clear
    // the tree. One that comes before the list has loaded changes nothing, and the wait goes on.
    if (m_awaitedList != nullptr && object == reinterpret_cast<LPARAM>(m_awaitedList)) {
        if (code == kListDetached) {
            ReleaseAwaitedList();
        } else if (m_awaitedList->GetLoadState() == kListLoaded) {
            ConsumeAwaitedList();
        }
        return;
    }
    // The cast proves nothing about the object: the cases that use it as a folder ask
    // IsListFolder() first, and kListComplete reads the same value as a model.
    auto* folder = reinterpret_cast<CListFolder*>(object);
    switch (code) {
        case kListReady:
            if (!IsListFolder(folder)) return;
            // Removing the item of that name first keeps a repeated notice from leaving the folder
            // in the tree twice.
            m_tree->RemoveFolderItem(folder->GetName());
            m_tree->InsertFolder(kTviRoot, *folder, false, CLibraryTree::kImageList);
            return;
        case kListComplete: {
            auto* model = reinterpret_cast<CListModel*>(object);
            if (m_report) m_report->OnListLoaded(model);
            if (CPanelReport* batch = m_autoRun.BatchReport()) batch->OnListLoaded(model);
            return;
        }
        case kListPairsFolder:
            if (!IsListFolder(folder)) return;
            ReplaceFolder(*folder, CLibraryTree::kImagePair, true);
            ReshowEntry(*folder, CServerLists::kTypePairs);
            return;
        case kListDetached:
            // The awaited list is given up along with the tree, so no later reply can change the
            // symbol.
            ReleaseAwaitedList();
            ClearTree();
            return;
        case kListMyLists:
            if (!IsListFolder(folder)) return;
            ReplaceFolder(*folder, CLibraryTree::kImageList, true);
            ReshowEntry(*folder, CServerLists::kTypeMyList);
            return;
        case kListFavorites:
            if (!IsListFolder(folder)) return;
            // An empty favorites folder leaves the tree altogether, while the pairs and the user's
            // own lists keep their folder even when empty.
            ReplaceFolder(*folder, CLibraryTree::kImageList, !folder->IsEmpty());
            ReshowEntry(*folder, CServerLists::kTypeReport);
            return;
        default:
            return;
    }
}

// The old item goes (keeping whether it was open) and the rebuilt folder
// comes in its place.
void CControlPanel::ReplaceFolder(CListFolder& folder, int32_t leafImage, bool insert) {
    const bool expanded = m_tree->RemoveFolderItem(folder.GetName());
    if (insert) m_tree->InsertFolder(kTviRoot, folder, expanded, leafImage);
}

// The report showed a list of the rebuilt folder: the list of that name in
// the new folder takes its place.
void CControlPanel::ReshowEntry(CListFolder& folder, int32_t listType) {
    if (!m_report) return;
    const CPanelReport::Remembered remembered = m_report->GetRemembered();
    // The type is compared as well as the name, so a list in another folder that happens to share
    // the name isn't swapped.
    if (!remembered.has || remembered.listType != listType) return;
    CListEntry* entry = folder.FindEntryByName(remembered.name);
    // When the rebuilt folder no longer has that list, or the entry has no model, the report is
    // left as it is.
    if (entry == nullptr || entry->GetModel() == nullptr) return;
    m_report->ShowEntry(nullptr);
    m_report->ShowEntry(entry);
}

void CControlPanel::ClearTree() {
    // The item is about to be removed, so a menu command that came later must not find its old
    // handle here.
    m_menuItem = kTviNone;
    m_tree->ClearItems();
    if (m_report) m_report->ShowEntry(nullptr);
}

// --- Sectors and groups -------------------------------------------------------

// The template of the kind, and the member list whose largest member it
// then charts.
void CControlPanel::ListForSector(int32_t kind, int32_t id) {
    StopAutoRun();
    // When the kind is refused, no list is asked for and a list already awaited stays awaited.
    if (!SelectKindForList(kind)) {
        StopAutoRun();
        return;
    }
    // The earlier list has to be let go before the pointer is overwritten, or the panel would stay
    // registered as its client with no way left to sign off.
    ReleaseAwaitedList();
    m_awaitedList = GetListSource().AttachSectorList(id, GetHandle());
    BroadcastToViews(3, id);
}

// Takes the symbol from the row of the largest member. If the symbol column is 0 and the largest
// member is in row 2, that is the first cell of row 2. A list without rows or without a symbol
// column leaves the text empty, and the current symbol stays.
void CControlPanel::ConsumeAwaitedList() {
    const CListModel& list = *m_awaitedList;
    const int32_t column = SymbolColumn(list);
    const int32_t row = LargestMemberRow(list);
    std::string symbol;
    if (column >= 0 && row >= 0) {
        const CListRow& cells = list.GetRow(static_cast<size_t>(row));
        // A row may hold fewer cells than the list has columns.
        if (cells.cells.size() > static_cast<size_t>(column)) {
            symbol = cells.cells[static_cast<size_t>(column)];
        }
    }
    // The symbol is a copy, so the list can go before SetCurrentSymbol() sets off its own chain of
    // changes. Neither the list nor its rows may be used after this.
    ReleaseAwaitedList();
    if (!symbol.empty()) SetCurrentSymbol(symbol);
}

void CControlPanel::ReleaseAwaitedList() {
    // With nothing awaited this does nothing, so callers needn't check first.
    if (m_awaitedList == nullptr) return;
    GetListSource().RemoveSectorListClient(m_awaitedList, GetHandle());
    m_awaitedList = nullptr;
}

// --- 0x8006 -----------------------------------------------------------------

void CControlPanel::OnReportNotice(WPARAM code, LPARAM value) {
    // The meaning of value depends on the code: a text for 1 to 3, a window handle for the report
    // commands. The two lambdas put off the conversion until the code is known.
    const auto text = [value] {
        const char* cell = reinterpret_cast<const char*>(value);
        return std::string(cell != nullptr ? cell : "");
    };
    const auto report = [value]() -> CPanelReport* {
        // The report's window is the list inside a panel report.
        const CListReportWnd* list = ListReportFromHandle(static_cast<WindowHandle>(value));
        // Null both for a handle that isn't a list report and for a list whose parent isn't a
        // panel report; the callers then do nothing.
        return list != nullptr ? dynamic_cast<CPanelReport*>(list->GetParent()) : nullptr;
    };
    switch (code) {
        case 1:
            SetCurrentSymbol(text());
            return;
        case 2:
        case 3: {
            if (m_lists == nullptr) return;
            const CSectorGroupTable& table = m_lists->GetSectorTable();
            // Code 2 looks the name up among the sectors, code 3 among the groups. An unknown name
            // gives -1 and changes nothing.
            const int32_t id = code == 2 ? table.FindSectorId(text()) : table.FindGroupId(text());
            if (id != -1) ListForSector(code == 2 ? kKindSector : kKindGroup, id);
            return;
        }
        case CListReportWnd::kOwnerAutoChart:
            if (CPanelReport* source = report()) StartAutoChart(*source);
            return;
        case CListReportWnd::kOwnerAutoPrint:
            if (CPanelReport* source = report()) StartReportAutoPrint(*source);
            return;
        case CListReportWnd::kOwnerCopyToMainReport:
            if (m_report) m_report->CopyFrom(static_cast<WindowHandle>(value));
            return;
        case CListReportWnd::kOwnerAutoQuoteSheet:
            if (CPanelReport* source = report()) ReportToQuoteSheet(*source);
            return;
        default:
            return;
    }
}

// --- The tree's notices -------------------------------------------------------

bool CControlPanel::OnNotify(uint32_t id, NotifyHeader& header) {
    if (id != panel_ids::kTree) return Window::OnNotify(id, header);
    // The header is the start of a longer tree record. The extra fields are read only for
    // selection and expansion; the right click works from the cursor position instead.
    const auto& notice = reinterpret_cast<const TreeNotice&>(header);
    switch (header.code) {
        case kTvnSelChanged:
            OnTreeSelection(notice.newItem);
            return true;
        case kTvnItemExpanded:
            OnTreeExpanded(notice.newItem, notice.action == kTveExpand);
            return true;
        case kNmRClick:
            OnTreeRightClick();
            return true;
        default:
            return false;
    }
}

void CControlPanel::OnTreeSelection(TreeItem item) {
    if (m_tree->ItemHasChildren(item)) return;
    CListEntry* entry = m_tree->Resolve(item).entry;
    if (entry == nullptr) return;
    // An entry with a model is a list to show. One without a model is a command, told apart by its
    // name below.
    if (entry->GetModel() != nullptr) {
        // The reportSwitch setting decides whether picking a list also moves the panel to reports
        // mode; without it the report changes in place.
        if (m_workspace.Settings().reportSwitch != 0 && m_mode != kReportsMode) {
            StopAutoRun();
            SetMode(kReportsMode);
        }
        if (m_report) m_report->ShowEntry(entry);
        return;
    }
    if (entry->GetName() == CServerLists::kCreatePair) {
        // The tree reports only changes of selection, so the command is deselected to let the next
        // click on it count again.
        m_tree->SelectItem(kTviNone);
        if (m_pairs != nullptr) m_pairs->EditPair(-1);
    } else if (entry->GetName() == CServerLists::kImportList) {
        if (m_lists == nullptr) return;
        MarketServices& market = GetMarketServices();
        // Both hooks may be unset. The folder is stored again only after an import that succeeded.
        std::string folder = market.lastFolder ? market.lastFolder() : std::string();
        if (m_lists->ImportList(folder) && market.setLastFolder) market.setLastFolder(folder);
    }
}

void CControlPanel::OnTreeExpanded(TreeItem item, bool expanded) {
    const int32_t image = expanded ? CLibraryTree::kImageOpenFolder
                                   : CLibraryTree::kImageClosedFolder;
    // The image is given twice, for the normal and the selected state; otherwise the icon would
    // change when the folder is selected.
    m_tree->SetItemImage(item, image, image);
}

void CControlPanel::OnTreeRightClick() {
    const Point screen = GetCursorPos();
    // One cursor reading serves in two systems: client coordinates for the hit test, screen
    // coordinates for the menu.
    Point client = screen;
    m_tree->ScreenToClient(client);
    uint32_t where = 0;
    const TreeItem item = m_tree->HitTest(client, &where);
    // The hit test also names an item for a click in the indent or to the right of its label;
    // those clicks open no menu.
    if (item == kTviNone || (where & kTvhtOnItem) == 0) return;
    const CLibraryTree::Node node = m_tree->Resolve(item);
    if (node.folder != nullptr) {
        if (!node.folder->scan) return;
        m_menuItem = item;
        LibraryPopup(241, screen);
        return;
    }
    if (node.entry == nullptr) return;
    const CListModel* model = node.entry->GetModel();
    // An entry without a model gets -1 and goes on to the check of its parent folder.
    const int32_t type = model != nullptr ? model->GetListType() : -1;
    if (type == CServerLists::kTypePairs || type == CServerLists::kTypeMyList) {
        m_menuItem = item;
        LibraryPopup(type == CServerLists::kTypePairs ? 252 : 308, screen);
        return;
    }
    // For the remaining entries the parent folder decides: only one with its marker set offers
    // removal from the favorites.
    const CLibraryTree::Node parent = m_tree->Resolve(m_tree->GetParentItem(item));
    if (parent.folder != nullptr && parent.folder->marker) {
        m_menuItem = item;
        LibraryPopup(309, screen);
    }
}

// Menu 241 offers the one of each pair that applies.
void CControlPanel::LibraryPopup(uint32_t resource, Point screen) {
    using namespace panel_cmd;
    Menu menu;
    switch (resource) {
        case 241: {
            // Relies on m_menuItem naming a scan folder, which OnTreeRightClick() has checked just
            // before the call.
            const CListFolder& scan = *m_tree->Resolve(m_menuItem).folder;
            if (scan.batch) {
                menu.AppendItem(kRemoveFromBatch, "Remove Report From Batch Print List");
            } else {
                menu.AppendItem(kAddToBatch, "Add Report To Batch Print List");
            }
            if (m_lists != nullptr && m_lists->FindFavorite(scan.GetName())) {
                menu.AppendItem(kRemoveFromFavorites, "Remove Report From Favorites List");
            } else {
                menu.AppendItem(kAddToFavorites, "Add Report To Favorites List");
            }
            break;
        }
        case 252:
            menu.AppendItem(kRemovePairFolder, "Remove Folder");
            break;
        case 308:
            menu.AppendItem(kRemoveList, "Remove List");
            break;
        default:
            menu.AppendItem(kRemoveFavoriteList, "Remove Report From Favorites List");
            break;
    }
    // The frame is the menu's owner, so the chosen command is sent to the frame and not to this
    // panel.
    TrackPopupMenu(menu, kTpmLeftAlign | kTpmRightButton, screen, m_frame);
}

bool CControlPanel::OnLibraryCommand(uint32_t id) {
    using namespace panel_cmd;
    // False means the command isn't one of the library's. Past this point the answer is true, even
    // when there was nothing to do or the user said no.
    if (id != kAddToBatch && id != kRemoveFromBatch && id != kAddToFavorites &&
        id != kRemoveFromFavorites && id != kRemoveFavoriteList && id != kRemovePairFolder &&
        id != kRemoveList) {
        return false;
    }
    const CLibraryTree::Node node = m_tree->Resolve(m_menuItem);
    if (node.folder != nullptr && node.folder->scan && m_lists != nullptr) {
        CListFolder& scan = *node.folder;
        const bool add = id == kAddToBatch;
        // Acts only on a real change. For kRemoveFromBatch on a report in the batch, add is false
        // and scan.batch true, so the flag is cleared, the report leaves the list and its mark
        // goes.
        if ((id == kAddToBatch || id == kRemoveFromBatch) && scan.batch != add) {
            scan.batch = add;
            if (add) {
                m_lists->AddBatchReport(scan.GetName());
            } else {
                m_lists->RemoveBatchReport(scan.GetName());
            }
            // State image 0 means no mark. The mask confines the change to the state image, so the
            // item's other states stay.
            m_tree->SetItemState(m_menuItem, add ? IndexToStateImageMask(1) : 0,
                                 kTvisStateImageMask);
        } else if (id == kAddToFavorites) {
            m_lists->AddFavorite(scan.GetName());
        } else if (id == kRemoveFromFavorites) {
            m_lists->RemoveFavorite(scan.GetName());
        }
        return true;
    }
    CListEntry* entry = node.entry;
    if (entry == nullptr) return true;
    const CListModel* model = entry->GetModel();
    const int32_t type = model != nullptr ? model->GetListType() : -1;
    DialogService& dialogs = GetDialogService();
    if (id == kRemoveFavoriteList) {
        // Removed by id and without a question, unlike the pair folders and symbol lists below.
        if (m_lists != nullptr) m_lists->RemoveFavoriteById(entry->GetId());
    } else if (id == kRemovePairFolder && type == CServerLists::kTypePairs) {
        // The name outlives the entry, which the rebuild deletes.
        const std::string group = entry->GetName();
        if (dialogs.MessageBox(nullptr, kPairsWarning, "Plotmere", kMbYesNo | kMbIconExclamation) !=
            kIdYes) {
            return true;
        }
        // The report has to let go of the entry before the deletion, which can bring a rebuild of
        // the folder.
        ForgetMenuEntry(group, &CListEntry::GetName);
        if (m_pairs != nullptr) m_pairs->DeleteGroup(group);
    } else if (id == kRemoveList && type == CServerLists::kTypeMyList &&
               !entry->GetSecondText().empty()) {
        // The second text is the path of the list's file, and it identifies the entry here where a
        // pair folder goes by its name.
        const std::string path = entry->GetSecondText();
        if (dialogs.MessageBox(nullptr, kListWarning, "Plotmere", kMbYesNo | kMbIconExclamation) !=
            kIdYes) {
            return true;
        }
        ForgetMenuEntry(path, &CListEntry::GetSecondText);
        if (m_lists != nullptr) m_lists->DeleteListFile(path);
    }
    return true;
}

// The question's loop may have let a list reply rebuild the folder: the
// entry is found again through the menu's tree item, and the report lets go
// of it only when it is still the one asked about.
void CControlPanel::ForgetMenuEntry(const std::string& key,
                                    const std::string& (CListEntry::*keyOf)() const) {
    const CListEntry* entry = m_tree->Resolve(m_menuItem).entry;
    if (entry != nullptr && (entry->*keyOf)() == key && m_report &&
        m_report->ShowsModel(entry->GetModel()))
        m_report->ShowEntry(nullptr);
    // Cleared whether or not the entry was found, so one right click can't serve a second removal.
    m_menuItem = kTviNone;
}
