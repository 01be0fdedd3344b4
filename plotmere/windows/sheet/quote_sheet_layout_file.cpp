// The sheet's layout record in its four uses: a workspace's window (with
// placement and rows), a layout file and the default layout (neither), an
// entire quote sheet file (rows), and the commands that read and write them.
#include <algorithm>
#include <optional>

#include "platform/base/folders.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/feed/quote.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

// The item every layout and entire-sheet file starts with.
constexpr int32_t kTagFileVersion = 100;
// SaveLayoutFile writes this as the value of the first item. LoadLayoutFile doesn't compare it
// with anything; it hands the number it finds to the file through SetVersion.
constexpr int32_t kFileVersion = 1000;

// The header group's items.
constexpr int32_t kTagTitle = 212;
// These numbers are the file format: WriteLayoutRecord writes them and ReadHeaderItem picks its
// case by them. An item with a number the reader doesn't know is passed over without an error, so
// renumbering one would quietly lose that setting from files already saved.
constexpr int32_t kTagFont = 106;
constexpr int32_t kTagHeaderHeight = 347;
constexpr int32_t kTagText = 116;
constexpr int32_t kTagBack = 313;
constexpr int32_t kTagAlternateBack = 314;
constexpr int32_t kTagGrid = 113;
constexpr int32_t kTagEmpty = 315;
constexpr int32_t kTagChangeBack = 316;
constexpr int32_t kTagChangeText = 327;
constexpr int32_t kTagAlternateEvery = 317;
constexpr int32_t kTagSortLock = 348;
constexpr int32_t kTagDisplayLabels = 177;
// Both counts are written, but ReadHeaderItem has no case for them, so on reading they change
// nothing.
constexpr int32_t kTagColumnCount = 318;
constexpr int32_t kTagRowCount = 319;
constexpr int32_t kTagPlacement = 284;
constexpr int32_t kTagViewTitle = 334;

// A file's counts are not trusted: records are read until their group ends,
// at most these many.
constexpr size_t kMostColumns = 1024;
constexpr size_t kMostRows = 100'000;

constexpr const char* kMessageCaption = "Plotmere";
constexpr const char* kDamagedFile = "Load Error: The file is damaged or incomplete.";

constexpr const char* kLayoutFilter = "Quote Sheet Layout(*.qlo)|*.qlo|All Files (*.*)|*.*||";
constexpr const char* kSheetFilter = "Quote Sheet(*.qqs)|*.qqs|All Files (*.*)|*.*||";

bool IsQuoteFieldKind(int32_t typeId) {
    return typeId >= 1 && typeId <= 4;
}

// What a layout record holds, read whole before any of it is applied.
struct StagedLayout {
    // ReadLayoutRecord first fills the settings down to displayLabels with the window's own
    // values, so an item missing from the record keeps what the window has.
    std::string titleTemplate;
    LogFont font;
    int32_t headerHeight = 0;
    QuoteSheetColors colors;
    bool sortLock = false;
    bool displayLabels = false;
    // Empty means the record gave none, and then the window's placement or title is left alone.
    std::optional<WindowPlacement> placement;
    std::optional<std::string> viewTitle;
    std::vector<std::unique_ptr<CColumnSlot>> columns;
    std::vector<std::unique_ptr<CQuoteItem>> rows;
};

// Takes one item in two steps: the first switch handles text and blob items and returns, and what
// is left must be an int to reach the second. An item that fails its check leaves the staged value
// as it was.
void ReadHeaderItem(const CTaggedItem& item, bool placement, StagedLayout& staged) {
    const bool isInt = item.GetType() == CTaggedItem::kInt;
    const int32_t value = item.GetInt();
    QuoteSheetColors& colors = staged.colors;
    switch (item.GetTag()) {
        case kTagTitle:
            if (item.GetText() != nullptr) staged.titleTemplate = item.GetText();
            return;
        case kTagViewTitle:
            if (item.GetText() != nullptr) staged.viewTitle = item.GetText();
            return;
        case kTagFont: {
            int32_t length = 0;
            const uint8_t* bytes = item.GetBlob(&length);
            // The size has to match exactly before the result of FromBytes is dereferenced; with
            // another length the current font stays.
            if (bytes != nullptr && length == static_cast<int32_t>(LogFont::kSize))
                staged.font = *LogFont::FromBytes(bytes, LogFont::kSize);
            return;
        }
        case kTagPlacement: {
            int32_t length = 0;
            const uint8_t* bytes = item.GetBlob(&length);
            // LoadLayoutFile passes `placement` as false, so a layout file that holds a placement
            // doesn't move the window.
            if (placement && bytes != nullptr &&
                length == static_cast<int32_t>(WindowPlacement::kSize))
                staged.placement = WindowPlacement::FromBytes(bytes, WindowPlacement::kSize);
            return;
        }
        default:
            break;
    }
    if (!isInt) return;
    switch (item.GetTag()) {
        case kTagHeaderHeight:
            // The measures are ints: a damaged height must not overflow them.
            staged.headerHeight = std::clamp(value, 0, CQuoteSheetLayout::kMaxColumnWidth);
            break;
        case kTagText:
            colors.text = static_cast<COLORREF>(value);
            break;
        case kTagBack:
            colors.back = static_cast<COLORREF>(value);
            break;
        case kTagAlternateBack:
            colors.alternateBack = static_cast<COLORREF>(value);
            break;
        case kTagGrid:
            colors.grid = static_cast<COLORREF>(value);
            break;
        case kTagEmpty:
            colors.empty = static_cast<COLORREF>(value);
            break;
        case kTagChangeBack:
            colors.changeBack = static_cast<COLORREF>(value);
            break;
        case kTagChangeText:
            colors.changeText = static_cast<COLORREF>(value);
            break;
        case kTagAlternateEvery:
            // Bands of a negative or huge size would shade nothing sensible.
            colors.alternateEvery = std::clamp(value, 0, 100);
            break;
        case kTagSortLock:
            staged.sortLock = value != 0;
            break;
        case kTagDisplayLabels:
            staged.displayLabels = value != 0;
            break;
        default:
            break;
    }
}

void Tell(const std::string& text) {
    GetDialogService().MessageBox(nullptr, text, kMessageCaption, kMbOk | kMbIconExclamation);
}

// The chosen file, or nothing when the user cancelled.
std::optional<std::string> AskForLayoutFile(bool save, bool rows) {
    FileDialogRequest request;
    request.save = save;
    request.filter = rows ? kSheetFilter : kLayoutFilter;
    request.defaultExtension = rows ? "qqs" : "qlo";
    if (GetDialogService().PromptFileName(nullptr, request) != kIdOk) return std::nullopt;
    return request.path;
}

}  // namespace

// Writes an outer group holding a header group and then the model's contents, the order in which
// ReadLayoutRecord opens them, so a change here needs the same change there. `placement` adds the
// frame's position and the window title, `rows` the row count and the rows.
void CQuoteSheetWnd::WriteLayoutRecord(CTaggedFile& file, bool placement, bool rows) const {
    // Held to the end, so that work done under the same lock can't fall between the header and the
    // contents.
    std::lock_guard guard(GetLock());
    file.BeginGroup();
    file.BeginGroup();
    file.WriteString(kTagTitle, m_titleTemplate);
    const auto font = m_font.ToBytes();
    file.WriteBlob(kTagFont, font.data(), font.size());
    file.WriteInt(kTagHeaderHeight, m_headerHeight);
    file.WriteInt(kTagText, static_cast<int32_t>(m_colors.text));
    file.WriteInt(kTagBack, static_cast<int32_t>(m_colors.back));
    file.WriteInt(kTagAlternateBack, static_cast<int32_t>(m_colors.alternateBack));
    file.WriteInt(kTagGrid, static_cast<int32_t>(m_colors.grid));
    file.WriteInt(kTagEmpty, static_cast<int32_t>(m_colors.empty));
    file.WriteInt(kTagChangeBack, static_cast<int32_t>(m_colors.changeBack));
    file.WriteInt(kTagChangeText, static_cast<int32_t>(m_colors.changeText));
    file.WriteInt(kTagAlternateEvery, m_colors.alternateEvery);
    file.WriteInt(kTagSortLock, m_sortLock ? 1 : 0);
    file.WriteInt(kTagDisplayLabels, m_displayLabels ? 1 : 0);
    file.WriteInt(kTagColumnCount, GetColumnCount());
    if (rows) file.WriteInt(kTagRowCount, GetRowCount());
    if (placement) {
        const auto* frame = dynamic_cast<const FrameWindow*>(GetParent());
        const WindowPlacement place =
            frame != nullptr ? frame->GetWindowPlacement() : WindowPlacement{};
        const auto bytes = place.ToBytes();
        file.WriteBlob(kTagPlacement, bytes.data(), bytes.size());
        // An empty title is left out; on loading, viewTitle then stays unset and SetTitle isn't
        // called.
        if (!GetTitle().empty()) file.WriteLongString(kTagViewTitle, GetTitle());
    }
    file.EndGroup();
    m_model.SaveContents(file, rows);
    file.EndGroup();
}

// Reads a record into a StagedLayout and applies it only once reading has succeeded. On false the
// window's settings, columns and rows are still those from before the call. `rows` has to agree
// with how the record was written, since it decides whether a row group is opened.
bool CQuoteSheetWnd::ReadLayoutRecord(CTaggedFile& file, bool placement, bool rows,
                                      bool wholeFile) {
    StagedLayout staged;
    staged.titleTemplate = m_titleTemplate;
    staged.font = m_font;
    staged.headerHeight = m_headerHeight;
    staged.colors = m_colors;
    staged.sortLock = m_sortLock;
    staged.displayLabels = m_displayLabels;

    file.BeginGroup();
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) ReadHeaderItem(*item, placement, staged);
    file.EndGroup();
    file.BeginGroup();
    // Load returning false ends the list, and the slot it was called on is dropped. The model
    // makes the slots, but they stay in `staged` until ReplaceContents takes them.
    while (staged.columns.size() < kMostColumns) {
        auto slot = m_model.NewSlot(0);
        if (!slot->Load(file)) break;
        staged.columns.push_back(std::move(slot));
    }
    file.EndGroup();
    if (rows) {
        file.BeginGroup();
        while (staged.rows.size() < kMostRows) {
            RowPtr row = m_model.NewRow();
            if (!row->Load(file)) break;
            staged.rows.push_back(std::move(row));
        }
        file.EndGroup();
    }
    file.EndGroup();
    // The last exit before the window is changed. With `wholeFile`, as LoadLayoutFile passes it,
    // IsReadWhole has to hold; without it only the file's error state counts.
    if (wholeFile ? !file.IsReadWhole() : file.HasError()) return false;

    // Drops a column of kinds 1 to 4 whose field id is -1: kind 2 with -1 goes, kind 5 with -1
    // stays. A slot without a column is kept.
    std::erase_if(staged.columns, [](const std::unique_ptr<CColumnSlot>& slot) {
        const CQuoteColumn* column = slot->GetColumn();
        return column != nullptr && IsQuoteFieldKind(column->GetTypeId()) &&
               column->GetFieldId() == -1;
    });

    // A null row list and an empty one differ: null is passed for a layout without rows, an empty
    // list for a sheet record that held none.
    m_model.ReplaceContents(std::move(staged.columns), rows ? &staged.rows : nullptr);

    m_titleTemplate = std::move(staged.titleTemplate);
    m_font = staged.font;
    m_headerHeight = staged.headerHeight;
    m_colors = staged.colors;
    m_sortLock = staged.sortLock;
    m_displayLabels = staged.displayLabels;
    if (staged.viewTitle) SetTitle(*staged.viewTitle);
    if (auto* frame = dynamic_cast<FrameWindow*>(GetParent()); frame && staged.placement)
        frame->SetWindowPlacement(*staged.placement);
    MeasureFont();
    ShowTitle();
    // The old positions belonged to the replaced contents, so the view starts again: no current
    // column, row 0, and the first shown column searched for from -1, because slot 0 may be
    // hidden. The scroll bars are updated after that.
    m_currentColumn = -1;
    m_firstColumn = m_model.NextShownColumn(-1, 1);
    m_firstRow = 0;
    UpdateScrollBars();
    Invalidate();
    return true;
}

// Writes the version item and then a record without placement. The version has to come first,
// because LoadLayoutFile rejects a file that starts with anything else.
bool CQuoteSheetWnd::SaveLayoutFile(const std::string& path, bool rows, std::string* error) const {
    return WriteTaggedFileReplacing(
        path,
        [&](CTaggedFile& file) {
            file.WriteInt(kTagFileVersion, kFileVersion);
            WriteLayoutRecord(file, false, rows);
        },
        error);
}

// Tells three failures apart: the file can't be opened, its first item isn't the version, or the
// record after it is rejected. None of them changes the window's layout.
CQuoteSheetWnd::LayoutLoad CQuoteSheetWnd::LoadLayoutFile(const std::string& path, bool rows) {
    CTaggedFile file;
    if (!file.Open(path, CTaggedFile::kModeRead)) return LayoutLoad::kNotOpened;
    const CTaggedItem* first = file.ReadItem();
    if (first == nullptr || first->GetTag() != kTagFileVersion) return LayoutLoad::kNotALayout;
    file.SetVersion(first->GetInt());
    return ReadLayoutRecord(file, false, rows, true) ? LayoutLoad::kLoaded : LayoutLoad::kDamaged;
}

std::string CQuoteSheetWnd::DefaultLayoutPath() {
    return platform::UserDataFolder() + "/DEFAULT.qlo";
}

// One flag decides both placement and rows, as in SaveLayout, and the two calls need the same
// value: a record saved without placement has no rows to read.
void CQuoteSheetWnd::LoadLayout(CTaggedFile& file, bool, bool ignorePlacement) {
    ReadLayoutRecord(file, !ignorePlacement, !ignorePlacement);
}

void CQuoteSheetWnd::SaveLayout(CTaggedFile& file, bool withoutPlacement) {
    WriteLayoutRecord(file, !withoutPlacement, !withoutPlacement);
}

void CQuoteSheetWnd::LoadDefaultLayout() {
    LoadDefaultLayoutCommand();
}

void CQuoteSheetWnd::LoadLayoutCommand(bool rows) {
    const std::optional<std::string> path = AskForLayoutFile(false, rows);
    if (!path) return;
    if (LoadLayoutFile(*path, rows) == LayoutLoad::kDamaged) {
        Tell(kDamagedFile);
        return;
    }
    GetMainFrameModified();
}

void CQuoteSheetWnd::SaveLayoutCommand(bool rows) {
    const std::optional<std::string> path = AskForLayoutFile(true, rows);
    if (!path) return;
    std::string error;
    if (!SaveLayoutFile(*path, rows, &error))
        Tell("The quote sheet could not be saved to \"" + *path + "\".\n" + error);
}

// Without a saved DEFAULT.qlo the result is kNotOpened, which gives no message and leaves the
// window as it is.
void CQuoteSheetWnd::LoadDefaultLayoutCommand() {
    if (LoadLayoutFile(DefaultLayoutPath(), false) == LayoutLoad::kDamaged) Tell(kDamagedFile);
}

void CQuoteSheetWnd::SaveDefaultLayoutCommand() {
    std::string error;
    if (!SaveLayoutFile(DefaultLayoutPath(), false, &error))
        Tell("The default layout could not be saved to \"" + DefaultLayoutPath() + "\".\n" + error);
}

// True means the id was a layout command, even when the user cancelled or the file failed; false
// leaves the id to the caller. The entire-sheet commands run the same two functions as the layout
// ones, with `rows` set.
bool CQuoteSheetWnd::OnLayoutCommand(uint32_t id) {
    namespace cmd = quote_sheet_commands;
    switch (id) {
        case cmd::kLoadLayout:
            LoadLayoutCommand(false);
            return true;
        case cmd::kSaveLayout:
            SaveLayoutCommand(false);
            return true;
        case cmd::kLoadDefaultLayout:
            LoadDefaultLayoutCommand();
            return true;
        case cmd::kSaveDefaultLayout:
            SaveDefaultLayoutCommand();
            return true;
        case cmd::kImportEntireSheet:
            LoadLayoutCommand(true);
            return true;
        case cmd::kExportEntireSheet:
            SaveLayoutCommand(true);
            return true;
        case cmd::kFactoryDefaults:
            FactoryDefaults();
            return true;
        default:
            return false;
    }
}
