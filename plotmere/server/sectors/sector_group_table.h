#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One sector: its id, the symbol of its index and its two names (the second
// may be empty).
struct SectorRecord {
    int32_t id = 0;
    std::string code;
    std::string name;
    std::string secondName;
};

// One industry group, with the sector it belongs to.
struct GroupRecord {
    int32_t id = 0;
    int32_t sectorId = 0;
    std::string code;
    std::string name;
    std::string secondName;
};

// The sectors and industry groups through which the router turns "SIDX_" and
// "GIDX_" symbols into sector and group histories, and whose names studies
// show. Names are kept with '/' (the wire's '_' turned back). Used on the
// interface thread.
class CSectorGroupTable {
public:
    // Starts with the built-in tables.
    CSectorGroupTable();

    // The server's own records (its sector and group directories). The first
    // sector the server sends takes the place of the built-in sectors, the
    // first group that of the built-in groups, so the built-in tables serve
    // until the server's arrive and whenever it sends none. A record with an
    // id already held replaces it.
    void SetSector(SectorRecord sector);
    void SetGroup(GroupRecord group);

    // The id of the first sector or group whose name or second name equals
    // the text exactly; -1 when none (always for an empty text).
    int32_t FindSectorId(std::string_view text) const;
    int32_t FindGroupId(std::string_view text) const;

    // Null when no record has the id or code (codes compare exactly).
    const SectorRecord* FindSector(int32_t id) const;
    const GroupRecord* FindGroup(int32_t id) const;
    const SectorRecord* FindSectorByCode(std::string_view code) const;
    const GroupRecord* FindGroupByCode(std::string_view code) const;

    const std::vector<SectorRecord>& Sectors() const { return m_sectors; }
    const std::vector<GroupRecord>& Groups() const { return m_groups; }

private:
    std::vector<SectorRecord> m_sectors;
    std::vector<GroupRecord> m_groups;
    bool m_serverSectors = false;
    bool m_serverGroups = false;
};
