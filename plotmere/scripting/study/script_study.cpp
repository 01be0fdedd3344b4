/*
 * Runs a user's script over a chart's bars and keeps what the script makes: output series, each
 * with a field, and data sources. Series notices go to the sources, and when one takes the series
 * Calculate goes on from m_lastComputedBar. A new text or a newly loaded chart series sets that
 * back to -1, which means Initialize has still to run. RunScript then steps through the bars,
 * placing outputs and sources on each before the script's own Calculate. m_error holds off further
 * runs until Restart, and m_calculating keeps one run from starting inside another.
 */
#include "plotmere/scripting/study/script_study.h"

#include <algorithm>
#include <utility>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/scripting/engine/script_type_library.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/scripting/script_prelude.h"
#include "plotmere/studies/sources/script_field.h"
#include "plotmere/studies/sources/script_price_source.h"

namespace session = enable::session;

namespace {

// Spare slots every output grows by, as in every study's calculation.
constexpr int32_t kOutputGrowth = 64;

}  // namespace

CScriptStudy::CScriptStudy(CStudy*, CChartData* chart, int32_t id)
    : CStudy(nullptr, chart, id),
      m_instance(ScriptInstance::Kind::Study, *this),
      m_text(kDefaultScriptText),
      m_proxy(*this, *this) {
    commandId = kCommand;
    m_lastComputedBar = -1;
    // No room is reserved here; ReserveOutputs does that in RunScript, once the bar count is
    // known.
    AddOutput(m_title, kFirstOutputFlags, -1);
    // Must be source 0: GetPriceSource casts that entry without a check, and DropSourcesFrom
    // leaves it in place.
    m_sources.Append(
        std::make_unique<CScriptPriceSource>(chart->subscriber, chart->subscriptionId, false));
    RequestScriptTypeLibrary();
}

// The instance goes first: nothing may run once the outputs and sources start
// going. The members then go in reverse order, the sources before the fields.
CScriptStudy::~CScriptStudy() {
    m_instance.Close();
}

// Outputs.

int32_t CScriptStudy::AddOutput(const std::string& name, int32_t flags, int32_t size) {
    // The index holds for both m_outputs and m_fields, which grow and shrink together.
    const int32_t index = m_outputs.Add(name, flags);
    CSeries* series = m_outputs.GetAt(index);
    auto field = std::make_unique<CScriptField>(series, index, nullptr);
    // The field follows the proxy's bar cell, so PlaceOnBar moves the proxy once instead of every
    // output.
    field->FollowBar(m_proxy.CurrentBarCell());
    if (size != -1) {
        TakeSpareBuffer(*series, std::max(size, 0));
        series->Reserve(std::max(size, 0), kOutputGrowth);
    }
    // The unique_ptr keeps a field at its address when the vector grows, so references already
    // given out stay valid.
    m_fields.push_back(std::move(field));
    return index;
}

void CScriptStudy::TakeSpareBuffer(CSeries& series, int32_t size) {
    // First fit, not best fit: with only capacities 300 and 600 kept, a size of 500 takes the 600.
    // When none is large enough, the series is left to Reserve.
    const auto fits = std::find_if(m_spareBuffers.begin(), m_spareBuffers.end(),
                                   [size](const SpareBuffer& spare) { return spare.capacity >= size; });
    if (fits == m_spareBuffers.end()) return;
    series.AdoptBuffer(std::move(fits->values), fits->capacity);
    m_spareBuffers.erase(fits);
}

CScriptField& CScriptStudy::GetOrAddField(const std::string& name, int32_t size) {
    // A price field's name wins, so asking for one never makes an output.
    if (CScriptField* price = GetPriceSource().FindScriptField(name)) return *price;
    return GetOrAddOutput(name, size);
}

CScriptField& CScriptStudy::GetOrAddOutput(const std::string& name, int32_t size) {
    // Output 0 is searched too, under the title: with the default title, asking for "Script" gives
    // the first output. An output found here keeps its size, whatever size is asked for.
    for (const auto& field : m_fields) {
        if (field->GetSeries()->GetName() == name) return *field;
    }
    const int32_t index = AddOutput(name, kAddedOutputFlags, size);
    return *m_fields[static_cast<size_t>(index)];
}

// Sized for the chart's bars, unlike the unsized output the host function was
// once given: made during a run, that one dropped every value the run wrote
// until the next calculation reserved it.
enable::ObjectRef CScriptStudy::GetOrAddField(const std::string& name) {
    return ScriptFieldFace::Of(GetOrAddField(name, static_cast<int32_t>(GetChartDates().size())));
}

CScriptField* CScriptStudy::FindInputField(const std::string& name) const {
    for (int32_t i = 0; i < m_sources.GetCount(); ++i) {
        if (CScriptField* field = m_sources.GetAt(i)->FindScriptField(name)) return field;
    }
    return nullptr;
}

CScriptField& CScriptStudy::GetOutputAt(int32_t index) const {
    // Output 0 is there to fall back on because DropOutputsFrom keeps at least one.
    if (index < 0 || index >= GetOutputFieldCount()) index = 0;
    return *m_fields[static_cast<size_t>(index)];
}

CScriptSource* CScriptStudy::FindSourceOf(const CScriptField& field) const {
    return m_sources.FindOwnerOf(field);
}

CScriptPriceSource& CScriptStudy::GetPriceSource() const {
    return static_cast<CScriptPriceSource&>(*m_sources.GetAt(0));
}

const std::vector<int32_t>& CScriptStudy::GetChartDates() const {
    return GetPriceSource().GetDates();
}

// Sources.

CSeriesSubscriber& CScriptStudy::Subscriber() {
    return m_chart->subscriber;
}

std::string CScriptStudy::OwnSymbol() const {
    const CDataSeries* series = m_chart->GetSeries();
    return series ? series->GetSymbol() : m_chart->symbol;
}

int32_t CScriptStudy::OwnInterval() const {
    const CDataSeries* series = m_chart->GetSeries();
    return series ? series->GetInterval() : m_chart->interval;
}

// With the chart's session window and as many bars as the chart shows.
void CScriptStudy::RequestSeries(const std::string& symbol, int32_t interval,
                                 int32_t subscriptionId) {
    const CDataSeries* series = m_chart->GetSeries();
    const int32_t start = series ? series->GetSessionStart() : m_chart->sessionStart;
    const int32_t end = series ? series->GetSessionEnd() : m_chart->sessionEnd;
    // A series that has no bars yet would ask for 0 bars, so it falls back on the default for the
    // interval, as a chart without a series does.
    const int32_t bars =
        series && series->GetBarCount() > 0 ? series->GetBarCount() : GetDefaultBarCount(interval);
    m_chart->subscriber.Request(symbol, interval, start, end, bars, subscriptionId, false);
}

// Script state.

void CScriptStudy::DropOutputsFrom(int32_t keep) {
    // Drops from the end, so the indexes of the outputs that stay don't move: with 4 outputs and
    // keep 1, outputs 3, 2 and 1 go in that order.
    while (GetOutputFieldCount() > std::max(keep, 1)) {
        const CScriptField* last = m_fields.back().get();
        // Copy sources are plain pointers; one still set to the dropped field would dangle.
        for (const auto& field : m_fields) {
            if (field->GetCopySource() == last) field->SetCopySource(nullptr);
        }
        m_fields.pop_back();
        SpareBuffer spare;
        // The buffer has to be taken before RemoveAt, while the series still exists.
        spare.values = m_outputs.GetAt(m_outputs.GetSize() - 1)->TakeBuffer(spare.capacity);
        if (spare.values) m_spareBuffers.push_back(std::move(spare));
        m_outputs.RemoveAt(m_outputs.GetSize() - 1);
    }
}

void CScriptStudy::DropSourcesFrom(int32_t keep) {
    // Copies that read a field of a dropped source are cleared before Truncate, since the field
    // goes with its source.
    for (const auto& field : m_fields) {
        const CScriptField* copied = field->GetCopySource();
        if (!copied) continue;
        for (int32_t i = keep; i < m_sources.GetCount(); ++i) {
            if (copied->GetSource() == m_sources.GetAt(i)) field->SetCopySource(nullptr);
        }
    }
    m_sources.Truncate(std::max(keep, 1));
}

void CScriptStudy::ResetScriptState() {
    // Leaves m_error alone; Restart clears it as well. The buffers of the dropped outputs stay in
    // m_spareBuffers for the run that follows.
    m_proxy.ForgetWindows();
    DropOutputsFrom(1);
    CScriptField& first = *m_fields.front();
    first.ResetStyle();
    first.SetCopySource(nullptr);
    DropSourcesFrom(1);
    m_lastComputedBar = -1;
    m_computed = false;
    CSeries& output = *first.GetSeries();
    output.SetCount(0);
    output.SetName(m_title);
    ResetDependents();
}

void CScriptStudy::Restart() {
    ResetScriptState();
    m_error = false;
}

void CScriptStudy::SetCurrentBar(int32_t bar) {
    PlaceOnBar(bar);
    m_instance.SetGlobal(BindBarRun().currentBar, bar);
}

void CScriptStudy::PlaceOnBar(int32_t bar) {
    m_proxy.SetCurrentBar(bar);
    const std::vector<int32_t>& dates = GetChartDates();
    // Sources are placed by date, not by bar number, as another series need not have the same
    // bars. With 3 dates, bar 2 passes dates[2], while bars -1 and 3 pass -1.
    const bool dated = bar >= 0 && bar < static_cast<int32_t>(dates.size());
    m_sources.SetCurrentBar(dated ? dates[static_cast<size_t>(bar)] : -1);
}

void CScriptStudy::SetText(std::string text) {
    m_text = std::move(text);
    // Closed before the state goes, so no script runs while its outputs are dropped; the next
    // Calculate then opens a new instance.
    m_instance.Close();
    Restart();
}

void CScriptStudy::SetTitle(std::string title) {
    m_title = std::move(title);
    m_fields.front()->GetSeries()->SetName(m_title);
}

void CScriptStudy::SetChartPlacement(int32_t placement) {
    m_chartPlacement = placement;
    // Placements -1 and 0 both leave the study off the prices.
    overlay = placement == 1 ? 1 : 0;
}

// Calculation.

bool CScriptStudy::StartInstance() {
    // A failed Open leaves m_error clear, so the next Calculate tries again; a text that fails to
    // load sets it and isn't tried again until a restart.
    if (!m_instance.Open()) return false;
    if (!m_instance.Load(m_text)) {
        m_error = true;
        return false;
    }
    ResetScriptState();
    return true;
}

void CScriptStudy::ReserveOutputs() {
    const auto count = static_cast<int32_t>(GetChartDates().size());
    m_outputs.ReserveAll(count, kOutputGrowth, true);
}

void CScriptStudy::TakeCopies() {
    // Copies are taken in output order: if output 1 copies 2 and 2 copies 3, output 1 reads 2
    // before 2 has taken its own copy for this bar.
    for (const auto& field : m_fields) {
        if (const CScriptField* copied = field->GetCopySource())
            field->SetValue(0, copied->GetValue(0));
    }
}

CScriptStudy::BarRun CScriptStudy::BindBarRun() {
    return {m_instance.BindSub("Calculate"), m_instance.BindGlobal("CURRENTBAR")};
}

void CScriptStudy::PrepareBar(int32_t bar) {
    // Placed first, because offset 0 in TakeCopies means the current bar. The copies come before
    // the script's run, which may then write over them.
    PlaceOnBar(bar);
    TakeCopies();
    m_computed = true;
}

bool CScriptStudy::MadeWaitingSource(int32_t sourcesBefore) const {
    // RunScript starts no bars while a source waits, so with a changed count a waiting source is
    // one the run made.
    return m_sources.GetCount() != sourcesBefore && m_sources.IsAnyStillLoading();
}

class CScriptStudy::CalculateSteps final : public session::BarSteps {
public:
    CalculateSteps(CScriptStudy& study, int32_t resume) : m_study(study), m_resume(resume) {}

    void Prepare(int32_t bar) override {
        m_study.PrepareBar(bar);
        // Counted just before the bar's run, so GoesOn can tell whether that run added a source.
        m_sources = m_study.m_sources.GetCount();
    }
    // What the bar read of a new source was not there yet: it runs again once the source's data
    // has come.
    bool GoesOn(int32_t bar) override {
        if (!m_study.MadeWaitingSource(m_sources)) return true;
        m_resume = bar;
        return false;
    }
    // The bar the next calculation starts again from.
    int32_t Resume() const { return m_resume; }

private:
    CScriptStudy& m_study;
    int32_t m_resume;
    int32_t m_sources = 0;
};

void CScriptStudy::Calculate() {
    if (m_editing || m_error || m_calculating) return;
    if (!m_instance.IsOpen() && !StartInstance()) {
        m_instance.ShowPendingError();
        return;
    }
    const CDataSeries* series = m_chart->GetSeries();
    if (!series) return;
    m_calculating = true;
    RunScript(*series);
    m_calculating = false;
    // Comes after the flag is cleared, so a notice arriving during the request can start a
    // calculation.
    m_chart->subscriber.RequestAddedArrays();
    m_instance.ShowPendingError();
}

void CScriptStudy::RunScript(const CDataSeries& series) {
    if (m_lastComputedBar == -1) {
        SetCurrentBar(-1);
        m_instance.SetGlobal("INTERVAL", series.GetInterval());
        m_instance.Run("Initialize");
        // Set before the error and loading checks: if Initialize made a source that still waits,
        // the next calculation goes straight to the bars and doesn't run Initialize twice.
        m_lastComputedBar = 0;
        if (m_instance.HasError()) {
            m_error = true;
            return;
        }
    }
    if (m_sources.IsAnyStillLoading()) return;
    const auto count = static_cast<int32_t>(GetChartDates().size());
    ReserveOutputs();
    const BarRun run = BindBarRun();
    // With 250 bars a full run resumes at 249 and finishes with 250, so the last bar runs again
    // next time. If bar 40 makes a source that waits, it finishes with 41 and starts again at 40.
    CalculateSteps steps(*this, std::max(count - 1, 0));
    m_instance.RunBars(run.calculate, run.currentBar, m_lastComputedBar, count, steps);
    if (m_instance.HasError()) m_error = true;
    // The script has had its chance to add its outputs again, so buffers left over are freed. The
    // early returns above keep them for the next call.
    m_spareBuffers.clear();
    FinishCalculation(steps.Resume() + 1);
}

// Notices.

void CScriptStudy::OnSeriesLoaded(int32_t subscriptionId) {
    if (!IsMainSeries(subscriptionId)) {
        if (!m_sources.OnSeriesLoaded(subscriptionId)) return;
        // Computed bars are not run again, but the running windows were built on the old data and
        // must not go on from it.
        ForgetWindows();
        Calculate();
        return;
    }
    // The chart shows another series (or the same one anew): the script
    // starts over on it.
    m_instance.Close();
    Restart();
    // Must come before Calculate, which takes its bar count and dates from the price source.
    GetPriceSource().OnSeriesLoaded(subscriptionId);
    RebindLineTools();
    Calculate();
}

void CScriptStudy::ForgetWindows() {
    m_proxy.ForgetWindows();
    for (const auto& field : m_fields) field->GetAverageWindow().exponential = {};
}

void CScriptStudy::OnSeriesUpdated(int32_t subscriptionId) {
    // Unlike a reload, an update keeps the windows, so the functions go on from where they were.
    if (m_sources.OnSeriesUpdated(subscriptionId)) Calculate();
}

void CScriptStudy::OnSeriesReloaded(int32_t subscriptionId) {
    if (!m_sources.OnSeriesReloaded(subscriptionId)) return;
    ForgetWindows();
    Calculate();
}
