/*
 * Looks up a service code's property word in a table built at compile time, where each entry
 * starts as the common word and the listed exceptions replace theirs.
 */
#include "kqoapi/monitor/service_properties.h"

#include <array>
#include <utility>

namespace kqoapi {
namespace {

constexpr std::uint32_t kCommon = 0x34;

// Codes whose property word differs from the common 0x34.
constexpr std::pair<int, std::uint32_t> kExceptions[] = {
    {-1, 0x60}, {0, 0x40},  {2, 0x14},  {3, 0x3C},  {4, 0x40},  {5, 0x54},  {6, 0x54},
    {7, 0x3C},  {8, 0x3C},  {9, 0x40},  {10, 0x40}, {11, 0x40}, {12, 0x70}, {14, 0x74},
    {16, 0x14}, {28, 0x3C}, {30, 0x3C}, {31, 0x40}, {32, 0x74}, {34, 0x74}, {42, 0x74},
    {43, 0x14}, {44, 0x14}, {46, 0x3C}, {49, 0x14}, {50, 0x14}, {51, 0x74}, {52, 0x74},
    {57, 0x14}, {59, 0x74}, {60, 0x40}, {62, 0x54}, {65, 0x74}, {68, 0x14}, {69, 0x54},
};

constexpr std::array<std::uint32_t, kServiceCodeCount> MakeTable() {
    std::array<std::uint32_t, kServiceCodeCount> table{};
    for (auto& word : table) word = kCommon;
    // This runs in a constant expression, so a code whose index lies outside the table stops the
    // build.
    for (const auto& [code, value] : kExceptions) table[ServiceIndex(code)] = value;
    return table;
}

constexpr std::array<std::uint32_t, kServiceCodeCount> kTable = MakeTable();

}  // namespace

std::uint32_t ServiceProperties(std::int32_t code) {
    // No pair holds 0, so 0 marks a code without an entry. Code 2 gives 0x14, and an entry without
    // a pair gives 0x34.
    return HasServiceEntry(code) ? kTable[ServiceIndex(code)] : 0;
}

}  // namespace kqoapi
