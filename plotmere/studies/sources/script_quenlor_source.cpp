/*
 * Copies a named array of the root price series into a field. Compute first looks the array up by
 * key: if it is absent it asks the subscriber to add it, and if it is there but not valid it does
 * nothing. IsStillLoading makes the same lookup, so it turns false once the array can be copied.
 */
#include "plotmere/studies/sources/script_quenlor_source.h"

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/studies/sources/script_price_source.h"

CScriptQuenlorSource::CScriptQuenlorSource(CSeriesSubscriber& subscriber,
                                           const CScriptSource& prices, std::string key)
    : CScriptIndicatorSource(*prices.GetDefaultField()),
      m_subscriber(subscriber),
      m_key(std::move(key)) {
    AddField("Quenlor", kDefaultField);
}

CDataSeries* CScriptQuenlorSource::RootSeries() const {
    const CScriptPriceSource* root = GetPriceSource();
    return root ? root->GetSeries() : nullptr;
}

bool CScriptQuenlorSource::IsStillLoading() const {
    CDataSeries* series = RootSeries();
    if (!series) return true;
    series->Lock();
    const bool filled = series->IsArrayValid(series->FindArray(m_key));
    series->Unlock();
    return !filled;
}

void CScriptQuenlorSource::Compute(const CSeriesView& input, int32_t start) {
    CDataSeries* series = RootSeries();
    if (!series) return;
    CSeries& out = Field(0);
    const int32_t count = input.GetCount();
    // The feed may add bars meanwhile; the array is read as far as the
    // price fields reach.
    series->Lock();
    // Lookup, request and copy share one lock, so the index found still fits when it is used.
    const int32_t index = series->FindArray(m_key);
    if (index < 0) {
        m_subscriber.AddSeriesArray(series, m_key);
    } else if (series->IsArrayValid(index)) {
        const CSeries& array = *series->GetArray(index);
        double* values = out.GetBuffer();
        // Bars before `start` keep their earlier values.
        for (int32_t i = start; i < count; ++i) values[i] = array.GetValue(i);
        out.SetCount(count);
    }
    series->Unlock();
}
