#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Ease of Movement" (32820): how far the midpoint of the input's bars moves
// per volume across their range, from the selected high (output 1 of the
// price study), the low (output 2) and the volume (output 4), and its
// average over `period` bars by `method` (0 simple, 1 exponential, 2
// weighted). Outputs "EOM" (main) and "Signal", which is named
// "EOMSignal(period,suffix)" once computed.
class CStudyEOM final : public RecordedStudy<CStudyEOM, CStudy> {
public:
    static constexpr int32_t kCommand = 32820;
    static constexpr int32_t kTagPeriod = 133;
    static constexpr int32_t kTagMethod = 132;
    static constexpr int32_t kTagZeroLineColor = 335;

    enum Output : int32_t { kEOM, kSignal };

    CStudyEOM(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has high, low and volume and more bars than
    // the period; then from the last computed bar.
    void Calculate() override;
    // After the first calculation: the zero line in its colour, then "EOM"
    // and "Signal".
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Both outputs over the visible bars, labelled at the last of them.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Rows "EOM" and "Sig", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropEOM: scale flags, period, method, both styles, zero-line colour.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // "Ease of Movement(period)" with ",Exp" or ",Wted" for the exponential
    // and weighted methods.
    void GetTitle(std::string& title) const override;
    platform::ui::COLORREF GetColor() const override { return eomStyle.m_penColor; }
    // The common items, 133 period, 132 method, 335 zero-line colour; the two
    // styles; the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same over the previous source's high, low and volume.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t period = 14;
    int32_t method = 1;
    platform::ui::COLORREF zeroLineColor = 0x000000;
    CPlotStyle eomStyle;
    CPlotStyle signalStyle;
};
