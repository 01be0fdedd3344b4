#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace industries {

// The sector and industry-group tables that the program and the stand-in
// services agree on: the program's lists fall back to them when the server
// sends none, and the stand-in market walks an index for each of their rows,
// so one table keeps the fallback lists naming indexes the market knows.
// Names are in their wire form: a '_' stands for a '/' that would split a
// '/'-separated field.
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

}  // namespace industries
