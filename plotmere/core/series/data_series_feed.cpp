#include <algorithm>

#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/feed/feed_port.h"
#include "plotmere/core/series/data_series.h"

void CDataSeries::FillFeedDates(int32_t from, int32_t to) {
    dates_.resize(to);
    for (int32_t i = from; i < to; ++i) {
        int32_t t = -1;
        GetFeedPort().BarTime(feedBarSeries_.load(), i, t);
        dates_[i] = t;
    }
}

CDataSeries::FeedNotice CDataSeries::TakeFeedBars(int32_t reason) {
    if (!feedBarSeries_.load()) return kNoticeNone;
    Lock();
    const FeedNotice notice = TakeFeedBarsLocked(reason);
    Unlock();
    return notice;
}

// The adapter's lock of the bars, which Lock() takes first, is the caller's
// already, so only the series' own lock is tried; Unlock() must not let go of
// the adapter's.
bool CDataSeries::TryTakeFeedBars(int32_t reason, FeedNotice& notice) {
    notice = kNoticeNone;
    if (!feedBarSeries_.load()) return true;
    if (!TryLockOwn()) return false;
    notice = TakeFeedBarsLocked(reason);
    Unlock();
    return true;
}

CDataSeries::FeedNotice CDataSeries::TakeFeedBarsLocked(int32_t reason) {
    const uint32_t feed = feedBarSeries_.load();
    switch (reason) {
        case feed::kReasonTitle: {
            if (name_ != symbol_) return kNoticeNone;
            name_ = GetFeedPort().BarTitle(feed);
            return kNoticeTitleChanged;
        }
        case feed::kReasonHistory: {
            const int32_t n = std::max(0, GetFeedPort().BarCount(feed));
            InitPriceArrays(feed, n);
            FillFeedDates(0, n);
            SetLoaded(true);
            return kNoticeLoaded;
        }
        case feed::kReasonLastBar:
            return kNoticeLastBarChanged;
        case feed::kReasonNoHistory:
            return kNoticeFailed;
        case feed::kReasonBarsAppended: {
            const int32_t n = std::max(0, GetFeedPort().BarCount(feed));
            FillFeedDates(std::min(barCount_, n), n);
            // Arrays added by studies get room for the new bars.
            arrays_.ReserveAll(n, kGrowth, false);
            capacity_ = std::max(capacity_, n);
            SetBarCount(n);
            return kNoticeNewBar;
        }
        default:
            return kNoticeNone;
    }
}
