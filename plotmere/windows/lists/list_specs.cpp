/*
 * Turns '/'-separated text into columns and rows. SplitListFields does the cutting for all three
 * parsers, which then read fields by position, so the empty fields it keeps hold later ones in
 * place. Bad or missing fields raise no error; they leave the defaults.
 */
#include "plotmere/windows/lists/list_specs.h"

#include "plotmere/core/format/text_tokens.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A NUL stands for a missing character, so callers can compare without testing the length first.
char FirstOf(const std::string& field) {
    return field.empty() ? '\0' : field.front();
}

char SecondOf(const std::string& field) {
    return field.size() < 2 ? '\0' : field[1];
}

}  // namespace

std::vector<std::string> SplitListFields(std::string_view text) {
    // The splitter works in place on a terminated copy; it keeps its position
    // in our hands, so a caller in the middle of its own split is not moved.
    std::string buffer(text);
    std::vector<std::string> fields;
    char* position = buffer.data();
    while (const char* field = StrTokCharAt(&position, '/')) fields.emplace_back(field);
    return fields;
}

std::string ListTextWithSlashes(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c == '_') c = '/';
    }
    return result;
}

// "Net_Chg/2/N/$" gives the title "Net/Chg", role 2 and a dollar column; "Last//N" gives no role
// and a plain number.
CListColumn ParseColumnSpec(std::string_view spec) {
    const std::vector<std::string> fields = SplitListFields(spec);
    CListColumn column;
    if (fields.empty()) return column;
    column.title = ListTextWithSlashes(fields[0]);
    if (fields.size() > 1) {
        const char role = FirstOf(fields[1]);
        // Only the first character counts, so "12" gives role 1.
        if (role >= '1' && role <= '3') column.role = role - '0';
    }
    if (fields.size() > 2) {
        const std::string& type = fields[2];
        if (SecondOf(type) == 'X') column.exportable = 0;
        if (FirstOf(type) == 'N') {
            column.kind = kColumnNumber;
            if (fields.size() > 3 && FirstOf(fields[3]) == '$') column.kind = kColumnDollar;
        } else if (FirstOf(type) == 'D') {
            column.kind = kColumnDate;
        }
    }
    return column;
}

std::vector<CListColumn> ParseColumnList(std::string_view text) {
    std::vector<CListColumn> columns;
    for (const std::string& item : SplitListFields(text)) {
        CListColumn column;
        const size_t colon = item.find(':');
        // Without a colon, find returns npos and substr takes the whole item.
        column.title = item.substr(0, colon);
        if (colon != std::string::npos) {
            const std::string type = item.substr(colon + 1);
            if (FirstOf(type) == 'N') column.kind = kColumnNumber;
            if (FirstOf(type) == 'D') column.kind = kColumnDate;
            if (SecondOf(type) == 'X') column.exportable = 0;
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

// Only leading spaces and tabs go; trailing ones stay in the cell. " AB_C//5" gives "AB/C", an
// empty cell and "5".
CListRow ParseRowSpec(std::string_view text, int32_t flag) {
    CListRow row;
    row.flag = flag;
    for (const std::string& field : SplitListFields(text)) {
        size_t start = 0;
        while (start < field.size() && IsBlank(field[start])) ++start;
        row.cells.push_back(ListTextWithSlashes(std::string_view(field).substr(start)));
    }
    return row;
}
