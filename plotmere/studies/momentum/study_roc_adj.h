#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/studies/momentum/study_roc.h"

// "Rate of Change Adjusted (ROCAdj) / Momentum (MOMAdj)" (32843): the
// one-bar change of its input (in percent, or as a difference in momentum
// mode) into the hidden "RAW", and its exponential average over `length`
// bars written `offset` bars forward into "ROC". Drawn, ranged and edited as
// the plain study, with the offset in its dialog.
class CStudyROCAdj final : public CStudyROC {
public:
    static constexpr int32_t kCommand = 32843;
    static constexpr int32_t kTagOffset = 145;

    enum Output : int32_t { kROC, kStack, kRaw };

    CStudyROCAdj(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input holds `length` values; then from the last
    // computed bar, every output grown to the input's count + offset.
    void CalculateBuiltIn() override;
    // The one-bar change into "RAW" and its average into "STACK" on the
    // interval's bars, mapped onto "ROC".
    void CalculateFromSources() override;
    // "ROCAdj(input output,length)" or "MOMAdj(input output,length)".
    void FormatTitle(std::string& title) const override;
    // The same adjusted change over the previous source's field.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;
    // As the plain study's, with 145 offset after 335.
    const StudyRecord& Record() const override;

    int32_t offset = 0;

protected:
    // "ROCAdj" or "MOMAdj".
    const char* RowName() const override;
    int32_t* AdjustedOffset() override { return &offset; }

private:
    void CalculateChange(const CSeriesView& input, CSeries& raw, CSeries& average,
                         int32_t start) const;
};
