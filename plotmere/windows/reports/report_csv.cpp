/*
 * Turns a list into comma-separated text in one pass, titles first and then the rows in the
 * model's order. Cells go through one helper that drops commas, so text can't add extra fields.
 */
#include "plotmere/windows/reports/report_csv.h"

#include <string_view>

#include "plotmere/windows/lists/list_model.h"

namespace {

void AppendWithoutCommas(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c != ',') out += c;
    }
}

}  // namespace

std::string ReportCsvText(const CListModel& model) {
    std::string text;
    const auto& columns = model.Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) text += ',';
        AppendWithoutCommas(text, columns[i].title);
    }
    text += '\n';
    for (const CListRow& row : model.Rows()) {
        if (row.IsBreak()) {
            if (!row.cells.empty()) AppendWithoutCommas(text, row.cells[0]);
        } else {
            // Runs over the columns rather than the cells, so a short row still gets its
            // separators: one cell in three columns gives "a,,".
            for (size_t i = 0; i < columns.size(); ++i) {
                if (i > 0) text += ',';
                if (columns[i].exportable == 0)
                    text += "NA";
                else if (i < row.cells.size())
                    AppendWithoutCommas(text, row.cells[i]);
            }
        }
        text += '\n';
    }
    return text;
}
