#include "plotmere/studies/testing/tick_driver.h"

#include <algorithm>

#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace study_kit {

TickDriver::TickDriver(FakeChart& chart, const SyntheticBars& bars, uint32_t seed)
    : m_chart(chart), m_bars(bars), m_live(bars), m_rng(seed) {}

void TickDriver::Load(int32_t count) {
    m_next = std::clamp(count, 0, m_bars.Size());
    m_chart.Load(m_bars, m_next);
}

bool TickDriver::NextBar() {
    if (m_next >= m_bars.Size()) return false;
    const auto i = static_cast<size_t>(m_next);
    for (auto array : {&SyntheticBars::open, &SyntheticBars::high, &SyntheticBars::low,
                       &SyntheticBars::close, &SyntheticBars::volume}) {
        (m_live.*array)[i] = Jitter((m_bars.*array)[i]);
    }
    m_chart.AppendBar(m_live, m_next++);
    return true;
}

// A passing tick moves a value, never makes one appear or vanish: the series
// math rewrites a recomputed bar only where the final data has a value, so a
// value a tick gave a bar that ends up missing would stay in the outputs.
double TickDriver::Jitter(double around) {
    if (IsNoValue(around)) return kNoValue;
    std::uniform_real_distribution<double> unit(-2.0, 2.0);
    return around + unit(m_rng);
}

void TickDriver::Retick() {
    if (m_next == 0) return;
    const auto i = static_cast<size_t>(m_next - 1);
    m_chart.SetLastBar(Jitter(m_bars.open[i]), Jitter(m_bars.high[i]), Jitter(m_bars.low[i]),
                       Jitter(m_bars.close[i]), Jitter(m_bars.volume[i]));
}

void TickDriver::RestoreLast() {
    if (m_next == 0) return;
    const auto i = static_cast<size_t>(m_next - 1);
    m_chart.SetLastBar(m_bars.open[i], m_bars.high[i], m_bars.low[i], m_bars.close[i],
                       m_bars.volume[i]);
}

void TickDriver::RunToEnd(int32_t reticks) {
    while (NextBar()) {
        for (int32_t k = 0; k < reticks; ++k) Retick();
        RestoreLast();
    }
}

}  // namespace study_kit
