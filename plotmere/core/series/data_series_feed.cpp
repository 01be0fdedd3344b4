#include <algorithm>
#include <cstring>

#include "plotmere/core/series/data_series.h"
#include "zeb/zeb.h"

namespace {

constexpr int32_t kTitleLength = 256;

}  // namespace

void CDataSeries::FillFeedDates(int32_t from, int32_t to) {
    dates_.resize(to);
    for (int32_t i = from; i < to; ++i) {
        int32_t t = -1;
        ZEBBSGetTime(feedBarSeries_.load(), i, &t);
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

CDataSeries::FeedNotice CDataSeries::TakeFeedBarsLocked(int32_t reason) {
    const uint32_t feed = feedBarSeries_.load();
    switch (reason) {
        case ZEB_REASON_TITLE: {
            if (name_ != symbol_) return kNoticeNone;
            // The adapter fills the whole buffer without a terminator when the
            // title is that long.
            char title[kTitleLength] = {};
            ZEBBSGetTitle(feed, title, kTitleLength);
            name_.assign(title, strnlen(title, kTitleLength));
            return kNoticeTitleChanged;
        }
        case ZEB_REASON_HISTORY: {
            const int32_t n = std::max(0, ZEBBSGetBarCount(feed));
            InitPriceArrays(feed, n);
            FillFeedDates(0, n);
            SetLoaded(true);
            return kNoticeLoaded;
        }
        case ZEB_REASON_LAST_BAR:
            return kNoticeLastBarChanged;
        case ZEB_REASON_NO_HISTORY:
            return kNoticeFailed;
        case ZEB_REASON_BARS_APPENDED: {
            const int32_t n = std::max(0, ZEBBSGetBarCount(feed));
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
