#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The sector and industry-group tables built into the program, used until
// the server sends its own. Names are in their wire form: '_' stands for '/'.
struct BuiltInSector {
    int32_t id;
    std::string_view code;  // the symbol of its index, "SIDX_..."
    std::string_view name;
};

struct BuiltInGroup {
    int32_t id;
    int32_t sectorId;
    std::string_view code;  // the symbol of its index, "GIDX_..."
    std::string_view name;
};

// The 18 sectors and 139 groups, in table order.
std::span<const BuiltInSector> BuiltInSectors();
std::span<const BuiltInGroup> BuiltInGroups();
