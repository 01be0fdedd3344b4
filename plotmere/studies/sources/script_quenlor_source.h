#pragma once

#include <string>

#include "plotmere/studies/sources/script_indicator_source.h"

class CDataSeries;
class CSeriesSubscriber;

// "Quenlor" (default): a data type of the server's catalogue, the array of
// that key which the server fills in the price series at the root of the
// source's tree, bar for bar. While the series lacks the array the source
// adds it through the subscriber (whose owner asks the server for the added
// arrays) and reports still loading; once the filled series is reloaded, the
// price source's recalculation brings the values in.
class CScriptQuenlorSource final : public CScriptIndicatorSource {
public:
    // key: the catalogue entry's key, the name of the array.
    CScriptQuenlorSource(CSeriesSubscriber& subscriber, const CScriptSource& prices,
                         std::string key);

    // While the root's series is missing or its array is not filled yet.
    bool IsStillLoading() const override;
    const std::string& GetKey() const { return m_key; }

private:
    void Compute(const CSeriesView& input, int32_t start) override;
    CDataSeries* RootSeries() const;

    CSeriesSubscriber& m_subscriber;
    std::string m_key;
};
