#include "plotmere/server/sectors/sector_group_table.h"

#include <algorithm>

#include "plotmere/server/protocol/text_body.h"
#include "plotmere/server/sectors/built_in_sectors.h"

namespace {

template <typename Record, typename Key>
const Record* FindBy(const std::vector<Record>& records, Key Record::*field, const Key& key) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& record) { return record.*field == key; });
    return it == records.end() ? nullptr : &*it;
}

}  // namespace

CSectorGroupTable::CSectorGroupTable() {
    for (const BuiltInSector& sector : BuiltInSectors())
        m_sectors.push_back({sector.id, std::string(sector.code), RestoreSlashes(sector.name), {}});
    for (const BuiltInGroup& group : BuiltInGroups()) {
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
    return FindBy(m_sectors, &SectorRecord::code, std::string(code));
}

const GroupRecord* CSectorGroupTable::FindGroupByCode(std::string_view code) const {
    return FindBy(m_groups, &GroupRecord::code, std::string(code));
}
