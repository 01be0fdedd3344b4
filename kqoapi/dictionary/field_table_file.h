#pragma once

#include <functional>
#include <string>

#include "kqoapi/dictionary/field_table_line.h"

namespace kqoapi {

// Most records a field table may hold. It bounds what a damaged or hostile file can make the
// library allocate (22 MB for the larger record) while leaving ample room for the vendor's table.
inline constexpr long kMaxFieldTableRecords = 131072;

enum class FieldTableStatus { Read, CannotOpen, BadLine, TooManyRecords };

struct FieldTableReadResult {
    FieldTableStatus status = FieldTableStatus::Read;
    long line = 0;  // number of the offending line (from 1) for BadLine and TooManyRecords
};

using FieldTableSink = std::function<void(const FieldTableLine&)>;

// Reads the field table file at path in one pass and hands every data line to sink, in file
// order. Lines beginning with '#' are comments (of any length) and empty lines are passed over;
// every other line must be a data line of at most 255 characters. The file is read once, so a
// table that changes while it is read can't make the count and the records disagree.
FieldTableReadResult ReadFieldTableFile(const std::string& path, const FieldTableSink& sink);

}  // namespace kqoapi
