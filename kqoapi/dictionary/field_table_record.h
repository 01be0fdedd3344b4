#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

// One line of the vendor's field table as the exported arrays hold it. Callers index the arrays
// by record size, so the layout is fixed: 168 bytes for kqoFieldArray, 172 for kqoFieldArrayx,
// whose units text is 4 bytes longer although it keeps at most 32 characters.
template <int UnitsSize, int UnitsLimit>
struct FieldTableRecordOf {
    std::int32_t fieldId;
    char mnemonic[40];
    std::int32_t category;
    char typeName[32];
    std::int32_t flags;
    char description[40];
    char units[UnitsSize];
    std::int32_t extra[3];

    static constexpr int kUnitsLimit = UnitsLimit;
};

using FieldTableRecord = FieldTableRecordOf<32, 31>;
using FieldTableRecordx = FieldTableRecordOf<36, 32>;

static_assert(sizeof(FieldTableRecord) == 168);
static_assert(sizeof(FieldTableRecordx) == 172);
static_assert(offsetof(FieldTableRecord, extra) == 156);
static_assert(offsetof(FieldTableRecordx, extra) == 160);

}  // namespace kqoapi
