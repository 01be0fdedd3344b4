#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/studies/base/study.h"

class CScriptPriceSource;

// A study that can compute on a bar interval other than the chart's (RSI,
// MACD, the maker's composite studies ...). With an interval of its own it
// rebuilds its input chain as script sources over a series of the root's
// symbol at that interval (BuildSourceChain), computes on the last source's
// field and maps each interval bar's value onto every chart bar inside it.
// Without one, or with the chart's, it computes on the chart's bars and holds
// no sources.
class CIntervalStudy : public CStudy {
public:
    // The record's tag of the interval code.
    static constexpr int32_t kTagInterval = 103;

    CIntervalStudy(CStudy* input, CChartData* chart, int32_t id);
    // Deletes the sources first, which gives up their series.
    ~CIntervalStudy() override;

    // CalculateFromSources while the study holds sources, else
    // CalculateBuiltIn.
    void Calculate() override;
    // Hands the notice to every source; when one took the series the study
    // calculates (a newly loaded series from bar 0). No drawing-tool
    // re-binding.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // FormatTitle, then "-" and the interval's name (FormatInterval) when
    // the study has an interval of its own: "RSI(14)-Weekly".
    void GetTitle(std::string& title) const override;
    // Last computed bars 0, outputs emptied, the sources deleted; then, with
    // an interval that is set and not the chart's, a new chain.
    void ResetCalculation() override;

    // The calculation on the chart's bars.
    virtual void CalculateBuiltIn() = 0;
    // The calculation on the last source's field (GetInputScriptSource),
    // mapped onto the chart's bars; the helpers below do the common steps.
    virtual void CalculateFromSources() = 0;
    // The title without the interval.
    virtual void FormatTitle(std::string& title) const = 0;

    // The sources in chain order: the price source first, the source of the
    // study's input last.
    const std::vector<std::unique_ptr<CScriptSource>>& GetScriptSources() const {
        return m_sources;
    }
    int32_t GetSourceLastComputedBar() const { return m_sourceLastComputedBar; }

    // 0: the chart's interval; else an interval code (-1 daily, -2 weekly,
    // -3 monthly, -4 quarterly, minutes > 0). Takes effect at the next
    // ResetCalculation. Saved as tag 103.
    int32_t interval = 0;

protected:
    // The first steps of CalculateFromSources: the field of the last source
    // the study reads, when the chart's bars and the study's input are there
    // and the field holds at least minimumBars values. The outputs below
    // chartOutputs then grow to the input's count, the others (working
    // outputs on the interval's bars) to the field's count, 64 spare slots
    // each, new slots missing; and the chart bars to map are found. Else
    // null, and nothing is touched.
    const CSeries* BeginSourceCalculation(int32_t minimumBars, int32_t chartOutputs);
    // Gives each chart bar that BeginSourceCalculation found the value of
    // the interval bar at or before its time; the output's count becomes the
    // input's count. The walk goes from the last chart bar back past the
    // last computed bar and, after the sources recalculated, on through
    // every chart bar of the interval bars they recomputed (else the first
    // days of a week would keep the week's value as it stood before the
    // week's later ticks); it stops at the first chart bar earlier than the
    // interval series.
    void MapIntervalValues(const CSeriesView& values, CSeries& output) const;
    // An output and the interval series whose values it shows.
    struct MappedOutput {
        const CSeriesView* values;
        CSeries* output;
    };
    // Gives every chart bar dated at or after the interval series' first bar
    // the value of the interval bar at or before its time, in one walk for
    // all the outputs, whose counts become the input's count: for outputs
    // whose every interval bar may change at each calculation (a series
    // rescaled to its whole range, divergences rebuilt), which
    // MapIntervalValues would leave stale before the last computed bar. With
    // firstIntervalBar > 0 the walk stops at the chart bars of interval bars
    // before it, for outputs whose values there have not changed.
    void MapAllIntervalValues(std::initializer_list<MappedOutput> outputs,
                              int32_t firstIntervalBar = 0) const;
    // Gives the chart bars inside one interval bar its value, found by
    // their times (no walk over the others); nothing for a bar outside the
    // interval series.
    void MapIntervalBar(std::initializer_list<MappedOutput> outputs, int32_t intervalBar) const;
    // The last steps: the source's last computed bar becomes its count - 1,
    // dependents recompute the re-mapped bars, then as FinishCalculation
    // with the input's count.
    void FinishSourceCalculation(int32_t sourceCount,
                                 std::initializer_list<StyledOutput> styled = {});
    // For a study over its input's high and low besides the field it reads:
    // the interval's high and low (the last source's fields 1 and 2). False,
    // with nothing set, when the input has no high and low (the study then
    // computes nothing, as on the chart's bars) or the source lacks them.
    bool SourceHighLow(const CSeries*& high, const CSeries*& low) const;

private:
    // Collects the input chain up to its root, requests the root's symbol
    // at the study's interval for a new price source and asks each study
    // below the root, from the root's child down to the input, for its
    // source. A study that has none drops the whole chain.
    void BuildSourceChain();
    // Deletes the sources, dependents before what they are built on.
    void DropSources();
    bool HasOwnInterval() const;
    int32_t InputCount() const;

    std::vector<std::unique_ptr<CScriptSource>> m_sources;
    CScriptPriceSource* m_priceSource = nullptr;  // m_sources[0] while there is a chain
    // The last bar of the interval series the study's working outputs are
    // computed for; the next calculation on the sources starts there.
    int32_t m_sourceLastComputedBar = 0;
    // Set when the sources recalculated since the last mapping, so the
    // mapping walks back through the interval bars they recomputed.
    bool m_sourcesRecalculated = false;
    // What BeginSourceCalculation found: the first chart bar to map and, for
    // it and each later one, its interval bar.
    int32_t m_firstMappedBar = 0;
    std::vector<int32_t> m_intervalBars;
};
