#include "kqoapi/dictionary/field_table_file.h"

#include "platform/base/binary_file.h"

namespace kqoapi {
namespace {

// Splits the file into lines, keeping only the text of data lines and never more than the
// longest allowed line plus a carriage return.
class FieldTableReader {
public:
    explicit FieldTableReader(const FieldTableSink& sink) : m_sink(sink) {
        m_text.reserve(kFieldTableLineLimit + 2);
    }

    // False once the table is refused; result() tells why.
    bool Take(char c) {
        if (c == '\n') return EndLine();
        if (m_atStart) {
            m_atStart = false;
            m_comment = c == '#';
        }
        if (m_comment) return true;
        m_text.push_back(c);
        return m_text.size() <= kFieldTableLineLimit + 1 || Refuse(FieldTableStatus::BadLine);
    }

    // The last line needs no line end.
    bool Finish() { return m_atStart || EndLine(); }

    const FieldTableReadResult& result() const { return m_result; }

private:
    bool EndLine() {
        const bool kept = m_comment || TakeDataLine();
        m_text.clear();
        m_atStart = true;
        m_comment = false;
        ++m_line;
        return kept;
    }

    bool TakeDataLine() {
        if (!m_text.empty() && m_text.back() == '\r') m_text.pop_back();
        if (m_text.empty()) return true;
        FieldTableLine line;
        if (m_text.size() > kFieldTableLineLimit || !ParseFieldTableLine(m_text, line))
            return Refuse(FieldTableStatus::BadLine);
        if (++m_records > kMaxFieldTableRecords) return Refuse(FieldTableStatus::TooManyRecords);
        m_sink(line);
        return true;
    }

    bool Refuse(FieldTableStatus status) {
        m_result = {status, m_line};
        return false;
    }

    const FieldTableSink& m_sink;
    std::string m_text;
    bool m_atStart = true;
    bool m_comment = false;
    long m_line = 1;
    long m_records = 0;
    FieldTableReadResult m_result;
};

}  // namespace

FieldTableReadResult ReadFieldTableFile(const std::string& path, const FieldTableSink& sink) {
    platform::BinaryFile file;
    FieldTableReader reader(sink);
    try {
        file.Open(path, platform::BinaryFile::Mode::Read);
        char chunk[4096];
        for (;;) {
            const std::size_t count = file.Read(chunk, sizeof chunk);
            for (std::size_t i = 0; i < count; ++i) {
                if (!reader.Take(chunk[i])) return reader.result();
            }
            if (count < sizeof chunk) break;
        }
    } catch (const platform::FileError&) {
        // A folder, a file without read access or a failing read: no table to read.
        return {FieldTableStatus::CannotOpen, 0};
    }
    reader.Finish();
    return reader.result();
}

}  // namespace kqoapi
