/*
 * Computes the true strength index with its signal and histogram, plus a hidden series of colours
 * that marks the histogram's trend. Calculate fills all four outputs in one call, and
 * DrawBackground later paints the colour series as columns. Colours travel through that series as
 * signed numbers, the sign telling which side of zero a column belongs to. The dialog, record and
 * script source work on the same members that Calculate reads.
 */
#include "plotmere/studies/momentum/study_tsi.h"

#include "plotmere/charts/plot/color_columns.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/dialogs/studies/dlg_prop_tsi.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_tsi_source.h"

namespace {

// Index of the hidden "Colors" output, which the constructor adds fourth, after the main, signal
// and histogram outputs. Moving that Add call would break this index.
constexpr int32_t kColors = 3;

}  // namespace

CStudyTSI::CStudyTSI(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, "TSI", false) {
    commandId = kCommand;
    SetDefaultLines(0xFF0000, 1, 0xFF00FF);
    // Runs after the base constructor, so it replaces any output choice made there.
    m_input.outputIndex = kDefaultInputOutput;
    m_outputs.Add("TSI", kMainOutput);
    m_outputs.Add("Signal", 0);
    m_outputs.Add("Hist", 0);
    m_outputs.Add("Colors", kHiddenOutput);
}

void CStudyTSI::Calculate() {
    const CSeries* close =
        BeginCalculation(MinimumBarsOfSum({firstPeriod, secondPeriod, signalPeriod}));
    if (!close) return;
    // A 24-bit colour fits exactly in a double, so an ordinary series can hold it. The cast comes
    // before the minus so that a double is negated, not the colour's integer type: the default
    // negativeColor 0x00FFFF goes in as -65535.0, and positiveColor 0x00FF00 as 65280.0. With
    // useThreshold off, 0.0 is passed and the stored threshold stays unchanged.
    CalcTSISeries(*close, *MutableOutput(kMain), *MutableOutput(kSignal),
                  *MutableOutput(kHistogram), *MutableOutput(kColors), m_lastComputedBar,
                  firstPeriod, secondPeriod, signalPeriod, static_cast<double>(positiveColor),
                  -static_cast<double>(negativeColor), static_cast<double>(crossedUpColor),
                  -static_cast<double>(crossedDownColor), useThreshold ? threshold : 0.0, m_state);
    // Unlike TRIX, these titles carry only the periods and not the input's name.
    RetitleOutput(kMain,
                  "TSI(" + std::to_string(firstPeriod) + "," + std::to_string(secondPeriod) + ")");
    RetitleOutput(kSignal, "TSISignal(" + std::to_string(signalPeriod) + ")");
    FinishWithStyles(close->GetCount());
}

int32_t CStudyTSI::DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                                  const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    // The main output's count stands for the colours too, because Calculate fills both in the same
    // call. The columns follow the histogram's trend, so hiding the histogram hides them as well.
    if (!trendColumns || !showHistogram || GetOutput(kMain)->GetCount() == 0) return 0;
    if (const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale))
        plot::DrawColorColumns(*ctx, *GetOutput(kColors));
    return 0;
}

void CStudyTSI::GetTitle(std::string& title) const {
    title = "TSI(" + std::to_string(firstPeriod) + "," + std::to_string(secondPeriod) + "," +
            std::to_string(signalPeriod) + ")";
}

int32_t CStudyTSI::EditProperties(CStudyInputList& inputs) {
    using S = CStudyTSI;
    using V = TSIValues;
    // Lists each setting once for both directions. Being member pointers only, the table can be
    // shared by all TSI studies.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::firstPeriod, &V::firstPeriod),
        param::Same(&S::secondPeriod, &V::secondPeriod),
        param::Same(&S::signalPeriod, &V::signalPeriod),
        param::Flag(&S::showHistogram, &V::showHistogram),
        param::Flag(&S::showLines, &V::showLines),
        param::Flag(&S::trendColumns, &V::trendColumns),
        param::Same(&S::threshold, &V::threshold),
        param::Flag(&S::useThreshold, &V::useThreshold),
        param::Same(&S::positiveColor, &V::positiveColor),
        param::Same(&S::crossedUpColor, &V::crossedUpColor),
        param::Same(&S::negativeColor, &V::negativeColor),
        param::Same(&S::crossedDownColor, &V::crossedDownColor),
        param::Style(&S::mainStyle, &V::tsiLine),
        param::Style(&S::signalStyle, &V::signalLine),
        param::Style(&S::histogramStyle, &V::histogramLine),
    };
    CDlgPropTSI dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyTSI::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    // The colours and threshold affect only the painted columns, so the script source gets just
    // the three periods.
    return std::make_unique<CScriptTSISource>(*field, firstPeriod, secondPeriod, signalPeriod);
}

const StudyRecord& CStudyTSI::Record() {
    using S = CStudyTSI;
    // The threshold and its switch are separate items, so the number is kept while the switch is
    // off.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagFirst, &S::firstPeriod), record::Length(kTagSecond, &S::secondPeriod),
         record::Length(kTagSignal, &S::signalPeriod),
         record::Int(kTagShowHistogram, &S::showHistogram),
         record::Int(kTagShowLines, &S::showLines), record::Int(kTagTrendColumns, &S::trendColumns),
         record::Color(kTagPositive, &S::positiveColor),
         record::Color(kTagNegative, &S::negativeColor),
         record::Color(kTagCrossedUp, &S::crossedUpColor),
         record::Color(kTagCrossedDown, &S::crossedDownColor),
         record::Int(kTagUseThreshold, &S::useThreshold),
         record::Double(kTagThreshold, &S::threshold)},
        {record::Member(&S::mainStyle), record::Member(&S::signalStyle),
         record::Member(&S::histogramStyle), record::ValueScale(), record::Tools()}};
    return shape;
}
