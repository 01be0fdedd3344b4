#include "plotmere/studies/overlays/asrl_walk.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "plotmere/core/math/pivots.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series_view.h"

namespace {

using Found = CAsrlWalk::Found;

// The threshold walk's midpoint: a trough must reach it, a peak rise to it.
constexpr double kMidpoint = 50.0;

bool IsValid(double value) {
    return !IsNoValue(value) && std::isfinite(value);
}

// Feeds the scan the valid values from bar `from` on until it decides; its
// state before the last bar is kept in `keep`, for the next update to go on
// from should that bar change. A scan that meets the end decides by atEnd.
template <class Scan, class Feed, class AtEnd>
Found RunScan(Scan scan, int32_t from, const CSeriesView& input,
              CAsrlWalk::Checkpoint<Scan>& keep, Feed feed, AtEnd atEnd) {
    const int32_t count = input.GetCount();
    keep.bar = -1;
    for (int32_t i = from; i < count; ++i) {
        if (i == count - 1) keep = {i, scan};
        const double v = input.GetValue(i);
        if (!IsValid(v)) continue;
        if (const std::optional<Found> found = feed(scan, i, v)) return *found;
    }
    return atEnd(scan, count);
}

// A scan as it went before: its decision when it read no changed bar, else
// on from its state before the first changed bar, else from its start.
template <class Scan, class Feed, class AtEnd>
Found ResumeScan(const Found* decided, const CAsrlWalk::Checkpoint<Scan>* state, Scan fresh,
                 int32_t start, int32_t changedFrom, const CSeriesView& input,
                 CAsrlWalk::Checkpoint<Scan>& keep, Feed feed, AtEnd atEnd) {
    if (decided && decided->readTo < changedFrom) {
        keep.bar = -1;
        return *decided;
    }
    if (state && state->bar == changedFrom)
        return RunScan(state->scan, changedFrom, input, keep, feed, atEnd);
    return RunScan(fresh, start, input, keep, feed, atEnd);
}

// From a pivot at k in one series, the first later bar with a pivot in the
// other series ends a segment; a bar with a pivot of the first series alone
// ends the search without one. A search that read on past `from` before
// (marks before it are unchanged) goes on from there.
Found PairedPivot(const CSeriesView& same, const CSeriesView& other, int32_t k, int32_t count,
                  const Found* before, int32_t from) {
    int32_t begin = k + 1;
    if (before) {
        if (before->readTo < from) return *before;
        begin = std::max(begin, from);
    }
    for (int32_t i = begin; i < count; ++i) {
        if (IsValid(other.GetValue(i))) return {i, i};
        if (IsValid(same.GetValue(i))) return {-1, i};
    }
    return {-1, count - 1};
}

}  // namespace

void CAsrlWalk::Reset() {
    m_steps.clear();
    m_segments.clear();
    for (CSeries* marks : {&m_upper, &m_lower}) {
        marks->SetCount(0);
        marks->ClearTail();
    }
}

size_t CAsrlWalk::FirstStepReading(int32_t bar) const {
    return static_cast<size_t>(
        std::partition_point(m_steps.begin(), m_steps.end(),
                             [bar](const Step& step) { return step.readToSoFar < bar; }) -
        m_steps.begin());
}

void CAsrlWalk::AddStep(Step step) {
    step.readTo = std::max({step.start, step.first.readTo, step.second.readTo});
    step.readToSoFar =
        m_steps.empty() ? step.readTo : std::max(step.readTo, m_steps.back().readToSoFar);
    m_steps.push_back(step);
}

std::vector<CAsrlWalk::Step> CAsrlWalk::TakeStepsFrom(int32_t changedFrom) {
    size_t first = FirstStepReading(changedFrom);
    // The step that found no start extreme ended the walk: it goes whatever
    // it read, as new bars may hold one.
    if (first == m_steps.size() && first > 0 && m_steps.back().next < 0) --first;
    if (first == m_steps.size()) return {};
    m_segments.resize(m_steps[first].segmentsBefore);
    std::vector<Step> taken(m_steps.begin() + static_cast<std::ptrdiff_t>(first), m_steps.end());
    m_steps.resize(first);
    return taken;
}

CAsrlWalk::Step CAsrlWalk::ThresholdStep(const CSeriesView& input, double upper, double lower,
                                         int32_t a, const Step* before, int32_t changedFrom) {
    const auto isOutside = [&](double v) { return v >= upper || v <= lower; };
    // Step 2: the exit from the band (after the first value back inside when
    // the walk starts outside), moved along the excursion to every bar
    // beyond the previous valid value, until a value back inside; none when
    // any part of it runs to the end.
    const auto feedStart = [&](StartScan& scan, int32_t i, double v) -> std::optional<Found> {
        switch (scan.phase) {
            case 0:
                scan.phase = isOutside(v) ? 1 : 2;
                break;
            case 1:
                if (!isOutside(v)) scan.phase = 2;
                break;
            case 2:
                if (!isOutside(v)) break;
                scan = {3, v >= upper, i, v};
                break;
            default:
                if (scan.up ? v < upper : v > lower) return Found{scan.result, i};
                if (scan.up ? v > scan.previous : v < scan.previous) scan.result = i;
                scan.previous = v;
        }
        return std::nullopt;
    };
    const auto startAtEnd = [](const StartScan&, int32_t count) { return Found{-1, count - 1}; };
    // Steps 4 and 5: after an upper extreme the lowest value from the first
    // valid one below U until a value at U or more, or above 50 once L was
    // touched; after a lower extreme the mirror. None when nothing was found
    // or the extreme found stays on the wrong side of 50.
    const auto decideEnd = [](const EndScan& scan, int32_t readTo) {
        const bool reached = scan.afterUpper ? scan.extreme <= kMidpoint : scan.extreme >= kMidpoint;
        return Found{scan.tracking && reached ? scan.best : -1, readTo};
    };
    const auto feedEnd = [&](EndScan& scan, int32_t i, double v) -> std::optional<Found> {
        const bool after = scan.afterUpper;
        if (!scan.tracking) {
            if (after ? v < upper : v > lower)
                scan = {after, true, after ? v <= lower : v >= upper, i, v};
            return std::nullopt;
        }
        if (after ? (v >= upper || (scan.crossed && v > kMidpoint))
                  : (v <= lower || (scan.crossed && v < kMidpoint)))
            return decideEnd(scan, i);
        if (after ? v < scan.extreme : v > scan.extreme) {
            scan.extreme = v;
            scan.best = i;
        }
        if (after ? v <= lower : v >= upper) scan.crossed = true;
        return std::nullopt;
    };
    const auto endAtEnd = [&](const EndScan& scan, int32_t count) {
        return decideEnd(scan, count - 1);
    };

    Step step;
    step.start = a;
    step.segmentsBefore = m_segments.size();
    step.first = ResumeScan(before ? &before->first : nullptr, before ? &before->firstState : nullptr,
                            StartScan{}, a, changedFrom, input, step.firstState, feedStart,
                            startAtEnd);
    if (step.first.bar < 0) return step;
    const double value = input.GetValue(step.first.bar);
    step.next = step.first.bar + 1;
    // The end scan began after the same start extreme, or it is new.
    const bool sameStart = before && before->first.bar == step.first.bar;
    EndScan fresh;
    fresh.afterUpper = value >= upper;
    step.second = ResumeScan(sameStart ? &before->second : nullptr,
                             sameStart ? &before->secondState : nullptr, fresh, step.next,
                             changedFrom, input, step.secondState, feedEnd, endAtEnd);
    if (step.second.bar >= 0)
        m_segments.push_back({step.first.bar, value, step.second.bar, input.GetValue(step.second.bar)});
    return step;
}

void CAsrlWalk::UpdateThresholds(const CSeriesView& input, double upper, double lower,
                                 int32_t changedFrom) {
    const std::vector<Step> before = TakeStepsFrom(changedFrom);
    int32_t a = m_steps.empty() ? 0 : m_steps.back().next;
    for (size_t j = 0;; ++j) {
        // The steps go again as they went while each begins where its
        // namesake did.
        const Step* namesake = j < before.size() && before[j].start == a ? &before[j] : nullptr;
        Step step = ThresholdStep(input, upper, lower, a, namesake, changedFrom);
        const bool last = step.next < 0;
        a = step.next;
        AddStep(step);
        if (last) return;
    }
}

void CAsrlWalk::AddPivotStep(int32_t k, int32_t count, const Step* before, int32_t from) {
    Step step;
    step.start = k;
    step.next = k + 1;
    step.segmentsBefore = m_segments.size();
    if (IsValid(m_upper.GetValue(k))) {
        step.first = PairedPivot(m_upper, m_lower, k, count, before ? &before->first : nullptr, from);
        if (step.first.bar >= 0) {
            m_segments.push_back(
                {k, m_upper.GetValue(k), step.first.bar, m_lower.GetValue(step.first.bar)});
        }
    }
    if (IsValid(m_lower.GetValue(k))) {
        step.second =
            PairedPivot(m_lower, m_upper, k, count, before ? &before->second : nullptr, from);
        if (step.second.bar >= 0) {
            m_segments.push_back(
                {k, m_lower.GetValue(k), step.second.bar, m_upper.GetValue(step.second.bar)});
        }
    }
    AddStep(step);
}

void CAsrlWalk::UpdatePivots(const CSeriesView& input, int32_t strength, int32_t changedFrom) {
    // Room to grow by a quarter, so a series growing a bar at a time is
    // rarely copied.
    const int32_t count = input.GetCount();
    for (CSeries* marks : {&m_upper, &m_lower}) marks->Reserve(count, count / 4 + 64);
    FindPivots(input, input, m_upper, m_lower, changedFrom, strength);
    // A change at changedFrom can move the marks of the strength bars before
    // it; marks before `from` stay, and a bar before it without a step has
    // no pivot still.
    const int32_t from = static_cast<int32_t>(
        std::max<int64_t>(0, int64_t{changedFrom} - std::max(strength, 0)));
    const std::vector<Step> before = TakeStepsFrom(from);
    for (const Step& step : before) {
        if (step.start >= from) break;
        AddPivotStep(step.start, count, &step, from);
    }
    for (int32_t k = from; k < count; ++k) {
        if (IsValid(m_upper.GetValue(k)) || IsValid(m_lower.GetValue(k)))
            AddPivotStep(k, count, nullptr, from);
    }
}
