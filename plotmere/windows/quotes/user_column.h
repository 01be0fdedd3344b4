#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "plotmere/windows/quotes/quote_column.h"

// 9: a text the user types into each row's cell (through the in-place cell
// editor); its value is the text read as a number.
//
// Entries are kept by row id: they stay when the row changes its symbol
// (RemoveRow and AddRow on the same row) and go when the grid deletes the
// row. In a file they are numbered by the row's place in the grid, which
// AfterLoad maps back to rows.
class CQuoteColumnUser : public CQuoteColumn {
public:
    static constexpr int32_t kTagEntryCount = 131;
    static constexpr int32_t kTagFlags = 341;
    static constexpr int32_t kTagRow = 137;
    static constexpr int32_t kTagText = 328;

    CQuoteColumnUser();

    // Sets the row's text; an empty text removes the row's entry, so a
    // cleared cell has no value, as one never typed into.
    void SetText(const CQuoteItem& item, std::string text);
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    int32_t GetFlags() const { return m_flags; }

    int GetText(const CQuoteItem& item, std::string& text) const override;
    // The text read as a number (0 when it doesn't start with one).
    int GetValue(const CQuoteItem& item, double& value) const override;
    void AddRow(CQuoteItem& item) override;
    void OnRowDeleted(const CQuoteItem& item) override;
    // "Properties" (through GetColumnDialogs()) on copies of the title and
    // alignment; 1 and both taken back on OK, else 0.
    int EditProperties(platform::ui::WindowHandle owner) override;

    // A group: the base group, a group of the entry count and flag word, and
    // a group of entries {row number, text} in row order. Entries whose row
    // is not in the grid are left out.
    void Save(CTaggedFile& file) const override;
    // Replaces the entries with the file's, held by row number until AfterLoad.
    void Load(CTaggedFile& file) override;
    // Gives each loaded entry the grid's row at its number; an entry with a
    // negative number, or a number at or beyond the grid's rows, is dropped.
    void AfterLoad(const IQuoteRows& grid) override;

private:
    using NumberedEntry = std::pair<int32_t, std::string>;

    std::vector<NumberedEntry> NumberedEntries() const;
    void LoadEntries(CTaggedFile& file, int32_t count);
    void Remember(const CQuoteItem& item);

    std::unordered_map<uint64_t, std::string> m_entries;
    // Read from a file, waiting for AfterLoad.
    std::vector<NumberedEntry> m_loaded;
    // The grid of the rows seen, which numbers the entries when saving; a
    // grid outlives its columns.
    const IQuoteRows* m_grid = nullptr;
    int32_t m_flags = 1;
};
