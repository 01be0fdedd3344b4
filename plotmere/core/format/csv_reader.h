#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads comma-separated records as spreadsheets and the quote sheet's "Export
// Data" write them: fields split at ',', records at LF (a CR before it
// dropped). A field that starts with '"' is quoted: it runs to the next '"'
// not doubled, "" inside it is one '"', and commas, CR and LF inside it are
// text; anything between its closing quote and the next ',' is kept too, and
// an unclosed quote runs to the end of the text. Quotes inside an unquoted
// field are plain text. A text ending in a record end has no empty last
// record; an empty line is a record of one empty field.
class CsvReader {
public:
    // The text must outlive the reader. A record keeps at most maxFields of
    // its fields; the rest are passed over (and Cut tells).
    explicit CsvReader(std::string_view text, size_t maxFields = 1024);

    // The next record's fields; false (and no fields) at the end of the text.
    bool Next(std::vector<std::string>& fields);
    // The last record had more than maxFields fields.
    bool Cut() const { return m_cut; }

private:
    bool AtRecordEnd() const;
    void ReadQuoted(std::string& field);
    void ReadPlain(std::string& field);

    std::string_view m_text;
    size_t m_position = 0;
    size_t m_maxFields;
    bool m_cut = false;
};
