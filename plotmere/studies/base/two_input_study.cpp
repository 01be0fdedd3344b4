/*
 * Ties a study's second input to the study it reads. The constructor registers this study as a
 * dependent of the second input and the destructor takes it back; in between, the list methods
 * rebind m_second and a removal clears it. The first input stays with CStudy, which each override
 * calls before turning to the second.
 */
#include "plotmere/studies/base/two_input_study.h"

#include "plotmere/studies/base/study_input_list.h"

CTwoInputStudy::CTwoInputStudy(CStudy* input, CStudy* second, CChartData* chart, int32_t id)
    : CStudy(input, chart, id) {
    // Set before the null test, so a study built without a second input still holds the default
    // output.
    m_second.outputIndex = kDefaultInputOutput;
    if (!second) return;
    m_second = {second, second->MainOutputIndex(), second->studyId};
    second->AddDependent(this);
}

CTwoInputStudy::~CTwoInputStudy() {
    if (m_second.study) m_second.study->RemoveDependent(this);
}

bool CTwoInputStudy::SetSecondInputFromList(const CStudyInputList& inputs, int32_t entry) {
    const CStudyInputList::Entry* chosen = inputs.GetAt(entry);
    return chosen && BindInput(m_second, chosen->study, chosen->outputIndex);
}

void CTwoInputStudy::ResolveInput(const CStudyInputList& inputs) {
    CStudy::ResolveInput(inputs);
    if (m_second.studyId == -1) return;
    // A saved id that matches no entry leaves m_second as it was.
    if (const CStudyInputList::Entry* entry =
            inputs.FindById(m_second.studyId, m_second.outputIndex))
        BindInput(m_second, entry->study, entry->outputIndex);
}

void CTwoInputStudy::OnStudyRemoved(CStudy* removed) {
    CStudy::OnStudyRemoved(removed);
    // Null is ruled out first, since it would equal an unset input and cause a needless reset.
    if (!removed || m_second.study != removed) return;
    ClearInput(m_second);
    ResetCalculation();
}

bool CTwoInputStudy::DependsOn(const CStudy* study) const {
    if (CStudy::DependsOn(study)) return true;
    if (!study || !m_second.study) return false;
    return m_second.study == study || m_second.study->DependsOn(study);
}

const CSeries* CTwoInputStudy::SecondInputOutput(int32_t index) const {
    return m_second.study ? m_second.study->GetOutput(index) : nullptr;
}

bool CTwoInputStudy::ReadsFrom(const CStudy* study) const {
    return CStudy::ReadsFrom(study) || (study && m_second.study == study);
}
