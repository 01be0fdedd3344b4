/*
 * Answers lookups of sectors, groups, data types and pairs from the tables that hold them, and
 * passes symbol notices on to the cache. Nothing here is queued for the server, so the answers
 * reflect what is loaded at the time of the call.
 */
#include "plotmere/server/connection/server_connection.h"

#include "plotmere/server/catalogue/data_type_catalog.h"

// What the connection serves studies and the pair list besides series.

namespace {

// Serves sector and group records alike, since both have the two name fields. An unknown id gives
// an empty string, and a record without a second name falls back to the first.
template <typename Record>
std::string NameOf(const Record* record, bool second) {
    if (record == nullptr) return {};
    return second && !record->secondName.empty() ? record->secondName : record->name;
}

}  // namespace

std::string CServerConnection::GetSectorCode(int32_t sectorId) const {
    const SectorRecord* sector = m_sectors.FindSector(sectorId);
    // An unknown id gives an empty code, so the caller can't tell it from a record whose code is
    // blank.
    return sector != nullptr ? sector->code : std::string();
}

std::string CServerConnection::GetGroupCode(int32_t groupId) const {
    const GroupRecord* group = m_sectors.FindGroup(groupId);
    return group != nullptr ? group->code : std::string();
}

std::string CServerConnection::GetSectorName(int32_t sectorId, bool second) const {
    return NameOf(m_sectors.FindSector(sectorId), second);
}

std::string CServerConnection::GetGroupName(int32_t groupId, bool second) const {
    return NameOf(m_sectors.FindGroup(groupId), second);
}

const DataTypeEntry* CServerConnection::FindDataType(std::string_view key, uint32_t mask) const {
    return DataTypeCatalog::Find(key, mask);
}

int32_t CServerConnection::GetDataTypeCount() const {
    return DataTypeCatalog::GetCount();
}

const DataTypeEntry* CServerConnection::GetDataType(int32_t index) const {
    return DataTypeCatalog::GetAt(index);
}

std::string CServerConnection::GetDataTypeGroupName(int32_t group) const {
    // The copy gives the caller a string of its own, independent of the catalogue's text.
    return std::string(DataTypeCatalog::GetGroupName(group));
}

const CPairSeries* CServerConnection::FindPair(const std::string& name) {
    // The index found goes straight to GetAt, so a name that isn't there is left for GetAt to deal
    // with.
    return m_pairs.GetAt(m_pairs.FindPair(name));
}

void CServerConnection::RebuildPairsFolder() {
    m_lists.RebuildPairsFolder();
}

void CServerConnection::NotifySymbolUpdated(const std::string& symbol) {
    m_cache.ReloadSymbol(symbol);
}

void CServerConnection::NotifySymbolReloaded(const std::string& symbol) {
    m_cache.DropSymbol(symbol);
}
