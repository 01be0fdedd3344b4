#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/studies/study_dialog.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"

// The styles of a band study's lines (an upper band, a lower band and a
// middle line), as its dialog's values hold them.
struct BandLines {
    CPlotStyle upperLine;
    CPlotStyle lowerLine;
    CPlotStyle middleLine;
};

// A study dialog whose values V hold the styles of several output lines
// (CPlotStyle copies the owner fills), each shown in its sample and edited
// through the sample's "Edit..." button.
template <class V>
class LinesStudyDialog : public StudyDialog<V> {
public:
    // A sample's control id and the style it shows.
    struct Line {
        int32_t sample;
        CPlotStyle V::*style;
    };

    // The samples of a band study's three lines (1045, 1046, 1047) for values
    // that derive from BandLines.
    static std::vector<Line> BandSamples() {
        return {{dialogs::study_ids::kSample, &V::upperLine},
                {dialogs::study_ids::kSecondSample, &V::lowerLine},
                {dialogs::study_ids::kThirdSample, &V::middleLine}};
    }

    LinesStudyDialog(const dialogs::DialogDecl& decl, std::vector<dialogs::Binding<V>> bindings,
                     std::vector<Line> lines)
        : StudyDialog<V>(decl, std::move(bindings)),
          m_lines(std::move(lines)),
          m_samples(std::make_unique<CLineSampleButton[]>(m_lines.size())) {}

protected:
    void OnInitDone() override {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            m_samples[i].SetStyle(&(this->Values().*m_lines[i].style));
            this->AttachSample(m_lines[i].sample, m_samples[i]);
        }
    }

private:
    std::vector<Line> m_lines;
    std::unique_ptr<CLineSampleButton[]> m_samples;
};
