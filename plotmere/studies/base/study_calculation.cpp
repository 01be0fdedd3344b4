/*
 * Brackets a study's calculation. BeginCalculation checks the input and grows the outputs, the
 * study then fills them, and FinishCalculation records how far it got and passes control to the
 * dependents. The minimum-bars helpers work out the threshold a study can hand to
 * BeginCalculation. Retitling keeps an output's earlier name as its key, so lookups by key survive
 * a changed title.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "plotmere/core_ui/styles/condition_colors.h"
#include "plotmere/studies/base/study.h"

const CSeries* CStudy::BeginCalculation(int32_t minimumBars, int32_t outputsRead, int32_t shift,
                                        int32_t outputsGrown) {
    // A damaged layout can select an output the input doesn't have, or put
    // the study on an input with fewer outputs than it reads by index: the
    // study then computes nothing rather than reading past the outputs.
    if (!m_input.study || m_input.study->GetOutputs().GetSize() < outputsRead) return nullptr;
    // The count check above doesn't cover the selected index: with 3 outputs and index 4 it
    // passes, and the null here stops the study.
    const CSeries* series = InputOutput(m_input.outputIndex);
    if (!series) return nullptr;
    const int32_t count = series->GetCount();
    if (count < minimumBars) return nullptr;
    // Added in 64 bits so a large shift can't overflow; 500 bars with shift 26 give 526, with
    // shift -600 give 0.
    const int64_t size = std::clamp<int64_t>(int64_t{count} + shift, 0,
                                             std::numeric_limits<int32_t>::max() - kSpareSlots);
    GrowOutputs(static_cast<int32_t>(size), outputsGrown);
    return series;
}

void CStudy::GrowOutputs(int32_t count, int32_t outputsGrown) {
    m_outputs.ReserveAll(std::clamp(count, 0, std::numeric_limits<int32_t>::max() - kSpareSlots),
                         kSpareSlots, true, 0, outputsGrown);
}

int32_t CStudy::MinimumBarsWithOffset(int32_t length, int32_t offset) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{length} + offset, 1, std::numeric_limits<int32_t>::max()));
}

int32_t CStudy::MinimumBarsOfSum(std::initializer_list<int64_t> lengths) {
    int64_t sum = 0;
    for (const int64_t length : lengths) sum += length;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 1, std::numeric_limits<int32_t>::max()));
}

void CStudy::FinishCalculation(int32_t count, std::initializer_list<StyledOutput> styled) {
    // 500 values store 499, and none store 0, never -1. Set before the dependents run.
    m_lastComputedBar = std::max(count - 1, 0);
    for (const StyledOutput& s : styled) {
        if (s.output && s.style) ComputeConditionColors(*s.output, *s.style);
    }
    NotifyDependents();
}

void CStudy::RetitleOutput(int32_t index) {
    std::string title;
    GetTitle(title);
    RetitleOutput(index, std::move(title));
}

void CStudy::RetitleOutput(int32_t index, std::string title) {
    CSeries* output = m_outputs.GetAt(index);
    if (!output) return;
    const auto slot = static_cast<size_t>(index);
    if (m_outputKeys.size() <= slot) m_outputKeys.resize(slot + 1);
    // Only the first retitling fills the key; a later one would otherwise store a displayed title.
    if (m_outputKeys[slot].empty()) m_outputKeys[slot] = output->GetName();
    output->SetName(std::move(title));
}

std::string CStudy::OutputKey(int32_t index) const {
    const CSeries* output = m_outputs.GetAt(index);
    if (!output) return {};
    const auto slot = static_cast<size_t>(index);
    if (slot < m_outputKeys.size() && !m_outputKeys[slot].empty()) return m_outputKeys[slot];
    return output->GetName();
}
