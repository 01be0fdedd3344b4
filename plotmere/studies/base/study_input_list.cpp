/*
 * Builds and searches the list of study outputs that can serve as inputs. AppendStudyInputs has
 * each eligible study register its outputs; dialogs then look entries up by study pointer, and
 * loading by saved id. The list holds plain study pointers and owns none of them.
 */
#include "plotmere/studies/base/study_input_list.h"

#include <utility>

#include "plotmere/studies/base/study.h"

void CStudyInputList::Add(std::string text, CStudy* study, int32_t outputIndex) {
    m_entries.push_back({std::move(text), study, outputIndex});
}

const CStudyInputList::Entry* CStudyInputList::GetAt(int32_t i) const {
    if (i < 0 || i >= GetSize()) return nullptr;
    // Points into the vector, so a later Add may invalidate it.
    return &m_entries[static_cast<size_t>(i)];
}

int32_t CStudyInputList::IndexOf(const CStudy* study, int32_t outputIndex) const {
    for (int32_t i = 0; i < GetSize(); ++i) {
        const Entry& e = m_entries[static_cast<size_t>(i)];
        if (e.study == study && e.outputIndex == outputIndex) return i;
    }
    return -1;
}

const CStudyInputList::Entry* CStudyInputList::FindById(int32_t studyId,
                                                        int32_t outputIndex) const {
    for (const Entry& e : m_entries) {
        if (e.study && e.study->studyId == studyId && e.outputIndex == outputIndex) return &e;
    }
    return nullptr;
}

std::vector<std::string> CStudyInputList::GetNames() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const Entry& e : m_entries) names.push_back(e.text);
    return names;
}

void AppendStudyInputs(CStudyInputList& inputs, std::span<CStudy* const> studies,
                       const CStudy* edited, bool paneDialog) {
    for (CStudy* study : studies) {
        // If B reads A and A is edited, both are skipped: offering B to A would close a loop.
        if (edited && (study == edited || study->DependsOn(edited))) continue;
        study->RegisterOutputs(inputs, paneDialog);
    }
}
