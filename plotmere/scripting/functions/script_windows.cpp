/*
 * Answers each question from a running window kept for its call site: Of finds or makes the window
 * by the arguments, and At then answers for the bar asked.
 */
#include "plotmere/scripting/functions/script_windows.h"

double ScriptWindows::Highest(const CSeriesView& series, int32_t end, int32_t n, int32_t offset) {
    // The bar isn't part of the key, so the next bar finds the same window; the null stands where
    // the crosses have their second series.
    return m_highest.Of({&series, nullptr, n, offset}, RunningExtreme(true)).At(series, end, n);
}

double ScriptWindows::Lowest(const CSeriesView& series, int32_t end, int32_t n, int32_t offset) {
    return m_lowest.Of({&series, nullptr, n, offset}, RunningExtreme(false)).At(series, end, n);
}

int32_t ScriptWindows::CrossOver(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                                 int32_t lookback, int32_t offset) {
    return m_over.Of({&a, &b, lookback, offset}, RunningCross(true)).At(a, b, bar, lookback);
}

int32_t ScriptWindows::CrossUnder(const CSeriesView& a, const CSeriesView& b, int32_t bar,
                                  int32_t lookback, int32_t offset) {
    return m_under.Of({&a, &b, lookback, offset}, RunningCross(false)).At(a, b, bar, lookback);
}

void ScriptWindows::Forget() {
    m_highest.Clear();
    m_lowest.Clear();
    m_over.Clear();
    m_under.Clear();
}
