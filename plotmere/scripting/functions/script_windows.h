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
    // One kind's windows by site: the site's own, else a new one (in place of
    // the oldest made when kMostWindows are kept).
    template <class Window>
    class SiteWindows {
    public:
        Window& Of(const Site& site, const Window& made) {
            for (Kept& kept : m_kept) {
                if (kept.site == site) return kept.window;
            }
            if (m_kept.size() < kMostWindows) return m_kept.emplace_back(Kept{site, made}).window;
            Kept& reused = m_kept[m_next];
            m_next = (m_next + 1) % kMostWindows;
            reused = {site, made};
            return reused.window;
        }
        void Clear() {
            m_kept.clear();
            m_next = 0;
        }

    private:
        struct Kept {
            Site site;
            Window window;
        };
        std::vector<Kept> m_kept;
        std::size_t m_next = 0;
    };

    SiteWindows<RunningExtreme> m_highest;
    SiteWindows<RunningExtreme> m_lowest;
    SiteWindows<RunningCross> m_over;
    SiteWindows<RunningCross> m_under;
};
