#include "plotmere/scripting/functions/script_windows.h"

template <class Window>
Window& ScriptWindows::WindowOf(std::vector<Kept<Window>>& kept, std::size_t& next,
                                const Site& site, const Window& made) {
    for (Kept<Window>& k : kept) {
        if (k.site == site) return k.window;
    }
    if (kept.size() < kMostWindows) {
        kept.push_back({site, made});
        return kept.back().window;
    }
    Kept<Window>& reused = kept[next];
    next = (next + 1) % kMostWindows;
    reused = {site, made};
    return reused.window;
}

double ScriptWindows::Highest(const CSeriesView& series, int32_t end, int32_t n, int32_t offset) {
    return WindowOf(m_highest, m_nextHighest, {&series, nullptr, n, offset}, RunningExtreme(true))
        .At(series, end, n);
}

double ScriptWindows::Lowest(const CSeriesView& series, int32_t end, int32_t n, int32_t offset) {
    return WindowOf(m_lowest, m_nextLowest, {&series, nullptr, n, offset}, RunningExtreme(false))
        .At(series, end, n);
}

int32_t ScriptWindows::CrossOver(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                                 int32_t lookback, int32_t offset) {
    return WindowOf(m_over, m_nextOver, {&a, &b, lookback, offset}, RunningCross(true))
        .At(a, b, bar, lookback);
}

int32_t ScriptWindows::CrossUnder(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                                  int32_t lookback, int32_t offset) {
    return WindowOf(m_under, m_nextUnder, {&a, &b, lookback, offset}, RunningCross(false))
        .At(a, b, bar, lookback);
}

void ScriptWindows::Forget() {
    m_highest.clear();
    m_lowest.clear();
    m_over.clear();
    m_under.clear();
    m_nextHighest = m_nextLowest = m_nextOver = m_nextUnder = 0;
}
