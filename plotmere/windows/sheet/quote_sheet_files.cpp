// The commands on the sheet as a whole: the clipboard's, symbols and custom
// data read from files, symbols and cells written to files and to the
// user's lists, Auto Chart and printing.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/base/folders.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/core/files/file_problem.h"
#include "plotmere/core/files/list_file_name.h"
#include "plotmere/core/files/whole_file.h"
#include "plotmere/core/format/csv_reader.h"
#include "plotmere/core/format/file_names.h"
#include "plotmere/dialogs/other/dlg_status_text.h"
#include "plotmere/dialogs/settings/replace_file_dialog.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "plotmere/windows/sheet/symbol_text.h"

using namespace platform::ui;

namespace {

// Moves symbols and cell contents between the sheet and files. OnSheetCommand picks the command;
// the import and export commands ask for a path, then pass it to a ...File method that does the
// work without asking the user for one. Reading goes through ReadText and writing through
// WriteText, and the folder is remembered only once the file has been read or written. Rows and
// columns are shared with other users of the sheet, so the longer reads and the changes to column
// texts take m_lock.
constexpr const char* kTextFilter = "Text(*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* kCsvFilter = "Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*||";
// Larger files are not taken for symbol lists or custom data.
constexpr size_t kLargestImport = size_t{256} << 20;
// Custom data fills at most this many rows and text columns; each row asks
// the feed for a quote, and each column is a slot of every row.
constexpr size_t kMaxImportRows = 5000;
constexpr size_t kMaxImportColumns = 100;

// The folder hook is optional; without it the dialogs get an empty initial folder.
std::string LastFolder() {
    const auto& lastFolder = GetMarketServices().lastFolder;
    return lastFolder ? lastFolder() : std::string();
}

// Takes the whole path of the file, not its folder.
void RememberFolder(const std::string& path) {
    if (const auto& setLastFolder = GetMarketServices().setLastFolder) setLastFolder(path);
}

// The chosen file, or nothing when the user cancelled.
std::optional<std::string> AskForFile(bool save, const char* filter, const char* extension,
                                      std::string proposed = {}) {
    FileDialogRequest request;
    request.save = save;
    request.path = std::move(proposed);
    request.initialFolder = LastFolder();
    request.filter = filter;
    request.defaultExtension = extension;
    if (GetDialogService().PromptFileName(nullptr, request) != kIdOk) return std::nullopt;
    return request.path;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Nothing means the read failed or the size limit was exceeded; an empty file is an empty
    // string, which callers treat as a success.
    if (!ReadWholeFile(path, bytes, kLargestImport)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

bool WriteText(const std::string& path, const std::string& text) {
    return ReplaceWholeFile(path,
                            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// At least one flag must be set, or the sentence would name no limit. With both set it reads "the
// first 100 columns and 5000 rows".
void ReportImportCut(const std::string& path, bool columnsCut, bool rowsCut) {
    std::string limits;
    if (columnsCut) limits = std::to_string(kMaxImportColumns) + " columns";
    if (columnsCut && rowsCut) limits += " and ";
    if (rowsCut) limits += std::to_string(kMaxImportRows) + " rows";
    ReportFileProblem("The custom data in \"" + path + "\" goes beyond what a quote sheet takes.\n" +
                      "Only the first " + limits + " were imported.");
}

// Matches the whole text in any case: "null" and "Null" count, while "NULL " with a trailing space
// is ordinary text.
bool IsNullText(std::string_view text) {
    constexpr std::string_view kNull = "NULL";
    if (text.size() != kNull.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from reaching toupper as negative values, for which its
        // behaviour is undefined.
        if (std::toupper(static_cast<unsigned char>(text[i])) != kNull[i]) return false;
    }
    return true;
}

}  // namespace

// True means the id belongs here, even if the user cancelled or the command failed; OnCommand then
// tries no other handler.
bool CQuoteSheetWnd::OnSheetCommand(uint32_t id) {
    namespace cmd = quote_sheet_commands;
    switch (id) {
        case cmd::kCopy:
            CopySymbol();
            return true;
        case cmd::kCut:
            CutSymbol();
            return true;
        case cmd::kPaste:
            PasteSymbols();
            return true;
        case cmd::kImportSymbols:
            ImportSymbols();
            return true;
        case cmd::kImportCustomData:
            ImportCustomData();
            return true;
        case cmd::kExportSymbols:
            ExportSymbols();
            return true;
        case cmd::kExportData:
            ExportData();
            return true;
        case cmd::kToMyLists:
            ToMyLists();
            return true;
        case cmd::kAutoChart:
            // Without the hook the command does nothing but still counts as handled.
            if (const auto& start = GetMarketServices().startAutoChart) start(*this);
            return true;
        case cmd::kPrintQuoteSheet:
            PrintSheet();
            return true;
        default:
            return false;
    }
}

void CQuoteSheetWnd::ImportSymbols() {
    CReplaceFileDialog dialog(true, "txt", "", kTextFilter);
    dialog.SetInitialFolder(LastFolder());
    if (dialog.DoModal() != kIdOk) return;
    ImportSymbolsFile(dialog.GetPathName(), dialog.GetReplace());
}

// Puts the file's symbols into consecutive rows, either from row 0 of a cleared sheet or below the
// last row that has a symbol. False means the file could not be read, and the sheet is then
// unchanged.
bool CQuoteSheetWnd::ImportSymbolsFile(const std::string& path, bool replace) {
    const std::optional<std::string> text = ReadText(path);
    if (!text) return false;
    RememberFolder(path);
    int32_t row = 0;
    if (replace) {
        ClearAllRows();
    } else {
        // The lock covers only this scan and is gone before SetRowSymbol runs, since the feed's
        // quotes are to be requested and released outside the sheet lock.
        std::lock_guard guard(m_lock);
        // Searches from the bottom, so gaps higher up are not filled: with symbols in rows 0 and
        // 3, the import starts at row 4. With no symbols at all it starts at row 0.
        for (int32_t i = GetRowCount() - 1; i >= 0 && row == 0; --i) {
            if (!m_rows[static_cast<size_t>(i)]->GetSymbol().empty()) row = i + 1;
        }
    }
    // The row advances for each line, including one whose symbol comes out empty, so such a line
    // still uses up a row.
    for (const std::string_view line : TextLines(*text))
        SetRowSymbol(SymbolOfListLine(line).c_str(), row++);
    GetMainFrameModified();
    Invalidate();
    return true;
}

void CQuoteSheetWnd::ImportCustomData() {
    const std::optional<std::string> path = AskForFile(false, kCsvFilter, "csv");
    if (!path) return;
    CDlgStatusText status;
    status.Create();
    ImportCustomDataFile(*path, status);
    status.DestroyWindow();
}

// Reads a CSV whose header names text columns and whose records start with a symbol. Header titles
// are matched to columns first, then each record's symbol to a row, and the remaining fields go
// into those cells. Existing columns and rows are reused, so importing a newer file updates the
// texts in place.
bool CQuoteSheetWnd::ImportCustomDataFile(const std::string& path, StatusLine& status) {
    const std::optional<std::string> text = ReadText(path);
    if (!text) return false;
    RememberFolder(path);
    bool anySymbol = false;
    for (int32_t row = 0; row < GetRowCount() && !anySymbol; ++row)
        anySymbol = !m_rows[static_cast<size_t>(row)]->GetSymbol().empty();
    // Only a sheet without any symbol is cleared. This comes before RowsBySymbol, whose row
    // numbers would otherwise be out of date.
    if (!anySymbol) ClearAllRows();

    // The symbol's field and the header's columns; a record's fields past them
    // have no column to go to.
    CsvReader reader(*text, kMaxImportColumns + 1);
    // A cell or a title holds text up to a NUL, as the sheet's files keep it:
    // cut there, so what is imported is what a saved sheet gives back.
    const auto cellText = [](const std::string& field) {
        return field.substr(0, field.find('\0'));
    };
    std::vector<std::string> fields;
    // The slots of the header's columns, in the order named.
    std::vector<int32_t> columns;
    bool columnsCut = false;
    bool rowsCut = false;
    if (reader.Next(fields)) {
        // Asked right after the header, so only surplus header columns are reported to the user,
        // not surplus fields in later records.
        columnsCut = reader.Cut();
        // Field 0 heads the symbols, so header field i belongs to columns[i - 1]. A -1 from
        // TextColumnTitled stays in the list to keep that match.
        for (size_t i = 1; i < fields.size(); ++i)
            columns.push_back(TextColumnTitled(cellText(fields[i])));
    }
    std::unordered_map<std::string, int32_t> rows = RowsBySymbol();
    size_t imported = 0;
    while (reader.Next(fields)) {
        const std::string symbol = SymbolOfListLine(fields.front());
        // Records without a symbol are passed over before the count, so they don't use up the row
        // limit.
        if (symbol.empty()) continue;
        // Checked before the record is used: exactly 5000 records with symbols import without a
        // notice, and the 5001st ends the import and sets rowsCut.
        if (imported == kMaxImportRows) {
            rowsCut = true;
            break;
        }
        ++imported;
        status.SetText(symbol);
        // One lookup both finds a known symbol and reserves an entry for a new one. The 0 is a
        // placeholder until SetRowSymbol returns the real row. A symbol repeated in the file thus
        // lands in the same row, where its later values replace the earlier ones.
        auto [found, added] = rows.try_emplace(symbol, 0);
        if (added) found->second = SetRowSymbol(symbol.c_str(), -1);
        // A short record leaves the remaining columns' texts as they were: with three columns, a
        // record of a symbol and one value sets only the first.
        const size_t count = std::min(fields.size() - 1, columns.size());
        // Taken anew for each record and only after SetRowSymbol, so the sheet is not locked for
        // the whole import.
        std::lock_guard guard(m_lock);
        const CQuoteItem* item = GetRowItem(found->second);
        for (size_t field = 0; field < count && item != nullptr; ++field) {
            const CColumnSlot* slot = GetColumnSlot(columns[field]);
            auto* user =
                slot != nullptr ? dynamic_cast<CQuoteColumnUser*>(slot->GetColumn()) : nullptr;
            // Covers a -1 in the list as well as a slot whose column holds no user text.
            if (user == nullptr) continue;
            const std::string value = cellText(fields[field + 1]);
            // NULL in the file clears the cell's text instead of being shown.
            user->SetText(*item, IsNullText(value) ? std::string() : value);
        }
    }
    GetMainFrameModified();
    Invalidate();
    if (columnsCut || rowsCut) ReportImportCut(path, columnsCut, rowsCut);
    return true;
}

// Gives the slot of the first text column with exactly this title, or appends a new one; -1 if
// none could be made. Two header fields with the same title share one slot, so the later field's
// value wins.
int32_t CQuoteSheetWnd::TextColumnTitled(const std::string& title) {
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        const CQuoteColumn* found = m_columns[static_cast<size_t>(column)]->GetColumn();
        if (found != nullptr && found->GetTypeId() == kUserColumnType && found->GetTitle() == title)
            return column;
    }
    if (ReplaceOrAppendColumn(-1, kUserColumnType, title, 0, kDefaultColumnWidth) == nullptr)
        return -1;
    // The new column was appended, so it is the last slot.
    return GetColumnCount() - 1;
}

std::unordered_map<std::string, int32_t> CQuoteSheetWnd::RowsBySymbol() const {
    std::unordered_map<std::string, int32_t> rows;
    std::lock_guard guard(m_lock);
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        const std::string& symbol = m_rows[static_cast<size_t>(row)]->GetSymbol();
        // try_emplace keeps the first entry, so a symbol standing in several rows maps to the
        // topmost one.
        if (!symbol.empty()) rows.try_emplace(symbol, row);
    }
    return rows;
}

void CQuoteSheetWnd::ExportSymbols() {
    const std::optional<std::string> path = AskForFile(true, kTextFilter, "txt");
    if (!path) return;
    if (!ExportSymbolsFile(*path)) {
        ReportFileProblem("The symbols could not be written to \"" + *path + "\".");
        return;
    }
    RememberFolder(*path);
}

bool CQuoteSheetWnd::ExportSymbolsFile(const std::string& path) const {
    std::vector<std::string> symbols;
    GetSymbols(symbols);
    std::string text;
    for (const std::string& symbol : symbols) text += symbol + "\n";
    return WriteText(path, text);
}

void CQuoteSheetWnd::ExportData() {
    std::string proposed = ShownTitle();
    // The title's date would make folders of the name.
    SanitizeFileName(proposed);
    const std::optional<std::string> path = AskForFile(true, kCsvFilter, "csv", proposed);
    if (!path) return;
    if (!ExportDataFile(*path)) {
        ReportFileProblem("The quote sheet could not be written to \"" + *path + "\".");
        return;
    }
    RememberFolder(*path);
}

// Writes a line of titles, then a line for each row that has a quote handle. All slots are
// written, hidden ones too, and a slot without a column still gets its comma, so values stay under
// their titles. The sheet lock is held throughout, which keeps the titles and cells consistent
// with each other.
std::string CQuoteSheetWnd::DataAsCsv() const {
    std::lock_guard guard(m_lock);
    std::string csv;
    for (size_t slot = 0; slot < m_columns.size(); ++slot) {
        if (slot > 0) csv += ',';
        if (const CQuoteColumn* column = m_columns[slot]->GetColumn())
            csv += CsvField(column->GetTitle());
    }
    csv += '\n';
    std::string text;
    for (const RowPtr& row : m_rows) {
        // Rows without a quote are left out, even if their text columns are filled.
        if (row->GetQuoteHandle() == 0) continue;
        // Held for one row at a time, inside the sheet lock, so that a row's cells come from one
        // state of the quote.
        const feed::QuoteLock quoteLock(row->GetQuoteHandle());
        for (size_t slot = 0; slot < m_columns.size(); ++slot) {
            if (slot > 0) csv += ',';
            const CQuoteColumn* column = m_columns[slot]->GetColumn();
            // The buffer is reused between cells; a column that returns 0 leaves its field empty.
            text.clear();
            if (column != nullptr && column->GetText(*row, text) != 0) csv += CsvField(text);
        }
        csv += '\n';
    }
    return csv;
}

bool CQuoteSheetWnd::ExportDataFile(const std::string& path) const {
    return WriteText(path, DataAsCsv());
}

void CQuoteSheetWnd::ToMyLists() {
    if (SaveToMyLists()) return;
    ReportFileProblem("The symbols could not be saved as a new list in \"" +
                      platform::UserDataFolder() + "/Lists\".");
}

// Writes a new list file with the sheet's title template on the first line and a symbol on each
// line after it. Gives the path, or nothing if no file name was available or the write failed.
std::optional<std::string> CQuoteSheetWnd::SaveToMyLists() const {
    const std::optional<std::string> path = NewListFileName(platform::UserDataFolder());
    if (!path) return std::nullopt;
    // A folder that can't be made is not reported here, because the write below then fails and
    // gives the result.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ignored);
    std::vector<std::string> symbols;
    GetSymbols(symbols);
    std::string text = m_titleTemplate + "\n";
    for (const std::string& symbol : symbols) text += symbol + "\n";
    if (!WriteText(*path, text)) return std::nullopt;
    // Runs only after the write has succeeded, so the refresh can find the new file.
    if (const auto& refresh = GetMarketServices().refreshMyLists) refresh();
    return path;
}
