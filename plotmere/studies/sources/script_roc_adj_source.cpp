/*
 * Computes a one-bar change into "RAW", then averages it into "ROC", so the raw step must run
 * first.
 */
#include "plotmere/studies/sources/script_roc_adj_source.h"

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/studies/sources/script_roc_source.h"

CScriptROCAdjSource::CScriptROCAdjSource(const CSeriesView& input, int32_t length, int32_t offset,
                                         int32_t mode)
    : CScriptIndicatorSource(input, offset), m_length(length), m_mode(mode) {
    AddField("ROC", kDefaultField);
    AddField("RAW", kAuxiliaryField);
}

void CScriptROCAdjSource::Compute(const CSeriesView& input, int32_t start) {
    if (m_mode == CScriptROCSource::kMomentum) {
        CalcMomentumSeries(input, Field(1), start, 1);
    } else {
        CalcROCSeries(input, Field(1), start, 1);
    }
    // The length and the offset apply to this average alone; "RAW" stays on its own bars with a
    // fixed length of 1.
    CalcEMASeries(Field(1), Field(0), start, m_length, Offset());
}
