/*
 * Keeps report names with bit flags, stored as one "name;flags" line each. Load replaces the
 * entries; Add, Remove and SetBatch change them in memory and set m_changed, without which Save
 * writes nothing. Find, an exact match on the name, is the lookup that Add, Remove and Has share.
 */
#include "plotmere/server/lists/report_list.h"

#include <algorithm>
#include <charconv>

#include "plotmere/core/files/whole_file.h"

namespace {

constexpr size_t kLongestLine = 1024;
// A report list larger than this is no report list.
constexpr size_t kLargestFile = 4u << 20;

// Reads the leading digits, so "3x" gives 3; an empty or overflowing number gives 0.
uint32_t ParseFlags(std::string_view text) {
    uint32_t flags = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), flags);
    return error == std::errc() ? flags : 0;
}

}  // namespace

bool CReportList::Load(const std::string& path) {
    m_entries.clear();
    m_changed = false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kLargestFile)) return false;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // On a last line without '\n' end is npos, so the minimum is the line limit and substr
        // stops at the text's end. A longer line is cut to 1024 characters, yet the next statement
        // skips all of it, so its tail is not read as another entry.
        std::string_view line = text.substr(0, std::min(end, kLongestLine));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Names may hold ';' themselves: the flags follow the last one.
        const size_t semicolon = line.rfind(';');
        Entry entry;
        entry.name = std::string(line.substr(0, semicolon));
        // "A;B;3" gives the name "A;B" with flags 3, while a line without ';' is all name and gets
        // kBatch.
        entry.flags =
            semicolon == std::string_view::npos ? kBatch : ParseFlags(line.substr(semicolon + 1));
        m_entries.push_back(std::move(entry));
    }
    return true;
}

bool CReportList::Save(const std::string& path) {
    if (!m_changed) return true;
    std::string text;
    for (const Entry& entry : m_entries)
        text += entry.name + ";" + std::to_string(entry.flags) + "\n";
    if (!ReplaceWholeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}))
        return false;
    // Cleared only after a successful write, so a failed save is tried again next time.
    m_changed = false;
    return true;
}

void CReportList::Clear() {
    m_entries.clear();
}

CReportList::Entry* CReportList::Find(std::string_view name) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [name](const Entry& entry) { return entry.name == name; });
    return it == m_entries.end() ? nullptr : &*it;
}

const CReportList::Entry* CReportList::Find(std::string_view name) const {
    return const_cast<CReportList*>(this)->Find(name);
}

void CReportList::Add(std::string_view name, uint32_t flag) {
    m_changed = true;
    if (Entry* entry = Find(name)) {
        entry->flags |= flag;
    } else {
        m_entries.push_back({std::string(name), flag});
    }
}

void CReportList::Remove(std::string_view name, uint32_t flag) {
    m_changed = true;
    Entry* entry = Find(name);
    if (entry == nullptr) return;
    // Only the given bits go: flags 3 less 1 leaves 2 and the entry stays, while 1 less 1 leaves 0
    // and the entry is erased.
    entry->flags &= ~flag;
    if (entry->flags == 0) m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
}

bool CReportList::Has(std::string_view name, uint32_t flag) const {
    const Entry* entry = Find(name);
    return entry != nullptr && (entry->flags & flag) != 0;
}

std::vector<std::string> CReportList::Names(uint32_t flag) const {
    std::vector<std::string> names;
    for (const Entry& entry : m_entries) {
        if ((entry.flags & flag) != 0) names.push_back(entry.name);
    }
    return names;
}

void CReportList::SetBatch(const std::vector<std::string>& names) {
    m_changed = true;
    std::erase_if(m_entries, [](const Entry& e) { return e.flags == kBatch; });
    // Add merges by name, so a name given twice, or held under another flag, gets no second entry.
    for (const std::string& name : names) Add(name, kBatch);
}
