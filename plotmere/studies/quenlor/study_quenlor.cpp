/*
 * Copies one named value array out of a data series into the study's own output and shows that
 * copy. Calculate empties the output, works out the key to ask for and looks the array up; it then
 * asks for the array or hands over to OnSeriesReloaded, which copies it whole through TakeArray.
 * OnSeriesUpdated later copies just the tail. m_requestKey names the array throughout, and an
 * m_arrayIndex of -1 makes the reload and update handlers and Draw do nothing. Changing the
 * override in the dialog resets this state and goes back in through OnSeriesLoaded.
 */
#include "plotmere/studies/quenlor/study_quenlor.h"

#include <algorithm>

#include "plotmere/charts/plot/display_types.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/subscriptions/routed_series_lock.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_quenlor_study.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/quenlor/data_type_title.h"
#include "plotmere/studies/sources/script_quenlor_source.h"

namespace {

// The catalogue records a study may compute from.
constexpr uint32_t kQuenlorDataTypes = 3;

// Falls back on a null pointer only: an empty text in the catalogue record is kept as it is, so an
// empty title format does not turn into the name.
std::string TextOr(const char* text, const std::string& fallback) {
    return text ? std::string(text) : fallback;
}

}  // namespace

CStudyQuenlor::CStudyQuenlor(CStudy*, CChartData* chart, int32_t id)
    : RecordedStudy(nullptr, chart, id), m_override(*chart) {
    commandId = kCommand;
    // The base gets a null input and the id is set to -1, so no other study counts as this one's
    // source.
    m_input.studyId = -1;
    m_outputs.Add("Quenlor", kMainOutput);
}

void CStudyQuenlor::FillFromDataType(const DataTypeEntry& entry) {
    key = TextOr(entry.key, {});
    titleFormat = TextOr(entry.titleFormat, TextOr(entry.name, {}));
    // The key has to be set before this line, which falls back on it.
    displayText = TextOr(entry.displayName, key);
    valueFormat = entry.valueFormat;
    // The format is held twice: valueFormat serves the report row and the scale has a copy of its
    // own. Whoever changes one must change the other, as EditProperties does after the dialog.
    valueScale.formatCode = entry.valueFormat;
    displayType = entry.displayType;
    upperLevel = entry.upperLevel;
    lowerLevel = entry.lowerLevel;
    upperColor = entry.upperColor;
    lowerColor = entry.lowerColor;
    style.m_penStyle = entry.penStyle;
    style.m_penColor = entry.penColor;
    style.m_penWidth = entry.penWidth;
    style.m_markerType = entry.markerType;
    style.m_markerColor = entry.markerColor;
    style.m_markerSize = entry.markerSize;
    useFixedScale = entry.useFixedScale;
    fixedMax = entry.fixedMax;
    fixedMin = entry.fixedMin;
    valueScale.inverted = entry.invertScale;
    // Zero means the record names no default set, and the style's conditional colours then stay as
    // they were. Otherwise the old levels go first, so that filling the study a second time
    // doesn't pile one set on another.
    if (entry.defaultLevelSet != 0) {
        style.m_conditional = 1;
        style.m_levelSet.RemoveAll();
        style.m_levelSet.AddDefaultSet(entry.defaultLevelSet);
    }
}

bool CStudyQuenlor::InUse(int32_t subscriptionId) const {
    return overrideBaseSymbol ? m_override.Is(subscriptionId) : IsMainSeries(subscriptionId);
}

// May be null, with no chart or before a series is there, so callers test the result before they
// lock or read it.
CDataSeries* CStudyQuenlor::SeriesInUse() const {
    if (overrideBaseSymbol) return m_override.GetSeries();
    return m_chart ? m_chart->GetSeries() : nullptr;
}

void CStudyQuenlor::Calculate() {
    if (key.empty() || !m_chart) return;
    CDataSeries* series = SeriesInUse();
    if (!series) return;
    // Blanking resets the studies built on this one, which may ask for
    // series of their own.
    RoutedSeriesLock lock(m_chart->subscriber, series);
    const int32_t kind = series->GetKind();
    const bool ordinary = kind == kKindStock || kind == kKindSectorIndex || kind == kKindGroupIndex;
    std::optional<DataTypeTitle> made;
    // rfind with position 0 can match only at the start, which makes this a prefix test: "MktAbc"
    // passes for a series of any kind, "AbcMkt" does not.
    if (ordinary || key.rfind("Mkt", 0) == 0)
        made = MakeDataTypeTitle(key, titleFormat, *series, overrideBaseSymbol != 0,
                                 firstNames != 0, m_title);
    // A series the study can't show (a new symbol of another kind, or
    // without the group or sector the key names) shows nothing, not the
    // values of the series before it.
    Blank();
    // Reached without a title both for a refused kind and when MakeDataTypeTitle gives none.
    // m_requestKey then still holds the former key, but Blank has set the index to -1, so later
    // reloads and updates don't use it.
    if (!made) return;
    m_title = std::move(made->title);
    m_requestKey = std::move(made->requestKey);
    // Looked up by the key actually asked for, so a "Mkt" fallback is asked
    // for once and not added again at every calculation.
    m_arrayIndex = series->FindArray(m_requestKey);
    // The new index is kept although there is nothing to copy yet: OnSeriesReloaded ignores a
    // reload while the index is negative, so without it the values would never be taken when they
    // arrive.
    if (m_arrayIndex < 0) {
        m_arrayIndex = m_chart->subscriber.AddSeriesArray(series, m_requestKey);
        return;
    }
    // The id of the series in use is passed so that the InUse test lets the call through.
    // OnSeriesReloaded and TakeArray lock the same series again while the lock above is held, so
    // the lock has to allow nesting on one thread. If the array is known but not yet valid, the
    // output stays empty until a later reload.
    OnSeriesReloaded(overrideBaseSymbol ? m_override.GetId() : m_chart->subscriptionId);
}

// The index is cleared even when the output is already empty, but the dependents are reset only
// when there were values to lose. Repeated calculations of a blank study therefore don't keep
// restarting them.
void CStudyQuenlor::Blank() {
    m_arrayIndex = -1;
    if (GetOutput(0)->GetCount() == 0) return;
    MutableOutput(0)->SetCount(0);
    m_lastComputedBar = 0;
    ResetDependents();
}

void CStudyQuenlor::OnSeriesLoaded(int32_t subscriptionId) {
    if (!overrideBaseSymbol) {
        if (!IsMainSeries(subscriptionId)) return;
        Calculate();
        RebindLineTools();
        return;
    }
    // The dependents are reset here as well because Blank, called by Calculate, passes them over
    // when the output is already empty.
    if (m_override.Is(subscriptionId)) {
        m_lastComputedBar = 0;
        ResetDependents();
        Calculate();
        return;
    }
    if (!IsMainSeries(subscriptionId)) return;
    // From here the chart's own series has loaded while the override is on. Nothing is calculated
    // yet: the request brings the override's series, whose own load comes back through the branch
    // above.
    m_override.Register();
    const CDataSeries* series = m_chart->GetSeries();
    if (series && series->GetBarCount() > 0 && !overrideSymbol.empty())
        m_override.Request(overrideSymbol, series->GetInterval());
    RebindLineTools();
}

void CStudyQuenlor::OnSeriesReloaded(int32_t subscriptionId) {
    if (!InUse(subscriptionId) || m_arrayIndex < 0) return;
    CDataSeries* series = SeriesInUse();
    if (!series) return;
    RoutedSeriesLock lock(m_chart->subscriber, series);
    // Looked up again by key rather than trusting the stored index. An array that isn't valid yet
    // ends the call before anything is cleared, so the values already shown stay.
    const int32_t index = series->FindArray(m_requestKey);
    if (!series->IsArrayValid(index)) return;
    m_arrayIndex = index;
    MutableOutput(0)->SetCount(0);
    m_lastComputedBar = 0;
    ResetDependents();
    TakeArray(*series, 0);
}

void CStudyQuenlor::OnSeriesUpdated(int32_t subscriptionId) {
    // An empty output means that no reload has filled it yet; the first copy is left to
    // OnSeriesReloaded, which also resets the dependents.
    if (!InUse(subscriptionId) || m_arrayIndex < 0 || GetOutput(0)->GetCount() == 0) return;
    if (CDataSeries* series = SeriesInUse()) TakeArray(*series, m_lastComputedBar);
}

void CStudyQuenlor::TakeArray(CDataSeries& series, int32_t from) {
    RoutedSeriesLock lock(m_chart->subscriber, &series);
    const int32_t index = series.FindArray(m_requestKey);
    const CSeries* array = series.GetArray(index);
    if (!array || !series.IsArrayValid(index)) return;
    const int32_t count = array->GetCount();
    // The outputs are grown before the buffer is fetched, since growing may move it.
    GrowOutputs(count);
    CSeries& output = *MutableOutput(0);
    double* values = output.GetBuffer();
    // Bar `from` itself is copied again, because the last bar may have changed since. With from 99
    // and 101 values, bars 99 and 100 are written. If the array has shrunk below `from`, the clamp
    // leaves nothing to copy and SetCount just shortens the output.
    for (int32_t i = std::clamp(from, 0, count); i < count; ++i) values[i] = array->GetValue(i);
    output.SetCount(count);
    FinishCalculation(count, {{&output, &style}});
}

void CStudyQuenlor::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                         const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& output = *GetOutput(0);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || m_arrayIndex < 0 || output.GetCount() == 0) return;
    plot::DrawByDisplayType(*ctx, output, style, displayType,
                            {upperLevel, lowerLevel, upperColor, lowerColor},
                            plot::LineGaps::kBridge);
}

void CStudyQuenlor::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const CSeries& output = *GetOutput(0);
    const int32_t count = output.GetCount();
    const bool attached = m_arrayIndex >= 0;
    // A fixed range ignores the visible bars. Otherwise, when no visible bar has a value, for
    // example 100 values and a view starting at bar 100, neither branch runs and the former range
    // stays.
    if (useFixedScale) {
        SetFixedRange(*this, fixedMax, fixedMin);
    } else if (lastBar >= 0 && firstBar < count) {
        ClearValueRange(*this);
        // Starting both ends at 0 keeps zero inside a histogram's range: values from 5 to 9 are
        // shown on a range reaching down to 0.
        if (displayType == plot::kDisplayHistogram) rangeMax = rangeMin = 0.0;
        if (attached) WidenValueRange(*this, output, firstBar, lastBar);
    }
    if (!lastValueLabel || !attached || lastBar < 0) return;
    ResetValueLabels(*this);
    // Walks back until a label could be placed. With 100 values, lastBar 120 and no value at bar
    // 99, it tries 99, then labels bar 98. An empty output starts at -1 and gets no label.
    for (int32_t bar = std::min(lastBar, count - 1); bar >= 0; --bar) {
        if (AddValueLabel(*this, {&output, style.m_penColor}, bar)) break;
    }
}

void CStudyQuenlor::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& output = *GetOutput(0);
    if (!ReportsBar(*this, output, bar)) return;
    // The row is named by displayText, which comes from the catalogue, so unlike m_title it
    // doesn't change with the symbol.
    SetReportRow(chart.reportTable, displayText, valueFormat, output, bar, secondBar,
                 style.m_penColor);
}

void CStudyQuenlor::RegisterOutputs(CStudyInputList& inputs, bool) {
    for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
        if (!(m_outputs.GetAt(i)->GetFlags() & kHiddenOutput)) inputs.Add(m_title, this, i);
    }
}

void CStudyQuenlor::ResetCalculation() {
    CLineStudy::ResetCalculation();
    m_arrayIndex = -1;
}

int32_t CStudyQuenlor::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQuenlor;
    using V = QuenlorStudyValues;
    // Built once and shared by all studies of this class: it holds member pointers and functions
    // that are handed the study, so nothing here may capture `this`.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::useFixedScale, &V::useFixedScale),
        param::Same(&S::fixedMax, &V::fixedMax),
        param::Same(&S::fixedMin, &V::fixedMin),
        param::Custom<S, V>([](const S& s, V& v) { v.invertScale = s.valueScale.inverted; },
                            [](S& s, const V& v) { s.valueScale.inverted = v.invertScale; }),
        param::Same(&S::firstNames, &V::firstNames),
        param::Flag(&S::overrideBaseSymbol, &V::overrideBaseSymbol),
        param::Same(&S::overrideSymbol, &V::overrideSymbol),
        param::Custom<S, V>(
            [](const S& s, V& v) {
                v.bands = {s.displayType, s.upperLevel, s.lowerLevel, s.upperColor, s.lowerColor};
            },
            [](S& s, const V& v) {
                // A display type outside the known range keeps the present one, while the levels
                // and colours beside it are still taken.
                if (v.bands.display >= plot::kDisplayLine &&
                    v.bands.display <= plot::kDisplayShadedBandsUpperLine)
                    s.displayType = v.bands.display;
                s.upperLevel = v.bands.upper;
                s.lowerLevel = v.bands.lower;
                s.upperColor = v.bands.upperColor;
                s.lowerColor = v.bands.lowerColor;
            }),
        param::ValueFormat(&S::valueFormat, &V::priceFormat),
        param::Style(&S::style, &V::line),
    };
    CDlgPropQuenlorStudy dialog;
    // Noted before the dialog, because the bindings write straight into these members.
    const int32_t overrideBefore = overrideBaseSymbol;
    const std::string symbolBefore = overrideSymbol;
    const int32_t result = EditStudyProperties(*this, inputs, dialog, bindings);
    if (result != kDialogOk) return result;
    valueScale.formatCode = valueFormat;
    if (overrideBaseSymbol == overrideBefore && overrideSymbol == symbolBefore) return result;
    // Another series is in use: the values come from it, asked for at once
    // rather than at the chart's next load.
    if (!overrideBaseSymbol) m_override.Unsubscribe();
    // The reset comes first so that no old index outlives the change. The chart's id then suits
    // both cases in OnSeriesLoaded: without the override it calculates at once, with it the symbol
    // is requested.
    ResetCalculation();
    if (m_chart) OnSeriesLoaded(m_chart->subscriptionId);
    return result;
}

std::unique_ptr<CScriptSource> CStudyQuenlor::CreateScriptSource(CScriptSource& previous) {
    const DataTypeEntry* entry = GetServerServices().FindDataType(key, kQuenlorDataTypes);
    // This lookup is limited by the mask, whereas Load accepts any data type, so a key that loads
    // well may still give null here. A previous source without fields does too.
    if (!entry || !entry->key || !m_chart || previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptQuenlorSource>(m_chart->subscriber, previous, entry->key);
}

const StudyRecord& CStudyQuenlor::Record() {
    using S = CStudyQuenlor;
    // Saved layouts are read by these tag numbers, so a number must not be changed or given to
    // another field. displayText is not among the items, which is why Load has to fetch it.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Text(kTagKey, &S::key), record::Text(kTagTitleFormat, &S::titleFormat),
         record::Int(kTagUseFixedScale, &S::useFixedScale),
         record::Double(kTagFixedMax, &S::fixedMax), record::Double(kTagFixedMin, &S::fixedMin),
         record::Double(kTagUpperLevel, &S::upperLevel),
         record::Double(kTagLowerLevel, &S::lowerLevel),
         record::Color(kTagUpperColor, &S::upperColor),
         record::Color(kTagLowerColor, &S::lowerColor),
         record::Range(kTagDisplayType, &S::displayType, plot::kDisplayLine,
                       plot::kDisplayShadedBandsUpperLine),
         record::Int(kTagValueFormat, &S::valueFormat), record::Int(kTagFirstNames, &S::firstNames),
         record::Int(kTagOverride, &S::overrideBaseSymbol),
         record::Text(kTagOverrideSymbol, &S::overrideSymbol)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}

void CStudyQuenlor::Load(CTaggedFile& file) {
    RecordedStudy::Load(file);
    // The base has to load first, since the lookup needs the key it reads.
    const DataTypeEntry* entry = GetServerServices().FindDataType(key, kAnyDataType);
    if (!entry) {
        // An empty key makes Calculate return at its first test, so no array is asked for.
        key.clear();
        displayText.clear();
        return;
    }
    displayText = TextOr(entry->displayName, key);
}
