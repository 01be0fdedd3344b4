#pragma once

#include <cstdint>

#include "plotmere/studies/base/study.h"

// A study that reads two inputs (the spreader and BAT studies): the second is
// held, saved and resolved like the first, and it too knows this study as a
// dependent for as long as the study reads it.
class CTwoInputStudy : public CStudy {
public:
    // Each input defaults as the first does: its study's main output, else
    // output 3 with id 0.
    CTwoInputStudy(CStudy* input, CStudy* second, CChartData* chart, int32_t id);
    // Leaves the second input's dependents too, so it can't notify a study
    // that is gone.
    ~CTwoInputStudy() override;

    const StudyInput& GetSecondInput() const { return m_second; }
    CStudy* GetSecondInputStudy() const { return m_second.study; }
    // As SetInputFromList, for the second input.
    bool SetSecondInputFromList(const CStudyInputList& inputs, int32_t entry);
    // As SaveInputRef and LoadInputRef, for the second input.
    void SaveSecondInputRef(CTaggedFile& file) const;
    void LoadSecondInputRef(CTaggedFile& file);

    // Both inputs; the second only when its saved id is not -1.
    void ResolveInput(const CStudyInputList& inputs) override;
    // Clears whichever input is the study and resets for each.
    void OnStudyRemoved(CStudy* removed) override;
    // Up either input's chain.
    bool DependsOn(const CStudy* study) const override;

protected:
    // The second input study's output at the index; null without a second
    // input or outside its outputs.
    const CSeries* SecondInputOutput(int32_t index) const;
    bool ReadsFrom(const CStudy* study) const override;

    StudyInput m_second;
};
