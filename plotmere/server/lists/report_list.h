#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The report list kept in "BatchReports.dat": scan names with their flags,
// in the batch-print list and among the favourites. Belongs to the interface
// thread.
class CReportList {
public:
    static constexpr uint32_t kBatch = 0x1;
    static constexpr uint32_t kFavorite = 0x2;

    struct Entry {
        std::string name;
        uint32_t flags = 0;
        bool operator==(const Entry&) const = default;
    };

    // Replaces the list from the file's lines "name;flags" (a line without
    // ';' is a batch entry, flags 1) and clears the changed flag. Blank
    // lines are passed over; a line is read up to 1024 characters. False,
    // with the list emptied, when the file can't be read.
    bool Load(const std::string& path);
    // Writes "name;flags" lines when the list changed, through a temporary
    // file renamed over the old one, and clears the changed flag; true when
    // nothing had to be written. False, the old file untouched and the list
    // still changed, when the file can't be written.
    bool Save(const std::string& path);
    void Clear();

    // Sets a flag of the name, adding the entry when missing.
    void Add(std::string_view name, uint32_t flag);
    // Clears a flag; an entry left without flags goes.
    void Remove(std::string_view name, uint32_t flag);
    bool Has(std::string_view name, uint32_t flag) const;
    // The names holding the flag, in list order.
    std::vector<std::string> Names(uint32_t flag) const;
    // The batch set becomes `names`: every entry that is only a batch entry
    // goes, then each name gets the batch flag.
    void SetBatch(const std::vector<std::string>& names);

    const std::vector<Entry>& Entries() const { return m_entries; }
    bool IsChanged() const { return m_changed; }

private:
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> m_entries;
    bool m_changed = false;
};
