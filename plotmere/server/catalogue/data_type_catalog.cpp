/*
 * Serves read-only lookups over the generated record and group-name arrays, by index or by key and
 * flag mask. Index lookups read the table directly; Find goes through a separately sorted list of
 * indexes, so the table keeps its own order. No call changes any record.
 */
#include "plotmere/server/catalogue/data_type_catalog.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

#include "plotmere/server/catalogue/data_type_table.inc"

constexpr int32_t kCount = static_cast<int32_t>(std::size(kGeneratedDataTypes));
constexpr int32_t kGroupCount = static_cast<int32_t>(std::size(kGeneratedGroupNames));

// Indexes of the records sorted by key, records of one key in table order,
// so that a lookup takes the first record its mask admits.
const std::vector<int32_t>& KeyOrder() {
    // Built once, on the first Find; C++ makes that initialisation safe when several threads
    // arrive together.
    static const std::vector<int32_t> order = [] {
        std::vector<int32_t> indexes(kCount);
        for (int32_t i = 0; i < kCount; ++i) indexes[i] = i;
        std::stable_sort(indexes.begin(), indexes.end(), [](int32_t a, int32_t b) {
            return std::string_view(kGeneratedDataTypes[a].key) <
                   std::string_view(kGeneratedDataTypes[b].key);
        });
        return indexes;
    }();
    return order;
}

}  // namespace

int32_t DataTypeCatalog::GetCount() {
    return kCount;
}

const DataTypeEntry* DataTypeCatalog::GetAt(int32_t index) {
    if (index < 0 || index >= kCount) return nullptr;
    return &kGeneratedDataTypes[index];
}

const DataTypeEntry* DataTypeCatalog::Find(std::string_view key, uint32_t mask) {
    const std::vector<int32_t>& order = KeyOrder();
    // Uses the same string_view comparison as the sort in KeyOrder; a binary search fails if the
    // two differ.
    auto it = std::lower_bound(order.begin(), order.end(), key, [](int32_t index, std::string_view k) {
        return std::string_view(kGeneratedDataTypes[index].key) < k;
    });
    // Walks the run of records sharing the key. A mask of 0 admits none, so the result is null.
    for (; it != order.end() && kGeneratedDataTypes[*it].key == key; ++it) {
        if ((kGeneratedDataTypes[*it].flags & mask) != 0) return &kGeneratedDataTypes[*it];
    }
    return nullptr;
}

std::string_view DataTypeCatalog::GetGroupName(int32_t group) {
    if (group < 0 || group >= kGroupCount) return {};
    return kGeneratedGroupNames[group];
}

int32_t DataTypeCatalog::GetGroupCount() {
    return kGroupCount;
}
