#pragma once

#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/studies/study_dialog.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"

// A study dialog whose values V hold the style of the study's one output
// line as `line` (a CPlotStyle copy the owner fills), shown in the sample
// 1045 and edited through its "Edit..." 1053.
template <class V>
class LineStudyDialog : public StudyDialog<V> {
public:
    using StudyDialog<V>::StudyDialog;

protected:
    void OnInitDone() override {
        m_sample.SetStyle(&this->Values().line);
        this->AttachSample(dialogs::study_ids::kSample, m_sample);
    }

private:
    CLineSampleButton m_sample;
};
