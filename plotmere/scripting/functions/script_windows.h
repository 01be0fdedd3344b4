#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plotmere/core/math/crossings.h"
#include "plotmere/core/math/window_functions.h"

// The windows of the functions a study script calls on every bar (Max, Min,
// CrossedOver, CrossedUnder), each call site's told apart by its arguments
// (the series read, the length, the offset): a call goes on from where the
// site's last one stood (RunningExtreme, RunningCross), so a bar costs O(1)
// instead of a scan of Length bars, with the scan's values. A script that
// asks with ever new arguments keeps the latest kMostWindows of them.
//
// The series are told apart by address only: a host forgets the windows
// (Forget) before a series they read goes or is rewritten, as a script study
// does when its state starts over or a source takes a series anew.
class ScriptWindows {
public:
    static constexpr std::size_t kMostWindows = 64;

    double Highest(const CSeriesView& series, int32_t end, int32_t n, int32_t offset);
    double Lowest(const CSeriesView& series, int32_t end, int32_t n, int32_t offset);
    int32_t CrossOver(const CSeriesView& a, const CSeriesView& b, int32_t bar, int32_t lookback,
                      int32_t offset);
    int32_t CrossUnder(const CSeriesView& a, const CSeriesView& b, int32_t bar, int32_t lookback,
                       int32_t offset);

    void Forget();

private:
    struct Site {
        const CSeriesView* a;
        const CSeriesView* b;
        int32_t length;
        int32_t offset;
        bool operator==(const Site&) const = default;
    };
    template <class Window>
    struct Kept {
        Site site;
        Window window;
    };
    // The window of the site, made when new (in place of the oldest made
    // when kMostWindows are kept).
    template <class Window>
    static Window& WindowOf(std::vector<Kept<Window>>& kept, std::size_t& next, const Site& site,
                            const Window& made);

    std::vector<Kept<RunningExtreme>> m_highest;
    std::vector<Kept<RunningExtreme>> m_lowest;
    std::vector<Kept<RunningCross>> m_over;
    std::vector<Kept<RunningCross>> m_under;
    std::size_t m_nextHighest = 0;
    std::size_t m_nextLowest = 0;
    std::size_t m_nextOver = 0;
    std::size_t m_nextUnder = 0;
};
