/*
 * Builds a seasonal pattern from a daily history series and lays it over the chart's bars by
 * calendar position. Loading the chart's series requests the history, and the history's arrival
 * triggers Calculate, which computes the pattern, writes every output through LayOut and then sets
 * the title and year labels. The number of year rows in use is set there and is shared by layout,
 * labels, clicks and drawing, so it must be settled before any of them runs. Year outputs,
 * highlight flags and labels all count back from the newest year. The zone and heat outputs hold
 * finished colours.
 */
#include "plotmere/studies/seasonality/study_seasonality.h"

#include <algorithm>
#include <cstdio>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/season_cells.h"
#include "plotmere/core/format/colors.h"
#include "plotmere/core/math/season_data.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/controls/named_colors.h"
#include "plotmere/dialogs/studies/dlg_prop_seasonality.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/seasonality/season_cell_rows.h"

namespace {

// These numbers identify the values in saved studies; after a change, values stored under the
// former number would no longer be matched.
constexpr int32_t kTagYears = 229;
constexpr int32_t kTagAutomatic = 262;
constexpr int32_t kTagSmoothing = 133;
constexpr int32_t kTagMaximumZones = 189;
constexpr int32_t kTagMinimumDays = 190;
constexpr int32_t kTagHalves = 230;
constexpr int32_t kTagHistory = 231;
constexpr int32_t kTagOnlyHighlighted = 232;
constexpr int32_t kTagStatistics = 235;
constexpr int32_t kTagCurrentYearOnly = 332;
constexpr int32_t kTagHighlightCount = 131;
constexpr int32_t kTagHighlight = 154;

struct Day {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

// Fails on an unreadable time and on a month outside 1 to 12, which lets LayOut use month - 1 as
// an index into twelve entries. On failure the day may be partly filled and must not be used.
bool SplitDay(int32_t time, Day& day) {
    int32_t hour = 0, minute = 0, second = 0;
    return SplitTime(time, &day.year, &day.month, &day.day, &hour, &minute, &second) &&
           day.month >= 1 && day.month <= 12;
}

void SetLine(CPlotStyle& style, int32_t width, platform::ui::COLORREF color) {
    style.m_penWidth = width;
    style.m_penColor = color;
}

}  // namespace

CStudySeasonality::CStudySeasonality(CStudy*, CChartData* chart, int32_t id)
    : RecordedStudy(nullptr, chart, id), m_daily(*chart), m_title("Seasonality") {
    commandId = kCommand;
    SetLine(seasonalityStyle, 5, 0x990099);
    SetLine(firstHalfStyle, 1, 0x0000FF);
    SetLine(lastHalfStyle, 3, 0x0033CC);
    SetLine(highlightedStyle, 3, 0xFF0000);
    SetLine(historyStyle, 1, 0x808000);
    m_input.studyId = -1;
    // The year outputs come first so that j is both the output's index and the number of years
    // back from the newest.
    for (int32_t j = 0; j < kYearOutputs; ++j) m_outputs.Add("Year", 0);
    m_outputs.Add("Seasonality", kMainOutput);
    m_outputs.Add("First Half", 0);
    m_outputs.Add("Last Half", 0);
    // LayOut takes the buffers of 24 outputs, so the year outputs, the three lines above and these
    // five must come to at least that many.
    for (const char* name : {"Breaks", "ZLong", "ZShort", "MLong", "MShort"})
        m_outputs.Add(name, kHiddenOutput);
}

void CStudySeasonality::OnSeriesLoaded(int32_t subscriptionId) {
    if (IsMainSeries(subscriptionId)) {
        // The values belong to the former bars; new ones come only from a later Calculate.
        for (int32_t i = 0; i < m_outputs.GetSize(); ++i) MutableOutput(i)->SetCount(0);
        m_daily.Register();
        const CDataSeries* series = m_chart->GetSeries();
        // Intraday charts have no calendar year to lay the pattern on. The
        // history is a close-only series of its own: a daily chart's cached
        // series holds only the bars the chart asked for.
        if (series && !series->GetSymbol().empty() && series->GetInterval() < 0)
            m_daily.Request(series->GetSymbol(), kIntervalDaily, kDailyBars, true);
        RebindLineTools();
    } else if (m_daily.Is(subscriptionId)) {
        // A newly arrived history replaces the whole pattern, so the study and its dependents are
        // taken back to the start before the calculation runs.
        m_lastComputedBar = 0;
        ResetDependents();
        Calculate();
    }
}

void CStudySeasonality::OnSeriesReloaded(int32_t subscriptionId) {
    // Only the history's reload matters here, and it is handled as a fresh load; a reload of the
    // chart's series is ignored.
    if (m_daily.Is(subscriptionId)) OnSeriesLoaded(subscriptionId);
}

void CStudySeasonality::OnSeriesUpdated(int32_t subscriptionId) {
    // A tick of the history moves the current year, and with it the whole
    // normalised pattern; a new chart bar needs its slot. A daily chart's
    // history is its own series: its ticks come once, as the history's.
    const CDataSeries* chartSeries = m_chart->GetSeries();
    if (m_daily.Is(subscriptionId)) {
        // A tick that only changes the chart's last bar needs no work: with 250 bars and 250
        // laid-out values the second branch is skipped, and with 251 bars it recalculates.
        Calculate();
    } else if (IsMainSeries(subscriptionId) && chartSeries && chartSeries != m_daily.GetSeries() &&
               chartSeries->GetBarCount() > GetOutput(kSeasonality)->GetCount()) {
        Calculate();
    }
}

void CStudySeasonality::Calculate() {
    const CDataSeries* chartSeries = m_chart ? m_chart->GetSeries() : nullptr;
    const CDataSeries* daily = m_daily.GetSeries();
    if (!chartSeries || !daily || chartSeries->GetBarCount() == 0 || daily->GetBarCount() == 0)
        return;
    CSeasonData data;
    // The years are limited here as well, whatever value the member holds at this moment.
    const SeasonSettings settings{std::clamp(years, kFewestYears, kMostYears), automaticYears != 0,
                                  smoothing, maximumZones, minimumDays};
    // When Compute fails, only the title changes; the outputs, the rows in use and the labels stay
    // as the last successful run left them.
    if (!data.Compute(*daily, settings)) {
        m_title = "Seasonality";
        return;
    }
    // The count includes the current year, which is why the title prints one less. It is capped at
    // the number of year outputs, and LayOut and LabelYears below read it.
    m_rowsInUse = std::min(data.yearsUsedPlusOne, kYearOutputs);
    // Years are counted from the first: 2010 with 15 years gives 2010 + 15 - 1 = 2024.
    const int32_t newestYear = data.firstYear + data.yearCount - 1;
    LayOut(data, *chartSeries);
    if (statisticsInTitle) {
        char text[128];
        // With 11 rows in use the text reads like "Seasonality(10 Years, Cycle r = 0.57, 2024 r =
        // 0.31)". The size passed keeps it within the buffer.
        std::snprintf(text, sizeof text, "Seasonality(%d Years, Cycle r = %0.2f, %d r = %0.2f)",
                      m_rowsInUse - 1, data.cycleR, newestYear, data.currentYearR);
        m_title = text;
    } else {
        m_title = "Seasonality";
    }
    LabelYears(newestYear);
    // A new year of history moves every value of the pattern.
    RewindDependents(0);
    FinishCalculation(chartSeries->GetBarCount(), {{GetOutput(kSeasonality), &seasonalityStyle},
                                                   {GetOutput(kFirstHalf), &firstHalfStyle},
                                                   {GetOutput(kLastHalf), &lastHalfStyle}});
}

// Finds the first bar from which days can be counted into slots, or returns -1 when there is none,
// in which case LayOut leaves all outputs without values.
int32_t CStudySeasonality::StartBar(const CDataSeries& chartSeries) const {
    const int32_t count = chartSeries.GetBarCount();
    Day day;
    if (count == 0 || !SplitDay(chartSeries.GetDate(count - 1), day)) return -1;
    int32_t start = 0;
    if (currentYearOnly) {
        const int32_t lastYear = day.year;
        start = count - 1;
        Day previous;
        // Walks back from the last bar and stops at the first one of another year or with an
        // unreadable date, so start ends on the earliest bar of the unbroken run.
        while (start > 0 && SplitDay(chartSeries.GetDate(start - 1), previous) &&
               previous.year == lastYear)
            --start;
    }
    if (!SplitDay(chartSeries.GetDate(start), day)) return -1;
    // Days counted from 1 January 1970, a Thursday, give Sunday as 0 and Monday as 1: day 4, 5
    // January 1970, gives (4 + 4) % 7 = 1.
    const int32_t weekday = (chartSeries.GetDate(start) / 86400 + 4) % 7;
    // A month whose 1st falls on a Sunday or Saturday opens on Monday the 2nd or 3rd, so those two
    // count as its first day too.
    const bool opensMonth = day.day == 1 || ((day.day == 2 || day.day == 3) && weekday == 1);
    // A start in January is accepted whatever its day; other months must begin at their opening.
    if (day.month == 1 || opensMonth) return start;
    // A month joined part way would put its days on the wrong slots.
    for (int32_t i = start + 1; i < count; ++i) {
        Day next;
        // The year is compared as well, so that March followed by March of the next year counts as
        // a new month. A chart starting on 12 March with daily bars begins its layout at the first
        // April bar.
        if (SplitDay(chartSeries.GetDate(i), next) &&
            (next.month != day.month || next.year != day.year))
            return i;
    }
    // The chart holds nothing but the rest of one month.
    return -1;
}

void CStudySeasonality::LayOut(const CSeasonData& data, const CDataSeries& chartSeries) {
    const int32_t count = chartSeries.GetBarCount();
    // Growing comes before any buffer is taken, since the pointers collected further down must
    // refer to the final storage.
    GrowOutputs(count);
    for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
        // Everything starts out missing, so bars before the start, bars with unreadable dates and
        // unused year rows draw nothing, and no value of an earlier run survives.
        std::fill_n(MutableOutput(i)->GetBuffer(), count, kNoValue);
        MutableOutput(i)->SetCount(count);
    }
    const int32_t newestYear = data.firstYear + data.yearCount - 1;
    // Rows no longer in use get the plain name back; otherwise they would keep the year of an
    // earlier, longer run.
    for (int32_t j = 0; j < kYearOutputs; ++j)
        RetitleOutput(j, j < m_rowsInUse ? std::to_string(newestYear - j) : "Year");

    std::array<int32_t, 12> monthStart{};
    // Running sum of the months' lengths in slots: lengths of 21 and 20 for January and February
    // put the starts at 0, 21 and 41.
    for (size_t m = 1; m < 12; ++m) monthStart[m] = monthStart[m - 1] + data.monthSlots[m - 1];
    const auto row = [&data](int32_t index) { return data.Row(index)->GetBuffer(); };
    const int32_t yc = data.yearCount;
    double* out[24];
    for (int32_t i = 0; i < 24; ++i) out[i] = MutableOutput(i)->GetBuffer();

    Day previous;
    // -1 means that no bar has been placed yet, so the first one goes to its month's first slot
    // without marking a break.
    int32_t slot = -1;
    const int32_t start = StartBar(chartSeries);
    for (int32_t bar = std::max(start, 0); start >= 0 && bar < count; ++bar) {
        Day day;
        // A skipped bar changes neither slot nor previous, so the next readable one is compared
        // with the last bar that was placed.
        if (!SplitDay(chartSeries.GetDate(bar), day)) continue;
        const int32_t monthSlot = monthStart[static_cast<size_t>(day.month - 1)];
        if (slot < 0) {
            slot = monthSlot;
        } else if (day.year != previous.year) {
            // Each year starts the pattern again; its lines don't join the
            // year before.
            out[kBreaks][bar] = 0.0;
            slot = monthSlot;
        } else if (day.month != previous.month) {
            // Each new month jumps to its own start, so a difference in trading days doesn't carry
            // over. With February at slot 21, a January of 22 days runs from 0 to 21 and February
            // begins at 21 again.
            slot = monthSlot;
        } else if (day.day != previous.day) {
            // Only a new date moves on; bars of the same day share a slot.
            ++slot;
        }
        previous = day;
        if (slot >= data.rowLength) break;
        const auto s = static_cast<size_t>(slot);
        // The rows are stored oldest first, the outputs newest first: with 15 years, output 0
        // reads row 14 and output 10 reads row 4.
        for (int32_t j = 0; j < m_rowsInUse; ++j) out[j][bar] = row(yc - 1 - j)[slot];
        // The combined rows follow the years' rows, hence the offset by the year count; the two
        // halves come directly after the smoothed one.
        out[kSeasonality][bar] = row(yc + CSeasonData::kSmoothed)[slot];
        out[kFirstHalf][bar] = row(yc + CSeasonData::kSmoothed + 1)[slot];
        out[kLastHalf][bar] = row(yc + CSeasonData::kSmoothed + 2)[slot];
        // The colour itself is stored, as Draw hands this output over as the cells' colours. A
        // changed zone colour therefore shows only after another layout.
        if (data.riseZones[s] > 0) out[kZoneLong][bar] = zoneLongColor;
        if (data.fallZones[s] > 0) out[kZoneShort][bar] = zoneShortColor;
        // A day without heat has no cell: scaled to nothing its colour would
        // be black, a band across the pane.
        if (data.riseHeat[s] > 0)
            out[kHeatLong][bar] = ScaleColor(heatLongColor, data.riseHeat[s] / 100.0);
        if (data.fallHeat[s] > 0)
            out[kHeatShort][bar] = ScaleColor(heatShortColor, data.fallHeat[s] / 100.0);
    }
}

void CStudySeasonality::LabelYears(int32_t newestYear) {
    // Cleared even when the history is hidden, so that labels of an earlier run don't remain.
    valueScale.ResetLabels();
    if (!showHistory) return;
    // Labels are added from the oldest year to the newest, and OnScaleLabelClicked relies on this
    // order to get from a label back to its year.
    for (int32_t j = m_rowsInUse - 1; j >= 0; --j) {
        const int32_t label = valueScale.AddLabel(newestYear - j, CScaleLabel::kRowLabel, 0, 0) - 1;
        ColorYearLabel(label, highlighted[static_cast<size_t>(j)] != 0);
    }
}

void CStudySeasonality::ColorYearLabel(int32_t label, bool highlight) {
    const platform::ui::COLORREF color =
        highlight ? highlightedStyle.m_penColor : historyStyle.m_penColor;
    CScaleLabel& scaleLabel = valueScale.Label(label);
    scaleLabel.background = color;
    scaleLabel.text = dialogs::ContrastTextColor(color);
}

// Switches the highlight of the clicked year and returns true, or returns false when the label
// isn't one of a year. No calculation is needed, because Draw picks the style from the flag each
// time it paints.
bool CStudySeasonality::OnScaleLabelClicked(int32_t label) {
    // Reverses the order of LabelYears: with 11 rows in use, label 1 is flag 10, the oldest year,
    // and label 11 is flag 0, the newest.
    const int32_t flag = m_rowsInUse - label;
    if (label < 1 || label >= valueScale.labelsInUse || flag < 0 || flag >= kYearOutputs)
        return false;
    int32_t& on = highlighted[static_cast<size_t>(flag)];
    on = on ? 0 : 1;
    ColorYearLabel(label, on != 0);
    return true;
}

int32_t CStudySeasonality::DrawBackground(platform::ui::DeviceContext& dc,
                                          const platform::ui::Rect& rect,
                                          const CPriceScaleWnd& scale,
                                          const CTimeScale& timeScale) {
    // The heat outputs are passed twice, as the series that places the cells and as their colours.
    // The result is 1 whether or not anything was drawn.
    if (showHeatMap && m_lastComputedBar > 0)
        if (const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale)) {
            plot::DrawSeasonCells(*ctx, *GetOutput(kHeatLong), *GetOutput(kHeatLong),
                                  season_rows::kHeatLong);
            plot::DrawSeasonCells(*ctx, *GetOutput(kHeatShort), *GetOutput(kHeatShort),
                                  season_rows::kHeatShort);
        }
    return 1;
}

void CStudySeasonality::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                             const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    if (m_lastComputedBar == 0) return;
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    const CSeries& seasonality = *GetOutput(kSeasonality);
    // Holds a value only on bars where a new year starts; the line drawing uses it to keep the
    // pattern's end from joining its next beginning.
    const CSeries& breaks = *GetOutput(kBreaks);
    if (showZones) {
        plot::DrawSeasonCells(*ctx, seasonality, *GetOutput(kZoneLong), season_rows::kZoneLong);
        plot::DrawSeasonCells(*ctx, seasonality, *GetOutput(kZoneShort), season_rows::kZoneShort);
    }
    if (showHistory)
        for (int32_t j = m_rowsInUse - 1; j >= 0; --j) {
            // Going from the oldest row to the newest paints recent years over earlier ones. With
            // onlyHighlighted set, rows without a highlight are left out altogether.
            const bool on = highlighted[static_cast<size_t>(j)] != 0;
            if (on || !onlyHighlighted)
                plot::DrawSeasonLine(*ctx, *GetOutput(j), breaks,
                                     on ? highlightedStyle : historyStyle);
        }
    if (showHalves) {
        plot::DrawSeasonLine(*ctx, *GetOutput(kFirstHalf), breaks, firstHalfStyle);
        plot::DrawSeasonLine(*ctx, *GetOutput(kLastHalf), breaks, lastHalfStyle);
    }
    // Painted last, so the main line lies over the years and the halves.
    plot::DrawSeasonLine(*ctx, seasonality, breaks, seasonalityStyle);
}

void CStudySeasonality::ComputeValueRange(int32_t, int32_t) {
    // The visible bars play no part, so both parameters stay unused.
    SetFixedRange(*this, 100.0, 0.0);
}

void CStudySeasonality::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& output = *GetOutput(kSeasonality);
    if (m_lastComputedBar == 0 || !ReportsBar(*this, output, bar)) return;
    SetReportRow(chart.reportTable, "Seas", 102, output, bar, secondBar,
                 seasonalityStyle.m_penColor);
}

int32_t CStudySeasonality::EditProperties(CStudyInputList& inputs) {
    using S = CStudySeasonality;
    using V = SeasonalityValues;
    // The smoothing length has no binding here: the dialog leaves it alone, though Record stores
    // it.
    static const DialogBindings<S, V> bindings{
        param::Clamped(&S::years, &V::years, kFewestYears, kMostYears),
        param::Same(&S::automaticYears, &V::automaticYears),
        param::Same(&S::statisticsInTitle, &V::statisticsInTitle),
        param::Same(&S::currentYearOnly, &V::currentYearOnly),
        param::Same(&S::showHalves, &V::showHalves),
        param::Same(&S::showHistory, &V::showHistory),
        param::Same(&S::onlyHighlighted, &V::onlyHighlighted),
        param::Length(&S::maximumZones, &V::maximumZones),
        param::Length(&S::minimumDays, &V::minimumDays),
        season_rows::MarksBinding<S, V>(),
        param::Style(&S::seasonalityStyle, &V::seasonality),
        param::Style(&S::firstHalfStyle, &V::firstHalf),
        param::Style(&S::lastHalfStyle, &V::lastHalf),
        param::Style(&S::historyStyle, &V::history),
        param::Style(&S::highlightedStyle, &V::highlighted),
    };
    CDlgPropSeasonality dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

void CStudySeasonality::RegisterOutputs(CStudyInputList& inputs, bool) {
    for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
        const CSeries* output = m_outputs.GetAt(i);
        // Hidden outputs are left out of the list, but i still counts them, so the index handed
        // over remains the output's real one. A year row appears as, for example,
        // "Seasonality:2024".
        if (output->GetFlags() & kHiddenOutput) continue;
        inputs.Add("Seasonality:" + output->GetName(), this, i);
    }
}

void CStudySeasonality::SaveHighlights(const CStudySeasonality& study, CTaggedFile& file) {
    file.WriteInt(kTagHighlightCount, kYearOutputs);
    // A flag's place in the sequence is its distance from the newest year, not a calendar year, so
    // the order of writing matters.
    for (int32_t on : study.highlighted) file.WriteInt(kTagHighlight, on);
}

void CStudySeasonality::LoadHighlights(CStudySeasonality& study, CTaggedFile& file) {
    // The count is the file's word, not a promise: more flags than years
    // would have nowhere to go.
    size_t read = 0;
    // Items with another tag, the count among them, are passed over. If the file has fewer flags
    // than the study, the remaining ones keep their present values.
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() != kTagHighlight || read >= study.highlighted.size()) continue;
        // Any nonzero number is stored as 1, so the flags hold 0 or 1 after loading.
        study.highlighted[read++] = item->GetInt() != 0 ? 1 : 0;
    }
}

const StudyRecord& CStudySeasonality::Record() {
    using S = CStudySeasonality;
    // The highlights need functions of their own because they are a run of items under one
    // repeated tag, which a single tagged member can't express.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Int(kTagYears, &S::years), record::Int(kTagAutomatic, &S::automaticYears),
         record::Length(kTagSmoothing, &S::smoothing),
         record::Length(kTagMaximumZones, &S::maximumZones),
         record::Length(kTagMinimumDays, &S::minimumDays), record::Int(kTagHalves, &S::showHalves),
         record::Int(kTagHistory, &S::showHistory),
         record::Int(kTagOnlyHighlighted, &S::onlyHighlighted),
         record::Int(season_rows::kTagShowZones, &S::showZones),
         record::Color(season_rows::kTagZoneLong, &S::zoneLongColor),
         record::Color(season_rows::kTagZoneShort, &S::zoneShortColor),
         record::Int(season_rows::kTagShowHeat, &S::showHeatMap),
         record::Color(season_rows::kTagHeatLong, &S::heatLongColor),
         record::Color(season_rows::kTagHeatShort, &S::heatShortColor),
         record::Int(kTagStatistics, &S::statisticsInTitle),
         record::Int(kTagCurrentYearOnly, &S::currentYearOnly)},
        {record::Member(&S::seasonalityStyle), record::Member(&S::firstHalfStyle),
         record::Member(&S::lastHalfStyle), record::Member(&S::highlightedStyle),
         record::Member(&S::historyStyle), record::ValueScale(),
         record::Custom<S>(&S::SaveHighlights, &S::LoadHighlights), record::Tools()}};
    return shape;
}

void CStudySeasonality::Load(CTaggedFile& file) {
    RecordedStudy::Load(file);
    // Must follow the base's Load, which fills in the years from the file; limiting them earlier
    // would be overwritten.
    years = std::clamp(years, kFewestYears, kMostYears);
}
