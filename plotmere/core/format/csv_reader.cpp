/*
 * Splits text into records in a single forward pass, with m_position as the state shared by all
 * steps. Next builds each field from an optional quoted part followed by plain text, until
 * AtRecordEnd stops it at a line break or the end of the text. It then steps over the line break,
 * so the following call starts on a new record.
 */
#include "plotmere/core/format/csv_reader.h"

CsvReader::CsvReader(std::string_view text, size_t maxFields)
    : m_text(text), m_maxFields(maxFields) {}

bool CsvReader::AtRecordEnd() const {
    if (m_position >= m_text.size() || m_text[m_position] == '\n') return true;
    // A CR without an LF after it does not end a record and stays in the field as text.
    return m_text[m_position] == '\r' && m_position + 1 < m_text.size() &&
           m_text[m_position + 1] == '\n';
}

bool CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    m_cut = false;
    if (m_position >= m_text.size()) return false;
    std::string field;
    for (;;) {
        field.clear();
        if (m_position < m_text.size() && m_text[m_position] == '"') {
            ++m_position;
            ReadQuoted(field);
        }
        // This also runs after a quoted part, so "ab"c yields abc.
        ReadPlain(field);
        if (fields.size() < m_maxFields) {
            fields.push_back(field);
        } else {
            // Parsing goes on past the limit so that the next call still starts at a true record
            // start.
            m_cut = true;
        }
        if (AtRecordEnd()) break;
        // ReadPlain stops only at a comma or a record end, so this must be a comma. One just
        // before the record end gives a last empty field: a, has two fields.
        ++m_position;  // the comma
    }
    if (m_position < m_text.size() && m_text[m_position] == '\r') ++m_position;
    if (m_position < m_text.size()) ++m_position;  // the LF
    return true;
}

// Starts just after the opening quote and leaves m_position after the closing one.
void CsvReader::ReadQuoted(std::string& field) {
    while (m_position < m_text.size()) {
        const size_t quote = m_text.find('"', m_position);
        if (quote == std::string_view::npos) {
            field.append(m_text.substr(m_position));
            m_position = m_text.size();
            return;
        }
        field.append(m_text.substr(m_position, quote - m_position));
        m_position = quote + 1;
        // A second quote right after the first means a literal one, so a""b" gives a"b and ends at
        // the last quote.
        if (m_position >= m_text.size() || m_text[m_position] != '"') return;
        field += '"';
        ++m_position;
    }
}

void CsvReader::ReadPlain(std::string& field) {
    const size_t start = m_position;
    while (m_position < m_text.size() && m_text[m_position] != ',' && !AtRecordEnd()) {
        ++m_position;
    }
    field.append(m_text.substr(start, m_position - start));
}
