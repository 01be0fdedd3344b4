#pragma once

#include <string>

#include "plotmere/studies/sources/script_indicator_source.h"

class CSeriesSubscriber;

// "RS" (default): the close of the source it is built on against the close
// of another symbol, x 100, each bar against the comparison's last bar at or
// before its date. The comparison is the symbol given, or with "SECTOR" and
// "GROUP" the index symbol of the price series' sector or group; it is
// resolved and requested (the price series' interval and session, the
// interval's default bar count) through a subscription of the source's own
// at the first recalculation that finds the price series.
class CScriptRSSource final : public CScriptIndicatorSource {
public:
    CScriptRSSource(CSeriesSubscriber& subscriber, const CScriptSource& prices, std::string symbol);
    // Gives up the comparison's subscription.
    ~CScriptRSSource() override;

    // For the comparison's id with its series there: everything is computed
    // again (it arrived or came anew); 1. Else 0.
    int32_t OnSeriesLoaded(int32_t subscriptionId) override;
    int32_t OnSeriesReloaded(int32_t subscriptionId) override;
    // For the comparison's id with its series there: recomputed from the
    // last computed bar; 1. Else 0.
    int32_t OnSeriesUpdated(int32_t subscriptionId) override;
    // While a requested comparison series has not arrived. No comparison (a
    // symbol without a sector or group) computes nothing but holds nothing
    // back either.
    bool IsStillLoading() const override;
    // -1 until the comparison is requested.
    int32_t GetComparisonId() const { return m_comparisonId; }

private:
    void Compute(const CSeriesView& close, int32_t start) override;
    void RequestComparison();
    bool HasComparison(int32_t subscriptionId) const;

    CSeriesSubscriber& m_subscriber;
    std::string m_symbol;
    bool m_resolved = false;
    int32_t m_comparisonId = -1;
};
