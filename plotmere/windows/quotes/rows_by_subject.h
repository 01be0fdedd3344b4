#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Which grid rows (by row id) hear the notices of a subject (a series, a
// quote handle), so a notice reaches its few rows without a walk over every
// row. A row names the subjects it hears as a whole; the cost of a change or
// a lookup is that of the row's own subjects, never of the grid's size.
template <class Subject>
class RowsBySubject {
public:
    // The row hears exactly these subjects from now on (null or 0 subjects
    // are left out).
    void Set(uint64_t row, std::vector<Subject> subjects) {
        subjects.erase(std::remove(subjects.begin(), subjects.end(), Subject{}), subjects.end());
        std::sort(subjects.begin(), subjects.end());
        subjects.erase(std::unique(subjects.begin(), subjects.end()), subjects.end());
        std::vector<Subject>& heard = m_subjectsOfRow[row];
        if (heard == subjects) return;
        Unlist(row, heard);
        for (const Subject subject : subjects) m_rowsOfSubject[subject].push_back(row);
        heard = std::move(subjects);
    }
    void Drop(uint64_t row) {
        const auto found = m_subjectsOfRow.find(row);
        if (found == m_subjectsOfRow.end()) return;
        Unlist(row, found->second);
        m_subjectsOfRow.erase(found);
    }
    void Clear() {
        m_subjectsOfRow.clear();
        m_rowsOfSubject.clear();
    }
    // Appends the rows that hear the subject.
    void Find(Subject subject, std::vector<uint64_t>& rows) const {
        const auto found = m_rowsOfSubject.find(subject);
        if (found != m_rowsOfSubject.end())
            rows.insert(rows.end(), found->second.begin(), found->second.end());
    }

private:
    void Unlist(uint64_t row, const std::vector<Subject>& subjects) {
        for (const Subject subject : subjects) {
            const auto found = m_rowsOfSubject.find(subject);
            if (found == m_rowsOfSubject.end()) continue;
            std::vector<uint64_t>& rows = found->second;
            rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
            if (rows.empty()) m_rowsOfSubject.erase(found);
        }
    }

    std::unordered_map<uint64_t, std::vector<Subject>> m_subjectsOfRow;
    std::unordered_map<Subject, std::vector<uint64_t>> m_rowsOfSubject;
};
