#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CStudy;

// The outputs a property dialog offers as inputs, or that a loaded layout's
// studies are resolved against: one entry per output, "title:output" with the
// study and the output's index.
class CStudyInputList {
public:
    struct Entry {
        std::string text;
        CStudy* study;
        int32_t outputIndex;
    };

    void Add(std::string text, CStudy* study, int32_t outputIndex);
    int32_t GetSize() const { return static_cast<int32_t>(m_entries.size()); }
    // Null outside the list.
    const Entry* GetAt(int32_t i) const;
    // The entry of that study and output; -1 when the list has none.
    int32_t IndexOf(const CStudy* study, int32_t outputIndex) const;
    // The entry whose study has that id and output index; null when none.
    const Entry* FindById(int32_t studyId, int32_t outputIndex) const;
    // The entries' texts in order, as the dialog's source combo shows them.
    std::vector<std::string> GetNames() const;

private:
    std::vector<Entry> m_entries;
};

// How a pane builds the list: every study in display order registers its
// outputs, except the study being edited and every study that depends on it,
// so no study can become its own input, directly or through others.
// paneDialog goes to RegisterOutputs. A null edited study (a layout being
// resolved) leaves nothing out.
void AppendStudyInputs(CStudyInputList& inputs, std::span<CStudy* const> studies,
                       const CStudy* edited, bool paneDialog);
