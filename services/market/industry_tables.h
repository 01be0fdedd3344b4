#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace market {

// The server's own sector and industry-group tables. Names are in their wire
// form: a '_' stands for a '/' that would split a '/'-separated field.
// They hold the rows of the tables the program ships for a server that sends
// none (plotmere/server/sectors/built_in_sectors.h), so its fallback lists
// name indexes this market walks; they stay a copy of their own, because the
// services never depend on the program, and the program's server tests hold
// the two copies to the same rows.
struct Sector {
    int32_t id = 0;
    std::string_view code;  // the symbol of its index, "SIDX_..."
    std::string_view name;
};

struct IndustryGroup {
    int32_t id = 0;
    int32_t sectorId = 0;
    std::string_view code;  // the symbol of its index, "GIDX_..."
    std::string_view name;
};

// The 18 sectors and 139 groups, in table order.
std::span<const Sector> Sectors();
std::span<const IndustryGroup> IndustryGroups();

// Null for an id the tables do not hold.
const Sector* FindSector(int32_t id);
const IndustryGroup* FindIndustryGroup(int32_t id);

}  // namespace market
