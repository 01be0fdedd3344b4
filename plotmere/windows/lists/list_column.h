#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/conditions/level_set.h"

// The kinds of a list column, which decide how its cells sort and align.
inline constexpr int32_t kColumnText = 0;
inline constexpr int32_t kColumnNumber = 1;
inline constexpr int32_t kColumnDollar = 2;  // a number written with a leading '$'
inline constexpr int32_t kColumnDate = 3;    // month/day/year

// The roles of a list column: the symbol column, and the two secondary keys a
// report window sends when a list has no symbol column.
inline constexpr int32_t kRoleNone = 0;
inline constexpr int32_t kRoleSymbol = 1;
inline constexpr int32_t kRoleKey2 = 2;
inline constexpr int32_t kRoleKey3 = 3;

// One column of a list model: what the server's definition says of it, and
// the layout a report window writes into it.
struct CListColumn {
    int32_t kind = kColumnText;
    std::string title;
    int32_t role = kRoleNone;
    // Layout, written by the report window; never part of a definition.
    int32_t left = 0;
    int32_t width = 0;
    int32_t headerHeight = 0;
    // 0 when the definition carries 'X': the column exports as "NA".
    int32_t exportable = 1;
    // The colour conditions of the program's set titled like the column
    // (CListModel::ApplyColumnConditions): a copy taken when they were
    // applied, never changed afterwards, so display copies share it.
    int32_t hasConditions = 0;
    std::shared_ptr<const CLevelSet> conditions;

    bool operator==(const CListColumn&) const = default;
};

// One row of a list model: its cells (cell i belongs to column i; a row may
// have fewer cells than the model has columns) and its flag: 0 a data row,
// anything else a break row (a separator or message line that is never
// sorted, selected, filtered or collected as a symbol).
struct CListRow {
    std::vector<std::string> cells;
    int32_t flag = 0;

    bool IsBreak() const { return flag != 0; }
    bool operator==(const CListRow&) const = default;
};
