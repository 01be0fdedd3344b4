#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/windows/lists/list_column.h"

// The server's texts that define list columns and rows, read into detached
// columns and rows. Every function here is safe on any thread (the server
// connection's receiver parses with them) and takes any bytes: a field ends
// at a NUL, and nothing is ever read past the text.

// The '/'-separated fields of a text, split as the shared single-character
// splitter does: an empty field between two '/' is kept, a missing trailing
// field ends the split ("a//b/" gives "a", "" and "b"; "" gives none).
std::vector<std::string> SplitListFields(std::string_view text);

// Names and headings write '/' as '_'; this turns them back.
std::string ListTextWithSlashes(std::string_view text);

// A column from "title/role/type/$": the title with '_' turned into '/';
// role 1, 2 or 3 by the first character of the second field (else none);
// the type's first character 'N' a number (a fourth field starting with '$'
// makes it a dollar number), 'D' a date, else text; 'X' as the type's second
// character makes the column not exportable. Missing fields keep the
// defaults: "Close/0/N/$" is a dollar column, "Date/0/DX" a date column
// exported as "NA", "Close" a text column.
CListColumn ParseColumnSpec(std::string_view spec);

// Columns from "title:T/title:T/...": each item split at its first ':', the
// character after it 'N' a number or 'D' a date (else text), an 'X' after
// that not exportable; an item without ':' is a text column titled by the
// whole item. Titles are taken as they are; every role is none.
std::vector<CListColumn> ParseColumnList(std::string_view text);

// A row from a '/'-separated line: every field a cell, its leading blanks
// skipped and '_' turned into '/'. The caller cuts it to its columns
// (CListModel::AddSpecRow).
CListRow ParseRowSpec(std::string_view text, int32_t flag);
