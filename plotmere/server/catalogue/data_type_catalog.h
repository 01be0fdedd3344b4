#pragma once

#include <cstdint>
#include <string_view>

#include "plotmere/core/routing/server_services.h"

// The server's data-type catalogue: a fixed table of the 1052 value arrays
// the own server delivers for a symbol, a group, a sector or the market,
// grouped for menus. Commands and saved layouts name a record by its index,
// so the order never changes. The table is generated at build time from
// catalogue/data_types.txt; records and texts live as long as the program.
class DataTypeCatalog {
public:
    static int32_t GetCount();
    // Null outside 0..count - 1.
    static const DataTypeEntry* GetAt(int32_t index);
    // The first record whose flags share a bit with the mask and whose key
    // equals `key` exactly (same case); null when none. One key may stand
    // twice with different bits, each name answering its own mask.
    static const DataTypeEntry* Find(std::string_view key, uint32_t mask);
    // "None", "Symbol", ... by group index; empty outside the groups.
    static std::string_view GetGroupName(int32_t group);
    static int32_t GetGroupCount();
};
