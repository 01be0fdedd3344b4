#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plotmere/core/series/series.h"

class CSeriesView;

// One trend segment of the Auto Support/Resistance Lines study: from an
// extreme of its input to the opposite extreme that follows it.
struct AsrlSegment {
    int32_t startBar = 0;
    double startValue = 0.0;
    int32_t endBar = 0;
    double endValue = 0.0;

    bool operator==(const AsrlSegment&) const = default;
};

// The segments of an input series by either method, kept between
// calculations so that a tick resumes the walk instead of rebuilding it.
//
// Each walk is a sequence of steps, every step starting at a bar and made of
// scans that each read bars forward from where they begin until they decide
// (or reach the last bar). A scan that decided before the first bar that can
// have changed decides the same again; one that was still reading there
// goes on from the state it had before that bar. So Update keeps the steps
// that read no changed bar, takes again the later steps' scans that decided
// before it, resumes those that were still reading, and walks on: the
// segments are exactly those of a walk from bar 0 over the same values, and
// a tick costs what its new bars and the steps they reach cost, not the
// length of the series.
class CAsrlWalk {
public:
    // Everything forgotten: the next update walks from bar 0.
    void Reset();

    // The threshold walk over upper U and lower L (the midpoint 50 is part
    // of the rule): from a = 0, each step finds a start extreme d outside
    // the band (the exit from the band, or the last bar of the excursion
    // that went beyond its previous value) and, a = d + 1, the trough after
    // an upper extreme (lowest value between leaving U and coming back to U,
    // or above 50 after touching L) or the peak after a lower one, adding
    // {d, value, end, value} when the end lies at or below (above) 50. The
    // walk ends when no start extreme is left. `changedFrom` is the first
    // bar whose value may differ from the previous update's.
    void UpdateThresholds(const CSeriesView& input, double upper, double lower,
                          int32_t changedFrom);

    // The pivot pairing of strength n: the input's upper and lower pivots
    // (FindPivots with the input as high and low); for every bar k with an
    // upper pivot, the first later bar with a lower pivot ends a segment,
    // unless a bar with an upper pivot alone comes first; then the same from
    // a lower pivot at k towards the next upper pivot.
    void UpdatePivots(const CSeriesView& input, int32_t strength, int32_t changedFrom);

    const std::vector<AsrlSegment>& Segments() const { return m_segments; }

    // What one scan decided: the bar it found (-1 for none) and the last bar
    // it read.
    struct Found {
        int32_t bar = -1;
        int32_t readTo = -1;
    };
    // A scan's state before it read a bar, to go on from there.
    template <class Scan>
    struct Checkpoint {
        int32_t bar = -1;  // -1: none kept
        Scan scan{};
    };

private:
    // The threshold walk's scans, fed the valid values in order.
    struct StartScan {
        // 0 the first value, 1 back inside, 2 the exit, 3 the excursion.
        int32_t phase = 0;
        bool up = false;
        int32_t result = -1;
        double previous = 0.0;
    };
    struct EndScan {
        bool afterUpper = false;
        bool tracking = false;
        bool crossed = false;
        int32_t best = -1;
        double extreme = 0.0;
    };
    struct Step {
        int32_t start = 0;
        // Where the following step begins; -1 after the last.
        int32_t next = -1;
        // The thresholds' start and end extreme; the pivots' pairing from an
        // upper and from a lower pivot.
        Found first;
        Found second;
        // The scans' states before the last bar they met, while they read
        // on.
        Checkpoint<StartScan> firstState;
        Checkpoint<EndScan> secondState;
        size_t segmentsBefore = 0;
        int32_t readTo = -1;
        // The last bar this step or any before it read: rising along the
        // steps, so the first step to read a bar is found by halving.
        int32_t readToSoFar = -1;
    };

    // The thresholds' step at a, with the step that began there before (if
    // any) to take its scans from.
    Step ThresholdStep(const CSeriesView& input, double upper, double lower, int32_t a,
                       const Step* before, int32_t changedFrom);
    // The pivots' step at k, likewise.
    void AddPivotStep(int32_t k, int32_t count, const Step* before, int32_t from);

    // The first step that read the bar or a later one; the step count when
    // none did.
    size_t FirstStepReading(int32_t bar) const;
    // Appends the step (and its segment), keeping readToSoFar.
    void AddStep(Step step);
    // Moves the steps that read changedFrom or later out (their segments
    // dropped); returns them.
    std::vector<Step> TakeStepsFrom(int32_t changedFrom);

    std::vector<Step> m_steps;
    std::vector<AsrlSegment> m_segments;
    // The pivot marks, kept so a tick re-marks only the bars it can reach.
    CSeries m_upper{"Upper"};
    CSeries m_lower{"Lower"};
};
