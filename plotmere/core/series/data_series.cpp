/*
 * Keeps a symbol's dates, value arrays and bar count, and guards them together with the feed's
 * bars by a paired lock. Arrays either hold their own values or read through a feed handle, and
 * the readers here treat both alike. There can be more dates than bars, so the date lookups are
 * bounded by the date count and value lookups by date also check the bar count. Lock and Unlock
 * keep a stack of feed handles, so each successful lock needs exactly one Unlock.
 */
#include "plotmere/core/series/data_series.h"

#include <algorithm>

#include "plotmere/core/feed/feed_port.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/threads/lock_order.h"

namespace {

constexpr double kDaysFrom1899To1970 = 25569.0;

bool IsNamedInterval(int32_t code) {
    return code <= kIntervalDaily && code >= kIntervalDaily2;
}

}  // namespace

CDataSeries::CDataSeries(std::string symbol, int32_t interval, int32_t sessionStart,
                         int32_t sessionEnd)
    : symbol_(std::move(symbol)),
      name_(symbol_),
      interval_(interval),
      sessionStart_(sessionStart),
      sessionEnd_(sessionEnd) {}

CDataSeries::~CDataSeries() {
    ReleaseFeedHandles();
}

void CDataSeries::ReleaseFeedHandles() {
    // The exchange leaves 0 behind, so the destructor releases nothing twice after an explicit
    // call.
    if (const uint32_t bars = feedBarSeries_.exchange(0)) GetFeedPort().ReleaseBars(bars);
    if (feedQuote_) GetFeedPort().ReleaseQuote(feedQuote_);
    feedQuote_ = 0;
}

void CDataSeries::Lock() {
    platform::NoteLockTaking(kSeriesLockRank, this);
    // Read once and remembered below, so that Unlock frees the handle that was locked even if
    // SetFeedBarSeries has changed it since.
    const uint32_t feed = feedBarSeries_.load();
    if (feed) GetFeedPort().LockBars(feed);
    lock_.lock();
    lockedFeeds_.push_back(feed);
}

bool CDataSeries::TryLock() {
    return feedBarSeries_.load() == 0 && TryLockOwn();
}

bool CDataSeries::TryLockOwn() {
    if (!lock_.try_lock()) return false;
    platform::NoteLockTried(kSeriesLockRank, this);
    // Keeps one entry per hold; the 0 tells Unlock that no feed lock goes with this one.
    lockedFeeds_.push_back(0);
    return true;
}

void CDataSeries::Unlock() {
    // The entry is taken off while lock_ is still held, because another thread may push its own as
    // soon as it is free. The two locks are then released in the reverse order of taking.
    const uint32_t feed = lockedFeeds_.empty() ? 0 : lockedFeeds_.back();
    if (!lockedFeeds_.empty()) lockedFeeds_.pop_back();
    lock_.unlock();
    if (feed) GetFeedPort().UnlockBars(feed);
    platform::NoteLockReleased(this);
}

void CDataSeries::FormatKey(std::string& key) const {
    // Symbol "$ABC" gives "ABC:W" when weekly. Minute intervals and the default have no letter of
    // their own here and use D, so 15 minutes gives "ABC:D".
    const bool dollar = !symbol_.empty() && symbol_[0] == '$';
    key = symbol_.substr(dollar ? 1 : 0);
    key += ':';
    key += IsNamedInterval(interval_) ? GetIntervalLetter() : 'D';
}

void CDataSeries::FormatNumberKey(std::string& key, int32_t number) const {
    key = std::to_string(number);
    key += ':';
    key += IsNamedInterval(interval_) ? GetIntervalLetter() : 'D';
}

char CDataSeries::GetIntervalLetter() const {
    return ::GetIntervalLetter(interval_);
}

void CDataSeries::GetTitle(std::string& title) const {
    std::string interval;
    FormatInterval(interval_, interval);
    title = symbol_ + "-" + name_ + "-" + interval;
    if (interval_ > 0 && sessionStart_ == 0 && sessionEnd_ == 0) title += "(ALL)";
}

bool CDataSeries::GetTextField(int32_t id, std::string& text) const {
    if (!IsLoaded()) return false;
    switch (id) {
        case 0:
            text = symbol_;
            return true;
        case 1:
            text = name_;
            return true;
        case 22:
            text = exchange_;
            return true;
        case 27:
            text = sectorName_;
            return true;
        case 28:
            text = groupName_;
            return true;
        default:
            return false;
    }
}

bool CDataSeries::IsNotReady(bool checkArrays) const {
    if (!IsLoaded()) return true;
    if (!checkArrays) return false;
    for (int32_t i = 0; i < arrays_.GetSize(); ++i)
        if (!IsArrayValid(i)) return true;
    return false;
}

void CDataSeries::AddPriceArrays() {
    // The order must match StandardArray, since other code addresses these arrays by index.
    AddArray("Open");
    AddArray("High");
    AddArray("Low");
    AddArray("Close", kArrayClose);
    AddArray("Volume");
}

void CDataSeries::AddCloseArray() {
    AddArray("Close", kArrayClose);
}

int32_t CDataSeries::AddArray(const std::string& name, int32_t flags) {
    const int32_t i = arrays_.Add(name, flags);
    CSeries* array = arrays_.GetAt(i);
    array->Reserve(capacity_, kGrowth);
    array->SetCount(barCount_);
    return i;
}

int32_t CDataSeries::AddArrayByDates(const std::string& name) {
    const int32_t i = arrays_.Add(name, 0);
    CSeries* array = arrays_.GetAt(i);
    // Makes room for the future dates too, while the array's count stays at the bars.
    array->Reserve(GetDateCount(), kGrowth);
    array->SetCount(barCount_);
    return i;
}

double CDataSeries::GetValue(int32_t array, int32_t bar) const {
    const CSeries* series = arrays_.GetAt(array);
    return series ? series->GetValue(bar) : kNoValue;
}

bool CDataSeries::IsArrayValid(int32_t i) const {
    const CSeries* series = arrays_.GetAt(i);
    return series && (series->GetFlags() & kArrayValid);
}

void CDataSeries::SetArrayValid(int32_t i) {
    if (CSeries* series = arrays_.GetAt(i)) series->SetFlag2(true);
}

bool CDataSeries::RemoveInvalidArrays() {
    bool removed = false;
    // Goes from the end so that a removal can't shift an array not yet tested.
    for (int32_t i = arrays_.GetSize() - 1; i >= 0; --i) {
        if (IsArrayValid(i)) continue;
        arrays_.RemoveAt(i);
        removed = true;
    }
    return removed;
}

void CDataSeries::InitPriceArrays(uint32_t handle, int32_t n) {
    // The dates stay empty here although the bar count becomes n; until they are filled, GetDate
    // gives -1.
    dates_.clear();
    arrays_.DeleteAll();
    arrays_.AddFeedSeries("Open", kArrayValid, handle, kOpen);
    arrays_.AddFeedSeries("High", kArrayValid, handle, kHigh);
    arrays_.AddFeedSeries("Low", kArrayValid, handle, kLow);
    arrays_.AddFeedSeries("Close", kArrayValid | kArrayClose, handle, kClose);
    arrays_.AddFeedSeries("Volume", kArrayValid, handle, kVolume);
    capacity_ = n;
    barCount_ = n;
}

void CDataSeries::Reserve(int32_t n) {
    if (n < 0) return;
    // For n = 100 there are 100 dates with room for 164. Added dates are 0 until written, and the
    // bar count doesn't change.
    dates_.reserve(static_cast<size_t>(n) + kGrowth);
    dates_.resize(n);
    arrays_.ReserveAll(n, kGrowth, false);
    capacity_ = n;
}

void CDataSeries::ClearBars() {
    dates_.clear();
    SetBarCount(0);
    loaded_ = 0;
}

int32_t CDataSeries::GetDate(int32_t i) const {
    return i >= 0 && i < GetDateCount() ? dates_[i] : -1;
}

double CDataSeries::GetBarTime(int32_t i) const {
    if (i < 0 || i >= GetDateCount()) return 0.0;
    // Dates are seconds since 1970: 43200, noon of the first day, gives 25569.5.
    return dates_[i] / 86400.0 + kDaysFrom1899To1970;
}

int32_t CDataSeries::FindBarAtOrBefore(int32_t t) const {
    // The dates rise: studies look up every chart bar, so this must not scan.
    const auto after = std::upper_bound(dates_.begin(), dates_.end(), t);
    // The search finds the first date after t, and the bar before it is the answer. Dates 10, 20,
    // 30 give 1 for t = 25 and -1 for t = 5; among equal dates the last wins.
    return static_cast<int32_t>(after - dates_.begin()) - 1;
}

bool CDataSeries::GetValueAtDate(int32_t array, int32_t t, double& value) const {
    const int32_t bar = FindBarAtOrBefore(t);
    // Rejects a date before the first bar, a future date without a bar, and a t that falls between
    // bars. `value` is left as it was whenever the result is false.
    if (bar < 0 || bar >= barCount_ || dates_[bar] != t) return false;
    const CSeries* series = arrays_.GetAt(array);
    if (!series) return false;
    value = series->GetValue(bar);
    return true;
}

void CDataSeries::SetBarCount(int32_t n) {
    // The dates are not touched, so a caller that changes the bars must keep them in step.
    barCount_ = n;
    arrays_.SetCountAll(n);
}
