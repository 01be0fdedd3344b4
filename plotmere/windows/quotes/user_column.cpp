/*
 * Keeps one typed text per quote row, offers it as cell text or as a number, and carries it
 * through save and load. In memory the texts are keyed by row id, in a file by grid position:
 * saving walks the grid to turn ids into positions, and loading parks the numbered entries in
 * m_loaded. Load must be followed by AfterLoad before those texts appear in cells. The grid
 * pointer that saving needs is picked up from the items given to SetText and AddRow, or from
 * AfterLoad.
 */
#include "plotmere/windows/quotes/user_column.h"

#include <algorithm>
#include <cstdlib>

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/windows/quotes/column_dialogs.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/quotes/quote_rows.h"

namespace {

// Longest text, in bytes, that goes through WriteString: 255 bytes still do, 256 go to
// WriteLongString.
constexpr size_t kMaxShortString = 255;

void WriteText(CTaggedFile& file, int32_t tag, const std::string& text) {
    if (text.size() <= kMaxShortString) {
        file.WriteString(tag, text);
    } else {
        file.WriteLongString(tag, text);
    }
}

}  // namespace

CQuoteColumnUser::CQuoteColumnUser()
    : CQuoteColumn(
          {.typeId = 9, .formatCode = -1, .alignment = kAlignRight, .flagA = 1, .sortAsText = 1}) {}

void CQuoteColumnUser::Remember(const CQuoteItem& item) {
    // An item without a grid leaves the earlier pointer in place, so it can't cost Save its row
    // numbering.
    if (item.GetGrid() != nullptr) m_grid = item.GetGrid();
}

void CQuoteColumnUser::SetText(const CQuoteItem& item, std::string text) {
    Remember(item);
    if (text.empty()) {
        m_entries.erase(item.GetRowId());
        return;
    }
    m_entries[item.GetRowId()] = std::move(text);
}

int CQuoteColumnUser::GetText(const CQuoteItem& item, std::string& text) const {
    const auto it = m_entries.find(item.GetRowId());
    if (it == m_entries.end()) return 0;
    text = it->second;
    return 1;
}

int CQuoteColumnUser::GetValue(const CQuoteItem& item, double& value) const {
    const auto it = m_entries.find(item.GetRowId());
    if (it == m_entries.end()) return 0;
    // atof reads the leading number and ignores the rest: "12 lots" gives 12. "abc" gives 0 and
    // still returns 1, because the row has an entry.
    value = std::atof(it->second.c_str());
    return 1;
}

void CQuoteColumnUser::AddRow(CQuoteItem& item) {
    Remember(item);
}

void CQuoteColumnUser::OnRowDeleted(const CQuoteItem& item) {
    m_entries.erase(item.GetRowId());
}

int CQuoteColumnUser::EditProperties(platform::ui::WindowHandle owner) {
    ColumnFormatChoice choice = ColumnFormatToChoice(GetFormatCode(), GetAlignment());
    std::string title = GetTitle();
    if (GetColumnDialogs().RunUserColumnDialog(owner, title, choice.alignmentIndex) !=
        CColumnDialogs::kIdOk) {
        return 0;
    }
    // The conversion takes a format code too, but only the alignment is stored back; the code
    // stays a local here.
    int32_t formatCode = GetFormatCode();
    int32_t alignment = GetAlignment();
    ColumnFormatFromChoice(choice, formatCode, alignment);
    SetAlignment(alignment);
    SetTitle(std::move(title));
    return 1;
}

std::vector<CQuoteColumnUser::NumberedEntry> CQuoteColumnUser::NumberedEntries() const {
    // Entries still waiting for AfterLoad are included, so a save between Load and AfterLoad
    // doesn't lose them.
    std::vector<NumberedEntry> numbered = m_loaded;
    if (m_grid != nullptr && !m_entries.empty()) {
        for (int32_t row = 0; row < m_grid->GetRowCount(); ++row) {
            const CQuoteItem* item = m_grid->GetRowItem(row);
            if (item == nullptr) continue;
            const auto it = m_entries.find(item->GetRowId());
            if (it != m_entries.end()) numbered.emplace_back(row, it->second);
        }
    }
    // Stable, so for one row number a waiting entry stays ahead of a live one. AfterLoad assigns
    // in file order, which lets the live text win after a reload.
    std::stable_sort(
        numbered.begin(), numbered.end(),
        [](const NumberedEntry& a, const NumberedEntry& b) { return a.first < b.first; });
    return numbered;
}

void CQuoteColumnUser::Save(CTaggedFile& file) const {
    const std::vector<NumberedEntry> entries = NumberedEntries();
    file.BeginGroup();
    CQuoteColumn::Save(file);
    file.BeginGroup();
    // The count is that of the numbered list, not of m_entries, which may hold ids the grid lacks.
    // LoadEntries reads no more groups than this.
    file.WriteInt(kTagEntryCount, static_cast<int32_t>(entries.size()));
    file.WriteInt(kTagFlags, m_flags);
    file.EndGroup();
    file.BeginGroup();
    for (const auto& [row, text] : entries) {
        file.BeginGroup();
        file.WriteInt(kTagRow, row);
        WriteText(file, kTagText, text);
        file.EndGroup();
    }
    file.EndGroup();
    file.EndGroup();
}

void CQuoteColumnUser::Load(CTaggedFile& file) {
    m_entries.clear();
    m_loaded.clear();
    file.BeginGroup();
    CQuoteColumn::Load(file);
    int32_t count = 0;
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetType() != CTaggedItem::kInt) continue;
        // The items may come in either order. Without a count no entries are read; without a flag
        // word m_flags keeps its present value.
        if (item->GetTag() == kTagEntryCount) count = item->GetInt();
        if (item->GetTag() == kTagFlags) m_flags = item->GetInt();
    }
    file.EndGroup();
    LoadEntries(file, count);
    file.EndGroup();
}

// The count comes from the file: reading stops at the first entry group that
// holds nothing, so a damaged count can't add entries the file lacks.
void CQuoteColumnUser::LoadEntries(CTaggedFile& file, int32_t count) {
    file.BeginGroup();
    for (int32_t i = 0; i < count; ++i) {
        file.BeginGroup();
        bool any = false;
        // Row -1 marks an entry that came without a row number, so AfterLoad drops it instead of
        // giving it to row 0.
        NumberedEntry entry{-1, {}};
        while (const CTaggedItem* item = file.ReadItem()) {
            any = true;
            if (item->GetTag() == kTagRow && item->GetType() == CTaggedItem::kInt)
                entry.first = item->GetInt();
            if (item->GetTag() == kTagText && item->GetText() != nullptr)
                entry.second = item->GetText();
        }
        file.EndGroup();
        if (!any || file.HasError()) break;
        m_loaded.push_back(std::move(entry));
    }
    file.EndGroup();
}

void CQuoteColumnUser::AfterLoad(const IQuoteRows& grid) {
    m_grid = &grid;
    const int32_t rows = grid.GetRowCount();
    for (auto& [row, text] : m_loaded) {
        // Empty texts are skipped as well, which keeps the rule that a row in m_entries has a
        // text.
        if (row < 0 || row >= rows || text.empty()) continue;
        if (const CQuoteItem* item = grid.GetRowItem(row))
            m_entries[item->GetRowId()] = std::move(text);
    }
    // The texts have been moved out; left here, the emptied entries would be written again by the
    // next Save.
    m_loaded.clear();
}
