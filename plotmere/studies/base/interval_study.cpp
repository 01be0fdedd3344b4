/*
 * Computes a study on the bars of another interval and spreads the results over the chart's bars.
 * A reset drops the chain of script sources and builds a new one when the study's interval differs
 * from the chart's; load and update notices that a source accepts then start a calculation. A
 * calculation on the sources goes through BeginSourceCalculation, a mapping helper and
 * FinishSourceCalculation in that order, because the first finds the bars to map and the last
 * clears the state that decided how far back they reach.
 */
#include "plotmere/studies/base/interval_study.h"

#include <algorithm>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/sources/script_price_source.h"

namespace {

// A study without an input counts as a root too, so a climb that starts at a study always ends at
// one.
bool IsChainRoot(const CStudy& study) {
    return study.commandId == CStudy::kPriceStudyCommand ||
           study.commandId == CStudy::kSecondaryChartCommand || !study.GetInputStudy();
}

}  // namespace

CIntervalStudy::CIntervalStudy(CStudy* input, CChartData* chart, int32_t id)
    : CStudy(input, chart, id) {}

CIntervalStudy::~CIntervalStudy() {
    DropSources();
}

void CIntervalStudy::Calculate() {
    if (m_sources.empty()) {
        CalculateBuiltIn();
    } else {
        CalculateFromSources();
    }
}

// The notice goes to every source, since |= does not short-circuit. The reset below names the base
// class because this class's own would delete the sources that have just taken the series.
void CIntervalStudy::OnSeriesLoaded(int32_t subscriptionId) {
    int32_t took = 0;
    for (const auto& source : m_sources) took |= source->OnSeriesLoaded(subscriptionId);
    if (!took) return;
    // The sources took a whole series, which may not be the one the outputs
    // were computed from (a series asked for again): start afresh.
    CStudy::ResetCalculation();
    m_sourceLastComputedBar = 0;
    RewindDependents(0);
    Calculate();
}

void CIntervalStudy::OnSeriesUpdated(int32_t subscriptionId) {
    int32_t took = 0;
    for (const auto& source : m_sources) took |= source->OnSeriesUpdated(subscriptionId);
    if (!took) return;
    // The flag stays set until FinishSourceCalculation, so a calculation that gives up early does
    // not lose the wider walk back.
    m_sourcesRecalculated = true;
    Calculate();
}

void CIntervalStudy::GetTitle(std::string& title) const {
    FormatTitle(title);
    // Only 0 leaves the suffix out: an interval equal to the chart's still shows its name,
    // although no sources are built for it.
    if (interval == 0) return;
    std::string name;
    FormatInterval(interval, name);
    title += "-" + name;
}

void CIntervalStudy::ResetCalculation() {
    CStudy::ResetCalculation();
    m_sourceLastComputedBar = 0;
    m_sourcesRecalculated = false;
    // The old chain must go first, as BuildSourceChain appends to m_sources and takes its last
    // element as the one to build on.
    DropSources();
    if (HasOwnInterval()) BuildSourceChain();
}

bool CIntervalStudy::HasOwnInterval() const {
    // False without a chart, which lets BuildSourceChain use m_chart unchecked.
    return interval != 0 && m_chart && interval != m_chart->interval;
}

void CIntervalStudy::DropSources() {
    // Cleared before the sources go, so it never points at a deleted one. Popping from the back
    // fixes the order of deletion, with each source going before the one it was built on.
    m_priceSource = nullptr;
    while (!m_sources.empty()) m_sources.pop_back();
}

void CIntervalStudy::BuildSourceChain() {
    // The studies between the root and this one, nearest first.
    std::vector<CStudy*> path;
    // For a price study read by A, A read by B and B read by this study, path becomes B, A; the
    // reverse walk below then makes the sources price, A, B.
    CStudy* root = GetInputStudy();
    while (root && !IsChainRoot(*root)) {
        path.push_back(root);
        root = root->GetInputStudy();
    }
    // A root that shows no series (none loaded yet, or a study whose input
    // was removed) gives nothing to ask for: the study stays on the chart's
    // bars until the next reset.
    const CDataSeries* rootSeries = root ? root->GetRootSeries() : nullptr;
    if (!rootSeries) return;

    CSeriesSubscriber& subscriber = m_chart->subscriber;
    auto price = std::make_unique<CScriptPriceSource>(subscriber, subscriber.Register(), true);
    CScriptPriceSource& priceSource = *price;
    m_sources.push_back(std::move(price));
    for (auto study = path.rbegin(); study != path.rend(); ++study) {
        // Each source is built on the one before it and then joined to it as a dependent. A null
        // means the study cannot be rebuilt on another interval, and a partial chain would feed
        // the wrong values.
        std::unique_ptr<CScriptSource> next = (*study)->CreateScriptSource(*m_sources.back());
        if (!next) {
            DropSources();
            return;
        }
        m_sources.back()->AddDependent(next.get());
        m_sources.push_back(std::move(next));
    }
    m_priceSource = &priceSource;
    // Asked for once the chain is complete: a chain given up midway never
    // starts a request.
    subscriber.Request(rootSeries->GetSymbol(), interval, rootSeries->GetSessionStart(),
                       rootSeries->GetSessionEnd(), GetDefaultBarCount(interval),
                       priceSource.GetSubscriptionId(), false);
}

int32_t CIntervalStudy::InputCount() const {
    const CSeries* input = InputOutput(m_input.outputIndex);
    return input ? input->GetCount() : 0;
}

const CSeries* CIntervalStudy::BeginSourceCalculation(int32_t minimumBars, int32_t chartOutputs) {
    if (!m_priceSource) return nullptr;
    const CDataSeries* chartSeries = m_chart->GetSeries();
    const CSeries* input = InputOutput(m_input.outputIndex);
    if (!chartSeries || !input) return nullptr;
    const CSeries* field = GetInputScriptSource(*m_sources.back());
    // An empty field gives null even when minimumBars is 0.
    if (!field || field->GetCount() < std::max(minimumBars, 1)) return nullptr;

    const int32_t chartCount = input->GetCount();
    // With 500 chart bars, 100 field values and chartOutputs 1, output 0 gets room for 500 values
    // and the others for 100, plus the spare slots.
    chartOutputs = std::clamp(chartOutputs, 0, m_outputs.GetSize());
    m_outputs.ReserveAll(chartCount, kSpareSlots, true, 0, chartOutputs);
    m_outputs.ReserveAll(field->GetCount(), kSpareSlots, true, chartOutputs);

    // One walk down both series' dates finds each chart bar's interval bar
    // (the last one dated at or before it).
    const std::vector<int32_t>& dates = m_priceSource->GetDates();
    // Take interval dates 10, 20, 30, chart dates 12, 18, 22, 28, 31 and m_lastComputedBar 4.
    // Normally only bar 4 is mapped. If the sources recalculated from interval bar 1, the walk
    // passes bars 4, 3 and 2 and stops at bar 1, which lies in interval bar 0: m_intervalBars is
    // 2, 1, 1 and m_firstMappedBar is 2.
    m_intervalBars.clear();
    auto j = static_cast<int32_t>(dates.size()) - 1;
    int32_t i = chartCount - 1;
    for (; i >= 0; --i) {
        const int32_t t = chartSeries->GetDate(i);
        while (j >= 0 && dates[static_cast<size_t>(j)] > t) --j;
        if (j < 0) break;
        const bool recomputed = m_sourcesRecalculated && j >= m_sourceLastComputedBar;
        if (i < m_lastComputedBar && !recomputed) break;
        m_intervalBars.push_back(j);
    }
    m_firstMappedBar = i + 1;
    return field;
}

void CIntervalStudy::MapIntervalValues(const CSeriesView& values, CSeries& output) const {
    // In that example end is 5, so out[4] takes interval value 2, and out[3] and out[2] take value
    // 1.
    const int32_t end = m_firstMappedBar + static_cast<int32_t>(m_intervalBars.size());
    if (output.GetCapacity() < end) return;
    double* out = output.GetBuffer();
    // m_intervalBars runs from the last chart bar down.
    for (size_t k = 0; k < m_intervalBars.size(); ++k)
        out[end - 1 - static_cast<int32_t>(k)] = values.GetValue(m_intervalBars[k]);
    output.SetCount(InputCount());
}

void CIntervalStudy::MapAllIntervalValues(std::initializer_list<MappedOutput> outputs,
                                          int32_t firstIntervalBar) const {
    const CDataSeries* chartSeries = m_chart->GetSeries();
    if (!m_priceSource || !chartSeries) return;
    const int32_t count = InputCount();
    // Every capacity is checked before the first write, so the outputs are mapped together or left
    // as they were.
    for (const MappedOutput& mapped : outputs) {
        if (mapped.output->GetCapacity() < count) return;
    }
    const std::vector<int32_t>& dates = m_priceSource->GetDates();
    auto j = static_cast<int32_t>(dates.size()) - 1;
    for (int32_t i = std::min(count, chartSeries->GetBarCount()) - 1; i >= 0; --i) {
        const int32_t t = chartSeries->GetDate(i);
        while (j >= 0 && dates[static_cast<size_t>(j)] > t) --j;
        // The lower bound of 0 also stops the walk when j has run off the front of the dates.
        if (j < std::max(firstIntervalBar, 0)) break;
        for (const MappedOutput& mapped : outputs)
            mapped.output->GetBuffer()[i] = mapped.values->GetValue(j);
    }
    for (const MappedOutput& mapped : outputs) mapped.output->SetCount(count);
}

// Writes values only and leaves the outputs' counts alone, unlike the other two mappings.
void CIntervalStudy::MapIntervalBar(std::initializer_list<MappedOutput> outputs,
                                    int32_t intervalBar) const {
    const CDataSeries* chartSeries = m_chart->GetSeries();
    if (!m_priceSource || !chartSeries) return;
    const std::vector<int32_t>& dates = m_priceSource->GetDates();
    const auto bar = static_cast<size_t>(intervalBar);
    if (intervalBar < 0 || bar >= dates.size()) return;
    const int32_t count = std::min(InputCount(), chartSeries->GetBarCount());
    for (const MappedOutput& mapped : outputs) {
        if (mapped.output->GetCapacity() < count) return;
    }
    // The chart's bars rise in time: those inside the interval bar are the
    // ones from its time up to the next interval bar's.
    const auto firstAt = [&](int32_t t) {
        // Binary search for the first chart bar dated at or after t, or count if there is none.
        int32_t low = 0;
        int32_t high = count;
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (chartSeries->GetDate(middle) < t) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    };
    const int32_t first = firstAt(dates[bar]);
    // With the dates above, interval bar 1 covers chart bars 2 and 3: firstAt(20) is 2 and
    // firstAt(30) is 4. The last interval bar has no successor and runs to the chart's end.
    const int32_t end = bar + 1 < dates.size() ? firstAt(dates[bar + 1]) : count;
    for (int32_t i = first; i < end; ++i)
        for (const MappedOutput& mapped : outputs)
            mapped.output->GetBuffer()[i] = mapped.values->GetValue(intervalBar);
}

void CIntervalStudy::FinishSourceCalculation(int32_t sourceCount,
                                             std::initializer_list<StyledOutput> styled) {
    // Compared before FinishCalculation, while m_lastComputedBar still holds the value the mapping
    // walked from. Dependents past the first re-mapped bar would otherwise keep results from its
    // old values.
    if (m_firstMappedBar < m_lastComputedBar) RewindDependents(m_firstMappedBar);
    // With 100 source values this becomes 99, so the last interval bar, which may still change, is
    // computed again next time.
    m_sourceLastComputedBar = std::max(sourceCount - 1, 0);
    m_sourcesRecalculated = false;
    FinishCalculation(InputCount(), styled);
}

bool CIntervalStudy::SourceHighLow(const CSeries*& high, const CSeries*& low) const {
    if (!GetInputStudy() || GetInputStudy()->GetOutputs().GetSize() < kPriceOutputs) return false;
    if (m_sources.empty()) return false;
    const CSeries* sourceHigh = m_sources.back()->GetSeriesAt(kHighOutput);
    const CSeries* sourceLow = m_sources.back()->GetSeriesAt(kLowOutput);
    if (!sourceHigh || !sourceLow) return false;
    high = sourceHigh;
    low = sourceLow;
    return true;
}
