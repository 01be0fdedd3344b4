/*
 * Runs the typical price through the CCI and then through two exponential averages, each step
 * reading what the one before wrote.
 */
#include "plotmere/studies/crossover/crossover_lines.h"

#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/typical_price_view.h"

namespace crossover {

void CalcCrossoverLines(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                        const LineOutputs& out, int32_t start) {
    const CTypicalPriceView typical(&high, &low, &close);
    // Has to come first, since both averages read out.cci from the same `start`.
    CalcCCISeries(typical, out.average, out.cci, start, kCCILength);
    CalcEMASeries(out.cci, out.fast, start, kFastLength, 0);
    CalcEMASeries(out.cci, out.slow, start, kSlowLength, 0);
}

}  // namespace crossover
