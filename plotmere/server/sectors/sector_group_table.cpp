/*
 * Keeps the sector and group records in two vectors, filled from the built-in tables and later
 * taken over by the server's records. Both kinds share the same templates: FindBy for ids and
 * codes, FindIdByName for names, Replace for changes. Searches are linear and the first match
 * wins. The pointers returned point into the vectors, so a later SetSector or SetGroup can
 * invalidate them or change the record behind them.
 */
#include "plotmere/server/sectors/sector_group_table.h"

#include <algorithm>

#include "industries/industry_tables.h"
#include "plotmere/server/protocol/text_body.h"

namespace {

template <typename Record, typename Key>
const Record* FindBy(const std::vector<Record>& records, Key Record::*field, const Key& key) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& record) { return record.*field == key; });
    return it == records.end() ? nullptr : &*it;
}

// The first call for a kind empties its vector, so built-in and server records never mix. After
// that a known id is overwritten in place and a new one goes to the end, which keeps the order of
// first arrival.
template <typename Record>
void Replace(std::vector<Record>& records, bool* fromServer, Record record) {
    if (!*fromServer) {
        records.clear();
        *fromServer = true;
    }
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& held) { return held.id == record.id; });
    if (it != records.end()) {
        *it = std::move(record);
    } else {
        records.push_back(std::move(record));
    }
}

template <typename Record>
int32_t FindIdByName(const std::vector<Record>& records, std::string_view text) {
    // An empty text would match every record without a second name.
    if (text.empty()) return -1;
    for (const Record& record : records) {
        if (record.name == text || record.secondName == text) return record.id;
    }
    return -1;
}

}  // namespace

CSectorGroupTable::CSectorGroupTable() {
    for (const industries::Sector& sector : industries::Sectors())
        m_sectors.push_back({sector.id, std::string(sector.code), RestoreSlashes(sector.name), {}});
    for (const industries::IndustryGroup& group : industries::IndustryGroups()) {
        m_groups.push_back(
            {group.id, group.sectorId, std::string(group.code), RestoreSlashes(group.name), {}});
    }
}

const SectorRecord* CSectorGroupTable::FindSector(int32_t id) const {
    return FindBy(m_sectors, &SectorRecord::id, id);
}

const GroupRecord* CSectorGroupTable::FindGroup(int32_t id) const {
    return FindBy(m_groups, &GroupRecord::id, id);
}

const SectorRecord* CSectorGroupTable::FindSectorByCode(std::string_view code) const {
    // Key is deduced from both the field and the argument, so the view has to become a std::string
    // to match.
    return FindBy(m_sectors, &SectorRecord::code, std::string(code));
}

const GroupRecord* CSectorGroupTable::FindGroupByCode(std::string_view code) const {
    return FindBy(m_groups, &GroupRecord::code, std::string(code));
}

void CSectorGroupTable::SetSector(SectorRecord sector) {
    Replace(m_sectors, &m_serverSectors, std::move(sector));
}

void CSectorGroupTable::SetGroup(GroupRecord group) {
    Replace(m_groups, &m_serverGroups, std::move(group));
}

int32_t CSectorGroupTable::FindSectorId(std::string_view text) const {
    return FindIdByName(m_sectors, text);
}

int32_t CSectorGroupTable::FindGroupId(std::string_view text) const {
    return FindIdByName(m_groups, text);
}
