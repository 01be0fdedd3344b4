/*
 * Shows a seasonal pattern that arrives as nine arrays inside the chart's own data series, without
 * computing any of it. Calculate looks the arrays up by name, adds and requests them when they are
 * absent, and hands over to OnSeriesReloaded once they are filled. That method binds the outputs
 * to the arrays and finishes the calculation. The index of the first array is the state the
 * methods share: the other eight are expected right behind it, in the order of one table. Outputs
 * borrow the arrays, so they are released before the series is searched or extended.
 */
#include "plotmere/studies/seasonality/study_hist_seasonality.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/season_cells.h"
#include "plotmere/core/format/colors.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_seasonality.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/seasonality/season_cell_rows.h"

namespace {

struct ArrayOutput {
    // Serves both as the output's name and as the name of the array in the series.
    const char* name;
    int32_t flags;
};
// The row number is the output's index and also the array's offset from m_arrayIndex, so the order
// must agree with constants such as kLongDays = 5 and kShortDays = 8.
constexpr ArrayOutput kOutputs[CStudyHistoricalSeasonality::kArrays] = {
    {"Seasonality", CStudy::kMainOutput},
    {"LongHeat", 0},
    {"ShortHeat", 0},
    {"LongJuice", 0},
    {"LongRank", 0},
    {"LongDays", 0},
    {"ShortJuice", 0},
    {"ShortRank", 0},
    {"ShortDays", 0}};

// A heat value (0..100) as the heat colour scaled by it.
class HeatColors final : public CSeriesView {
public:
    // Keeps a reference to the heat series and works out colours on request, so it must not
    // outlive that series; Draw uses it as a temporary within a single call.
    HeatColors(const CSeriesView& heat, platform::ui::COLORREF color)
        : m_heat(heat), m_color(color) {}
    int32_t GetCount() const override { return m_heat.GetCount(); }
    double GetValue(int32_t i) const override {
        const double heat = m_heat.GetValue(i);
        // The missing-value test comes first so that the marker itself is not scaled as if it were
        // heat. A heat of 50 scales the colour by 0.5.
        return IsNoValue(heat) ? kNoValue : ScaleColor(m_color, heat / 100.0);
    }

private:
    const CSeriesView& m_heat;
    platform::ui::COLORREF m_color;
};

// The zone colour on the days a zone covers.
class ZoneColors final : public CSeriesView {
public:
    ZoneColors(const CSeriesView& days, platform::ui::COLORREF color)
        : m_days(days), m_color(color) {}
    int32_t GetCount() const override { return m_days.GetCount(); }
    double GetValue(int32_t i) const override {
        const double days = m_days.GetValue(i);
        // Written as !(days > 0.0), the test also turns away a NaN, along with zero and negative
        // counts.
        return IsNoValue(days) || !(days > 0.0) ? kNoValue : static_cast<double>(m_color);
    }

private:
    const CSeriesView& m_days;
    platform::ui::COLORREF m_color;
};

}  // namespace

// The input parameter is left unnamed and the base gets a null input; the study id of -1 below
// says the same in the saved input reference.
CStudyHistoricalSeasonality::CStudyHistoricalSeasonality(CStudy*, CChartData* chart, int32_t id)
    : RecordedStudy(nullptr, chart, id) {
    commandId = kCommand;
    m_input.studyId = -1;
    style.m_penWidth = 5;
    style.m_penColor = 0x990099;
    style.m_markerColor = 0x990099;
    for (const ArrayOutput& o : kOutputs) m_outputs.Add(o.name, o.flags);
}

void CStudyHistoricalSeasonality::OnSeriesLoaded(int32_t subscriptionId) {
    if (!IsMainSeries(subscriptionId)) return;
    // Another series: its arrays are asked for anew.
    m_asked = false;
    // The flag has to be cleared before this call: for a series that has the arrays but not yet
    // their values, Calculate sends a request only while m_asked is false.
    Calculate();
    RebindLineTools();
}

// True only when all nine arrays exist and are valid, so binding is all or nothing. With
// m_arrayIndex at 4 the series must hold at least 13 arrays, 4 to 12.
bool CStudyHistoricalSeasonality::ArraysValid(const CDataSeries& series) const {
    if (m_arrayIndex < 0 || m_arrayIndex + kArrays > series.GetArrayCount()) return false;
    for (int32_t i = 0; i < kArrays; ++i)
        if (!series.IsArrayValid(m_arrayIndex + i)) return false;
    return true;
}

// The copies carry the arrays' flags; the outputs' own go back beside them.
void CStudyHistoricalSeasonality::BindArrays(const CDataSeries& series) {
    for (int32_t i = 0; i < kArrays; ++i) {
        // The replacement comes before the name and flags are set, since settings made on the old
        // output would go with it. The pointer is fetched afterwards for the same reason.
        m_outputs.ReplaceAt(i, *series.GetArray(m_arrayIndex + i));
        CSeries* output = m_outputs.GetAt(i);
        output->SetName(kOutputs[i].name);
        output->SetFlags(output->GetFlags() | kOutputs[i].flags);
    }
}

// An output must never keep borrowing an array of a series that may go.
void CStudyHistoricalSeasonality::ReleaseArrays() {
    for (int32_t i = 0; i < kArrays; ++i) {
        // A fresh empty series takes the place, so the number of outputs and their indexes don't
        // change. Its flags are assigned and not merged, because nothing borrowed is left to keep.
        m_outputs.ReplaceAt(i, CSeries(kOutputs[i].name));
        m_outputs.GetAt(i)->SetFlags(kOutputs[i].flags);
    }
}

// Reached from the series' own notification and also directly from Calculate. Until all nine
// arrays are valid it changes nothing.
void CStudyHistoricalSeasonality::OnSeriesReloaded(int32_t subscriptionId) {
    const CDataSeries* series = IsMainSeries(subscriptionId) ? m_chart->GetSeries() : nullptr;
    if (!series || !ArraysValid(*series)) return;
    BindArrays(*series);
    // The arrays were replaced as a whole, so the study and those that depend on it start again
    // from the first bar.
    m_lastComputedBar = 0;
    ResetDependents();
    // An empty line is still reported with a count of 1.
    FinishCalculation(std::max(GetOutput(kSeasonality)->GetCount(), 1),
                      {{GetOutput(kSeasonality), &style}});
}

void CStudyHistoricalSeasonality::OnSeriesUpdated(int32_t subscriptionId) {
    const CDataSeries* series = IsMainSeries(subscriptionId) ? m_chart->GetSeries() : nullptr;
    // Binds again but leaves the last computed bar and the dependents alone, unlike a reload.
    if (series && ArraysValid(*series)) BindArrays(*series);
}

void CStudyHistoricalSeasonality::Calculate() {
    CDataSeries* series = m_chart ? m_chart->GetSeries() : nullptr;
    if (!series) return;
    // Let go before AddArrayByDates can extend the series' list of arrays. If the values aren't
    // there yet, the outputs stay empty until a later reload binds them.
    ReleaseArrays();
    // Only the first name is searched for. The rest are taken by offset, which holds because the
    // loop below adds all nine together in table order.
    const int32_t found = series->FindArray(kOutputs[kSeasonality].name);
    if (found >= 0) {
        m_arrayIndex = found;
        if (ArraysValid(*series)) {
            OnSeriesReloaded(m_chart->subscriptionId);
            return;
        }
    } else {
        // Taken before the arrays are added: a series with 4 arrays gives index 4, and the new
        // ones occupy 4 to 12.
        m_arrayIndex = series->GetArrayCount();
        for (const ArrayOutput& o : kOutputs) series->AddArrayByDates(o.name);
        // An earlier request can't stand for arrays that have only just been added.
        m_asked = false;
    }
    // Until the server has the request queued (a series not yet cached
    // can't be asked for), every calculation asks again. The request waits
    // for the end of the chart's routing hold: it takes the cache's lock,
    // which must never be taken under the series' lock the chart holds.
    if (!m_asked) m_asked = m_chart->subscriber.RequestSeasonality(series, m_arrayIndex) != 0;
}

void CStudyHistoricalSeasonality::ResetCalculation() {
    // With -1 Draw leaves at once and no value label is made. The arrays stay in the series, so
    // the next Calculate finds them by name and doesn't add a second set.
    m_arrayIndex = -1;
    m_asked = false;
    m_lastComputedBar = 0;
    ReleaseArrays();
}

void CStudyHistoricalSeasonality::Draw(platform::ui::DeviceContext& dc,
                                       const platform::ui::Rect& rect, const CPriceScaleWnd& scale,
                                       const CTimeScale& timeScale) {
    if (m_arrayIndex < 0) return;
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    const CSeries& line = *GetOutput(kSeasonality);
    if (showHeatMap) {
        const CSeries& longHeat = *GetOutput(kLongHeat);
        const CSeries& shortHeat = *GetOutput(kShortHeat);
        // The colour view is a temporary that lasts until the call returns, long enough for the
        // reference it is passed by.
        plot::DrawSeasonCells(*ctx, longHeat, HeatColors(longHeat, heatLongColor),
                              season_rows::kHeatLong);
        plot::DrawSeasonCells(*ctx, shortHeat, HeatColors(shortHeat, heatShortColor),
                              season_rows::kHeatShort);
    }
    if (showZones) {
        // The seasonal line is passed as the series the marks ride on, while the zone's day counts
        // only decide which bars get a colour.
        plot::DrawSeasonCells(*ctx, line, ZoneColors(*GetOutput(kLongDays), zoneLongColor),
                              season_rows::kZoneLong);
        plot::DrawSeasonCells(*ctx, line, ZoneColors(*GetOutput(kShortDays), zoneShortColor),
                              season_rows::kZoneShort);
    }
    plot::DrawLineBridged(*ctx, line, style);
}

void CStudyHistoricalSeasonality::ComputeValueRange(int32_t, int32_t lastBar) {
    SetFixedRange(*this, 100.0, 0.0);
    ResetValueLabels(*this);
    // The range and the label reset above happen in any case; only the label depends on the arrays
    // and a valid last bar.
    if (!lastValueLabel || m_arrayIndex < 0 || lastBar < 0) return;
    const CSeries& line = *GetOutput(kSeasonality);
    // The line can be shorter than the visible bars: with lastBar 260 and 250 values, the label
    // uses index 249.
    AddValueLabel(*this, {&line, style.m_penColor}, std::min(lastBar, line.GetCount() - 1));
}

void CStudyHistoricalSeasonality::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& output = *GetOutput(kSeasonality);
    if (!ReportsBar(*this, output, bar)) return;
    SetReportRow(chart.reportTable, "SeasHist", 102, output, bar, secondBar, style.m_penColor);
}

int32_t CStudyHistoricalSeasonality::EditProperties(CStudyInputList& inputs) {
    using S = CStudyHistoricalSeasonality;
    using V = HistSeasonalityValues;
    static const DialogBindings<S, V> bindings{
        season_rows::MarksBinding<S, V>(),
        param::Style(&S::style, &V::line),
    };
    CDlgPropHistSeasonality dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyHistoricalSeasonality::Record() {
    using S = CStudyHistoricalSeasonality;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Int(season_rows::kTagShowZones, &S::showZones),
         record::Color(season_rows::kTagZoneLong, &S::zoneLongColor),
         record::Color(season_rows::kTagZoneShort, &S::zoneShortColor),
         record::Int(season_rows::kTagShowHeat, &S::showHeatMap),
         record::Color(season_rows::kTagHeatLong, &S::heatLongColor),
         record::Color(season_rows::kTagHeatShort, &S::heatShortColor)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
