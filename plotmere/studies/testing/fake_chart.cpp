/*
 * Runs studies against real chart data without a chart window. Bars are written into a cached
 * series, the cache entry posts a notice, and Pump delivers it to OnMessage, which passes it to
 * the studies under the subscription ids concerned. Load has to come before the chart's own
 * AppendBar and SetLastBar, which do nothing while Series() is null. When other intervals are
 * served, ticks refresh those series before the chart's notice goes out, while Load refreshes them
 * after it.
 */
#include "plotmere/studies/testing/fake_chart.h"

#include <algorithm>
#include <string>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/studies/testing/test_studies.h"

namespace study_kit {

namespace {

// Charts of one test share the router's cache, so each asks for a symbol of
// its own and never sees another chart's bars.
std::string NextSymbol() {
    // The counter is shared by all charts in the process: the first gets KIT1, the second KIT2,
    // whichever router they use.
    static int32_t next = 0;
    return "KIT" + std::to_string(++next);
}

// The caller holds the series' lock, has reserved room and passes a valid i. The values go in the
// order open, high, low, close, volume, the same order WriteLastBar uses for arrays 0 to 4.
void StoreBar(CDataSeries& series, const SyntheticBars& bars, int32_t i) {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    SplitTime(bars.dates[static_cast<size_t>(i)], &year, &month, &day, &hour, &minute, &second);
    const auto k = static_cast<size_t>(i);
    const double values[5] = {bars.open[k], bars.high[k], bars.low[k], bars.close[k],
                              bars.volume[k]};
    series.AppendBar(year, month, day, hour, minute, values, 5);
}

// Writes new values of the series' last bar.
void WriteLastBar(CDataSeries& series, const double (&values)[5]) {
    const int32_t last = series.GetBarCount() - 1;
    if (last < 0) return;
    series.Lock();
    for (int32_t k = 0; k < 5; ++k) {
        CSeries* array = series.GetArray(k);
        // A missing array, or one too short for the last bar, is skipped. The value goes straight
        // into the buffer, so no count changes.
        if (array && last < array->GetCapacity()) array->GetBuffer()[last] = values[k];
    }
    series.Unlock();
}

// Works on its own copy, so the caller's bars stay whole. The skip is clamped: 7 skipped out of 5
// bars leaves an empty set.
SyntheticBars WithoutFirst(SyntheticBars bars, int32_t skip) {
    const auto n = static_cast<ptrdiff_t>(std::clamp(skip, 0, bars.Size()));
    bars.dates.erase(bars.dates.begin(), bars.dates.begin() + n);
    for (auto array : {&SyntheticBars::open, &SyntheticBars::high, &SyntheticBars::low,
                       &SyntheticBars::close, &SyntheticBars::volume})
        (bars.*array).erase((bars.*array).begin(), (bars.*array).begin() + n);
    return bars;
}

}  // namespace

// The range is cut to the bars there are: with 100 bars, first 98 and count 5 give end 100, so two
// bars are written. An empty range still adds the price arrays to a series that had none.
void AppendBars(CDataSeries& series, const SyntheticBars& bars, int32_t first, int32_t count) {
    series.Lock();
    if (series.GetArrayCount() == 0) series.AddPriceArrays();
    first = std::max(first, 0);
    const int32_t end = std::min(first + std::max(count, 0), bars.Size());
    if (end <= first) {
        series.Unlock();
        return;
    }
    // Room for exactly these bars: the dates never run past the bars.
    series.Reserve(series.GetBarCount() + end - first);
    for (int32_t i = first; i < end; ++i) StoreBar(series, bars, i);
    series.Unlock();
}

FakeChart::FakeChart(TestSeriesRouter& router, int32_t interval)
    : m_router(router), m_registration(*this) {
    m_router.useFeed = false;
    m_data.symbol = NextSymbol();
    m_data.interval = interval;
    m_data.allHours = 1;
    // The owner handle, like the symbol and interval, must be set before RequestSeries, so that
    // the request is made for this chart and its notices reach OnMessage.
    m_data.subscriber.SetOwner(Handle());
    m_data.RequestSeries();
    m_panes.emplace_back();
    m_panes[0].push_back(std::make_unique<CStudyBars>(nullptr, &m_data, 0));
}

FakeChart::~FakeChart() {
    // Later studies mostly read earlier ones: deleting from the back spares
    // the resets an input's deletion gives its dependents.
    for (auto pane = m_panes.rbegin(); pane != m_panes.rend(); ++pane) {
        while (!pane->empty()) pane->pop_back();
    }
}

// The cast is unchecked and holds only while the price study made in the constructor stays first
// in pane 0, so that study must not be removed.
CStudyBars& FakeChart::Root() const {
    return static_cast<CStudyBars&>(*m_panes[0][0]);
}

int32_t FakeChart::AddPane() {
    m_panes.emplace_back();
    return PaneCount() - 1;
}

// A pane index out of range, negative ones included, makes at() throw.
const std::vector<std::unique_ptr<CStudy>>& FakeChart::Pane(int32_t pane) const {
    return m_panes.at(static_cast<size_t>(pane));
}

CStudy& FakeChart::Insert(int32_t pane, std::unique_ptr<CStudy> study) {
    // The reference is taken before the move and stays good afterwards: the pane owns the study
    // through a pointer, so growing the vector doesn't move the study itself.
    CStudy& inserted = *study;
    m_panes.at(static_cast<size_t>(pane)).push_back(std::move(study));
    return inserted;
}

// Matches by address and destroys the study found, so the pointer is dead afterwards. A pointer
// that no pane holds changes nothing.
void FakeChart::Remove(const CStudy* study) {
    for (auto& pane : m_panes) {
        const auto it =
            std::find_if(pane.begin(), pane.end(), [&](const auto& s) { return s.get() == study; });
        if (it != pane.end()) {
            pane.erase(it);
            return;
        }
    }
}

std::vector<CStudy*> FakeChart::Studies() const {
    std::vector<CStudy*> studies;
    for (const auto& pane : m_panes) {
        for (const auto& study : pane) studies.push_back(study.get());
    }
    return studies;
}

int32_t FakeChart::EditProperties(CStudy& study) const {
    CStudyInputList inputs = InputsForDialog(study);
    return study.EditProperties(inputs);
}

// An overlay study that is in none of the panes gets an empty list.
CStudyInputList FakeChart::InputsForDialog(const CStudy& edited) const {
    CStudyInputList inputs;
    if (edited.overlay) {
        for (const auto& pane : m_panes) {
            const bool holds = std::any_of(pane.begin(), pane.end(),
                                           [&](const auto& s) { return s.get() == &edited; });
            if (!holds) continue;
            std::vector<CStudy*> studies;
            for (const auto& s : pane) studies.push_back(s.get());
            AppendStudyInputs(inputs, studies, &edited, true);
        }
        return inputs;
    }
    AppendStudyInputs(inputs, Studies(), &edited, true);
    return inputs;
}

CStudyInputList FakeChart::InputsForLoading() const {
    CStudyInputList inputs;
    AppendStudyInputs(inputs, Studies(), nullptr, false);
    return inputs;
}

void FakeChart::ResolveInputs() {
    // The list is built once from all studies before the first is resolved, so a study can find an
    // input that comes later in the order than itself.
    const CStudyInputList inputs = InputsForLoading();
    for (CStudy* study : Studies()) study->ResolveInput(inputs);
}

void FakeChart::Announce(CDataSeries& series, uint32_t notice) {
    {
        // The lock covers only finding and notifying the entry. Pump runs after it is released,
        // because the studies' handlers run inside Pump and may need the cache themselves. A
        // series that is not in the cache gets no notice and nothing is pumped.
        std::lock_guard guard(m_router.cache.GetLock());
        CSeriesCacheEntry* entry = m_router.cache.FindBySeries(&series);
        if (!entry) return;
        switch (notice) {
            case kSeriesLoaded:
                entry->NotifyLoaded();
                break;
            case kSeriesNewBar:
                entry->NotifyNewBar();
                break;
            default:
                entry->NotifyLastBarChanged();
                break;
        }
    }
    Pump();
}

void FakeChart::Load(const SyntheticBars& bars, int32_t count) {
    // Before the first load the series is still pending and Series() is null; on a later call the
    // loaded series is extended instead.
    CDataSeries* series = m_data.subscriber.GetPendingSeries(m_data.subscriptionId);
    if (!series) series = Series();
    if (!series) return;
    Deliver(*series, bars, count);
    // The studies ask for their series as the chart's loads.
    ServeOtherIntervalSeries();
}

void FakeChart::Deliver(CDataSeries& series, const SyntheticBars& bars, int32_t count) {
    // The series' own count is the first source bar: an empty series takes bars 0 to count - 1,
    // and one already holding 20 goes on from bar 20.
    AppendBars(series, bars, series.GetBarCount(), count);
    Announce(series, kSeriesLoaded);
}

void FakeChart::AppendBar(const SyntheticBars& bars, int32_t i) {
    CDataSeries* series = Series();
    if (!series) return;
    // The bar must be stored before the other intervals are served, because they are folded from
    // the chart's series. Here i chooses the source bar, not the position: the bar always goes at
    // the end.
    AppendBars(*series, bars, i, 1);
    ServeOtherIntervalSeries();
    Announce(*series, kSeriesNewBar);
}

void FakeChart::SetLastBar(double open, double high, double low, double close, double volume) {
    CDataSeries* series = Series();
    if (!series || series->GetBarCount() == 0) return;
    WriteLastBar(*series, {open, high, low, close, volume});
    ServeOtherIntervalSeries();
    Announce(*series, kSeriesLastBarChanged);
}

void FakeChart::AppendBar(CDataSeries& series, const SyntheticBars& bars, int32_t i) {
    AppendBars(series, bars, i, 1);
    Announce(series, kSeriesNewBar);
}

void FakeChart::SetLastBar(CDataSeries& series, double open, double high, double low, double close,
                           double volume) {
    if (series.GetBarCount() == 0) return;
    WriteLastBar(series, {open, high, low, close, volume});
    Announce(series, kSeriesLastBarChanged);
}

// Only records the setting; series are filled at the next change of the chart's bars. A negative
// skip counts as 0.
void FakeChart::ServeOtherIntervals(int32_t skip) {
    m_serveOtherIntervals = true;
    m_otherIntervalSkip = std::max(skip, 0);
}

void FakeChart::ServeOtherIntervalSeries() {
    if (!m_serveOtherIntervals || !Series()) return;
    // Series are collected under the lock and filled after it is released, since Announce takes
    // the same lock. A series first asked for while these are being filled waits for the next
    // call.
    std::vector<CDataSeries*> served;
    {
        std::lock_guard guard(m_router.cache.GetLock());
        for (size_t i = 0; i < m_router.cache.GetCount(); ++i) {
            CDataSeries* series = m_router.cache.GetAt(i)->GetSeries();
            // The chart's own series shares the symbol and must be left out, or it would be fed
            // its own bars. A seasonality series is taken even at the chart's interval.
            if (series->GetSymbol() == m_data.symbol &&
                (series->GetInterval() != m_data.interval || series->GetKind() == kKindSeasonality))
                served.push_back(series);
        }
    }
    if (served.empty()) return;
    const SyntheticBars bars = BarsOf(*Series());
    for (CDataSeries* series : served) {
        const SyntheticBars folded = WithoutFirst(
            series->GetInterval() == m_data.interval ? bars
                                                     : FoldToInterval(bars, series->GetInterval()),
            m_otherIntervalSkip);
        const int32_t held = series->GetBarCount();
        // Nothing is sent if the skip leaves no bars, or if the series already holds more than the
        // fold gives.
        if (folded.Size() == 0 || held > folded.Size()) continue;
        if (!series->IsLoaded()) {
            Deliver(*series, folded, folded.Size());
            continue;
        }
        // The last held period may have been partial, so it is rewritten first. If periods take
        // five bars each, 7 chart bars fold into 2 periods. An 8th bar only changes the second,
        // announced as a changed last bar; an 11th also adds a third, announced as a new bar.
        if (held > 0) {
            const auto last = static_cast<size_t>(held - 1);
            WriteLastBar(*series, {folded.open[last], folded.high[last], folded.low[last],
                                   folded.close[last], folded.volume[last]});
        }
        if (folded.Size() == held) {
            Announce(*series, kSeriesLastBarChanged);
            continue;
        }
        AppendBars(*series, folded, held, folded.Size() - held);
        Announce(*series, kSeriesNewBar);
    }
}

size_t FakeChart::Pump() {
    return platform::ui::PumpPostedMessages();
}

platform::ui::LRESULT FakeChart::OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                           platform::ui::LPARAM lParam) {
    if (message == kWmSeriesUpdate)
        OnSeriesNotice(static_cast<uint32_t>(wParam), reinterpret_cast<CDataSeries*>(lParam));
    return 0;
}

void FakeChart::OnSeriesNotice(uint32_t notice, CDataSeries* series) {
    CSeriesSubscriber& subscriber = m_data.subscriber;
    switch (notice) {
        case kSeriesLoaded:
            subscriber.OnSeriesLoaded(series);
            break;
        case kSeriesFailed:
            // A failed request is dropped from the pending ones and the studies are not told.
            subscriber.DropPending(series, false);
            return;
        case kSeriesReloaded:
        case kSeriesLastBarChanged:
        case kSeriesNewBar:
            subscriber.FindIds(series);
            break;
        default:
            return;
    }
    // The ids are copied: a study may register or request as it hears them.
    const std::vector<int32_t> ids = subscriber.GetIds();
    // Each study hears each id. The study list is taken afresh for every id, but a study must not
    // be removed during the inner loop, which walks plain pointers.
    for (const int32_t id : ids) {
        for (CStudy* study : Studies()) {
            if (notice == kSeriesLoaded) {
                study->OnSeriesLoaded(id);
            } else if (notice == kSeriesReloaded) {
                study->OnSeriesReloaded(id);
            } else {
                study->OnSeriesUpdated(id);
            }
        }
    }
}

}  // namespace study_kit
