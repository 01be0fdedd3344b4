#pragma once

#include <string>

class CListModel;

// A list as comma-separated text: the column titles, then a line per row. A
// break row is its first cell alone; a data row every column's cell (empty
// past the row's end), "NA" for a column that is not exportable. Cells are
// not quoted: every comma inside a title or cell is dropped. Lines end with
// a line feed.
std::string ReportCsvText(const CListModel& model);
