#pragma once

#include <cstdint>
#include <vector>

#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/studies/sources/script_source.h"

class CDataSeries;
class CSeriesSubscriber;

// The price data of the series of one subscription id: "Open", "High",
// "Low", "Close" (default), "Volume", "AvgHLC" ((high + low + close) / 3),
// and the Heikin-Ashi "HAOpen", "HAHigh", "HALow", "HAClose", at field
// indexes 0 to 9.
//
// The source copies the bars it is told about, under the series' lock, into
// fields of its own: the feed changes the series on its own thread and the
// cache may free it once released, but the fields and dates stay as they
// were at the last notice and never point into the series. Its fields hold
// the symbol's prices, so scripts may read them but never write them.
class CScriptPriceSource final : public CScriptSource {
public:
    enum FieldIndex : int32_t {
        kOpen,
        kHigh,
        kLow,
        kClose,
        kVolume,
        kAvgHLC,
        kHAOpen,
        kHAHigh,
        kHALow,
        kHAClose,
    };

    // Over the series the subscriber holds for the id. With
    // ownsSubscription the source gives the id up when it is deleted, which
    // lets go of the series. The subscriber must outlive the source.
    CScriptPriceSource(CSeriesSubscriber& subscriber, int32_t subscriptionId,
                       bool ownsSubscription);
    ~CScriptPriceSource() override;

    // For its own id with the series there: takes every bar, starts itself
    // and its dependents again from bar 0, recalculates; 1. Else 0. A
    // reloaded series (arrays added to it arrived) is taken the same way.
    int32_t OnSeriesLoaded(int32_t subscriptionId) override;
    int32_t OnSeriesReloaded(int32_t subscriptionId) override;
    // For its own id with the series there: takes the bars from its last
    // computed bar on (the last one may have changed) and recalculates; 1.
    // Else 0.
    int32_t OnSeriesUpdated(int32_t subscriptionId) override;
    // The Heikin-Ashi fields from the last computed bar, then the dependents.
    void Recalculate() override;

    // Places every field of the tree on the last bar dated at or before the
    // time value (-1 before the first bar), so that sources of other symbols
    // and intervals line up with the chart's bar by date.
    void SetCurrentBar(int32_t time) override;
    // While the series is requested and has not arrived. A request the
    // router refused or that failed holds no script back.
    bool IsStillLoading() const override;
    int32_t GetSubscriptionId() const override { return m_subscriptionId; }
    // The series there has the symbol (exact) and the interval.
    bool Matches(std::string_view symbol, int32_t interval) const override;
    const CScriptPriceSource* GetPriceSource() const override { return this; }

    // The series of the subscription while it is there, else null.
    CDataSeries* GetSeries() const;
    // The time value of each bar the fields hold.
    const std::vector<int32_t>& GetDates() const { return m_dates; }

private:
    // Copies bars from .. the series' bar count - 1 (dates and the price
    // arrays, found by name) and gives every price field that count.
    void TakeBars(CDataSeries& series, int32_t from);
    // The series of the id, when it is the source's own and there.
    CDataSeries* OwnSeries(int32_t subscriptionId) const;
    int32_t TakeSeries(int32_t subscriptionId);

    CSeriesSubscriber& m_subscriber;
    int32_t m_subscriptionId;
    bool m_ownsSubscription;
    CTypicalPriceView m_typical{nullptr, nullptr, nullptr};
    std::vector<int32_t> m_dates;
};
