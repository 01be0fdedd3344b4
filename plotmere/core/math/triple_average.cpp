#include "plotmere/core/math/triple_average.h"

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/saved_state.h"

using namespace math_detail;

namespace {

struct TripleEma {
    int32_t n;
    double factor;
    int32_t stage = 1;  // the stage being seeded; 4 once all three are seeded
    int32_t held = 0;   // values in the current stage's seed sum
    double sum = 0.0;
    double e[3] = {0.0, 0.0, 0.0};

    void Smooth(double x, int32_t stages) {
        e[0] = e[0] + (x - e[0]) * factor;
        for (int32_t s = 1; s < stages; ++s) e[s] = e[s] + (e[s - 1] - e[s]) * factor;
    }

    // Seeds the stage with the values so far; the next stage starts with the
    // new seed as its first value.
    void AddToSeed(double v) {
        sum += v;
        if (++held < n) return;
        e[stage - 1] = sum / n;
        ++stage;
        held = 0;
        sum = 0.0;
        if (stage <= 3) AddToSeed(e[stage - 2]);
    }

    // Returns true when the bar produces an output.
    bool Add(double x) {
        if (stage == 1) {
            AddToSeed(x);
            return false;
        }
        if (stage <= 3) {
            Smooth(x, stage - 1);
            AddToSeed(e[stage - 2]);
            return false;
        }
        Smooth(x, 3);
        return true;
    }

    double Value() const { return 3.0 * e[0] - 3.0 * e[1] + e[2]; }
};

}  // namespace

int32_t CalcTEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                       double state[3]) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    TripleEma t{n, 2.0 / (n + 1.0)};
    const int32_t from = ResumeFromSavedState(dst, start, count, !IsNoValue(state[0]));
    if (from > 0) {
        t.stage = 4;
        for (int32_t s = 0; s < 3; ++s) t.e[s] = state[s];
    }
    const BoundedOutput out(dst);
    for (int32_t b = from; b < count; ++b) {
        if (b == count - 1) {
            for (int32_t s = 0; s < 3; ++s) state[s] = t.stage == 4 ? t.e[s] : kNoValue;
        }
        const double x = src.GetValue(b);
        if (!IsNoValue(x) && t.Add(x)) out.Put(b, t.Value());
    }
    SetOutputCount(dst, count);
    // A count cut short by a small buffer no longer names the saved bar.
    if (dst.GetCount() != count) state[0] = kNoValue;
    return count;
}
