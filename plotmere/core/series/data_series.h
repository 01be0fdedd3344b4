#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "plotmere/core/series/series_array.h"

// The bars of one symbol at one interval and session window: a date per bar
// (possibly followed by future dates for the time scale), named value arrays
// and the data-feed handles that fill them. The feed's thread changes the
// dates, arrays and bar count only under Lock(); the accessors take no lock,
// so a reader that runs beside the feed takes it around its pass.
class CDataSeries {
public:
    // Array flag bits.
    static constexpr int32_t kArrayValid = CSeries::kValid;
    static constexpr int32_t kArrayClose = CSeries::kCloseArray;
    // Room for this many more bars is made whenever an array must grow.
    static constexpr int32_t kGrowth = 64;
    // The standard arrays, at these indexes, so pair and quote code can
    // address them by index.
    enum StandardArray : int32_t { kOpen = 0, kHigh = 1, kLow = 2, kClose = 3, kVolume = 4 };

    // What a client window learns after a feed callback, as the series
    // cache's notification codes.
    enum FeedNotice : int32_t {
        kNoticeNone = 0,
        kNoticeLoaded = 1,
        kNoticeFailed = 3,
        kNoticeLastBarChanged = 6,
        kNoticeNewBar = 7,
        kNoticeTitleChanged = 8,
    };

    CDataSeries(std::string symbol, int32_t interval, int32_t sessionStart, int32_t sessionEnd);
    virtual ~CDataSeries();
    CDataSeries(const CDataSeries&) = delete;
    CDataSeries& operator=(const CDataSeries&) = delete;

    // Releases the feed's bar-series and quote handles and forgets them.
    void ReleaseFeedHandles();
    // Recursive. Takes the feed bar series' lock first: the adapter calls
    // back holding that lock, and the feed-backed arrays read through it, so
    // both threads must take the two in the same order. Its place in the
    // program's lock order: plotmere/core/threads/lock_order.h.
    void Lock();
    // Lock() when that needs no wait, for a feed callback that must not
    // wait for the series; false, and nothing held, when another thread
    // holds the series, and always for a series read through the feed's
    // bars (the adapter's lock can't be tried).
    bool TryLock();
    void Unlock();

    // Descriptive fields.
    const std::string& GetSymbol() const { return symbol_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int32_t GetSectorNumber() const { return sectorNumber_; }
    void SetSectorNumber(int32_t n) { sectorNumber_ = n; }
    const std::string& GetSectorName() const { return sectorName_; }
    void SetSectorName(std::string name) { sectorName_ = std::move(name); }
    int32_t GetGroupNumber() const { return groupNumber_; }
    void SetGroupNumber(int32_t n) { groupNumber_ = n; }
    const std::string& GetGroupName() const { return groupName_; }
    void SetGroupName(std::string name) { groupName_ = std::move(name); }
    const std::string& GetExchange() const { return exchange_; }
    void SetExchange(std::string text) { exchange_ = std::move(text); }
    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    int32_t GetInterval() const { return interval_; }
    int32_t GetSessionStart() const { return sessionStart_; }
    int32_t GetSessionEnd() const { return sessionEnd_; }
    bool IsLoaded() const { return loaded_ != 0; }
    void SetLoaded(bool loaded) { loaded_ = loaded ? 1 : 0; }
    int32_t GetBarCount() const { return barCount_; }
    int32_t GetCapacity() const { return capacity_; }
    uint32_t GetFeedBarSeries() const { return feedBarSeries_.load(); }
    void SetFeedBarSeries(uint32_t handle) { feedBarSeries_ = handle; }
    uint32_t GetFeedQuote() const { return feedQuote_; }
    void SetFeedQuote(uint32_t handle) { feedQuote_ = handle; }

    // Keys naming the series in server requests: "SYMBOL:L".
    void FormatKey(std::string& key) const;
    void FormatNumberKey(std::string& key, int32_t number) const;
    char GetIntervalLetter() const;
    void GetTitle(std::string& title) const;
    // Once loaded: 0 symbol, 1 name, 22 exchange, 27 sector name, 28 group name.
    bool GetTextField(int32_t id, std::string& text) const;
    bool IsNotReady(bool checkArrays) const;

    // Arrays.
    void AddPriceArrays();
    void AddCloseArray();
    int32_t AddArray(const std::string& name, int32_t flags = 0);
    int32_t AddArrayByDates(const std::string& name);
    int32_t FindArray(std::string_view name) const { return arrays_.Find(name); }
    int32_t GetArrayCount() const { return arrays_.GetSize(); }
    // Null outside the arrays.
    CSeries* GetArray(int32_t i) const { return arrays_.GetAt(i); }
    double GetValue(int32_t array, int32_t bar) const;
    bool IsArrayValid(int32_t i) const;
    void SetArrayValid(int32_t i);
    bool RemoveInvalidArrays();
    CSeriesArray& GetArrays() { return arrays_; }

    // Empties the dates and arrays and reads the five standard arrays through
    // the feed's bar series.
    void InitPriceArrays(uint32_t handle, int32_t n);
    void Reserve(int32_t n);
    // Forgets every bar and date, as before the history came: the arrays
    // stay, empty, with their room; the series is no longer loaded.
    void ClearBars();

    // Dates.
    int32_t GetDateCount() const { return static_cast<int32_t>(dates_.size()); }
    // -1 outside the dates.
    int32_t GetDate(int32_t i) const;
    // Days since 1899-12-30 with the time of day as the fraction; 0 outside.
    double GetBarTime(int32_t i) const;
    // The last index (future dates included) dated at or before t; -1 none.
    int32_t FindBarAtOrBefore(int32_t t) const;
    bool GetValueAtDate(int32_t array, int32_t t, double& value) const;

    // Appending one bar after the last; nothing without room or a valid date.
    void AppendBar(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   const double* values, int32_t n);
    void AppendFlatBar(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                       double value);
    void AppendFlatBarChecked(int32_t year, int32_t month, int32_t day, int32_t hour,
                              int32_t minute, double value);
    void AppendValueBar(int32_t date, double value, int32_t n);
    // Writes bar i of the standard arrays, growing them; bars skipped between
    // the last bar and i stay missing.
    void AppendOhlcvBar(int32_t i, double open, double high, double low, double close,
                        double volume);
    void UpdateBar(int32_t i, double close, double high, double low, double volume);
    void AppendValueBarAtDate(int32_t date, double value, int32_t n);
    // Returns the bar written, -1 when none (also for an array past the end).
    int32_t SetValueAtTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                           int32_t array, double value, int32_t from);

    // For series delivered newest first.
    void ReverseBars();
    void ExtendDates(int32_t n, int32_t interval);
    int32_t FindLastPeriodStart() const;
    // One "YYYY/MM/DD,open,high,low,close,volume" line per bar; false (and no
    // file) with fewer than five arrays or when the file can't be written.
    bool DumpToFile(const std::string& path = "DataDump.txt") const;

    // The bar-series callback's work for reasons 2 to 6, under the lock; a
    // feed without a history for the series (6) fails it.
    FeedNotice TakeFeedBars(int32_t reason);
    // TakeFeedBars when the series' lock is free at once, for the bar
    // callback, which holds the adapter's lock of these bars already: false,
    // and nothing done, while another thread holds the series.
    bool TryTakeFeedBars(int32_t reason, FeedNotice& notice);

private:
    FeedNotice TakeFeedBarsLocked(int32_t reason);
    // The series' own lock without the adapter's, when free at once; Unlock()
    // lets it go and no adapter lock with it.
    bool TryLockOwn();
    bool HasRoomForBar() const;
    void StoreBar(int32_t date, const double* values, int32_t n);
    void SetBarCount(int32_t n);
    void FillFeedDates(int32_t from, int32_t to);
    void ExtendDaily(int32_t last);

    std::string symbol_;
    std::string name_;
    int32_t sectorNumber_ = -1;
    std::string sectorName_ = "Sector";
    int32_t groupNumber_ = -1;
    std::string groupName_ = "Group";
    std::string exchange_;
    int32_t kind_ = -1;
    int32_t interval_;
    int32_t loaded_ = 0;
    int32_t barCount_ = 0;
    int32_t capacity_ = 0;
    std::vector<int32_t> dates_;
    CSeriesArray arrays_;
    std::recursive_mutex lock_;
    // The feed handle each Lock() took, innermost last; touched under lock_.
    std::vector<uint32_t> lockedFeeds_;
    std::atomic<uint32_t> feedBarSeries_{0};
    uint32_t feedQuote_ = 0;
    int32_t sessionStart_;
    int32_t sessionEnd_;
};
