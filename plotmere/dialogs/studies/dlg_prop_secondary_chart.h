#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/studies/study_dialog.h"

struct SecondaryChartValues {
    std::string symbol;
    // The style as the radios list it: 0 "Bars", 1 "Candles", 2 Heikin-Ashi,
    // 3 the line form, 4 "Same as Main Chart".
    int32_t style = 0;
    // "Display On Main Chart": -1 when the user may choose (shown unchecked),
    // else the value, shown with the check disabled.
    int32_t onMainChart = -1;
};

// "Secondary Chart": the second symbol (typed, or picked by "Indexes..."),
// how its prices are drawn, whether it goes over the chart's prices and
// whether it keeps a scale of its own (the third scale flag).
class CDlgPropSecondaryChart final : public StudyDialog<SecondaryChartValues> {
public:
    static constexpr int32_t IDD = 241;
    static constexpr int32_t kIdSymbol = 1003;
    static constexpr int32_t kIdIndexes = 1123;
    static constexpr int32_t kIdBars = 1205;
    static constexpr int32_t kIdCandles = 1206;
    static constexpr int32_t kIdHeikinAshi = 1209;
    static constexpr int32_t kIdLines = 1207;
    static constexpr int32_t kIdAsChart = 1208;
    static constexpr int32_t kIdOnMainChart = 1138;
    static constexpr int32_t kIdIndependentScale = 1139;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropSecondaryChart();

protected:
    void OnFillLists() override;
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;

private:
    bool m_userChoosesPane = false;
};
