/*
 * Rescales a series while keeping its running minimum and maximum at every bar. Update refolds
 * these from the first changed bar, then compares the final range with the one last mapped to
 * choose between mapping every bar and only the tail.
 */
#include "plotmere/core/math/rescale_trail.h"

#include <algorithm>
#include <limits>

#include "plotmere/core/math/series_transforms.h"

int32_t RescaleTrail::Update(const CSeriesView& src, CSeries& dst, double low, double high,
                             int32_t start) {
    const int32_t count = std::max(src.GetCount(), 0);
    // start may equal the saved size, as when bars were only appended: the fold needs just the
    // entry at start - 1.
    const bool resumes = start > 0 && start <= static_cast<int32_t>(m_min.size());
    const int32_t from = resumes ? start : 0;
    const auto size = static_cast<size_t>(count);
    m_min.resize(size);
    m_max.resize(size);
    if (m_firstPresent >= from) m_firstPresent = -1;
    // The same fold RescaleSeries makes, bar by bar, so the range is the
    // same to the bit.
    for (int32_t i = from; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        double min = i > 0 ? m_min[at - 1] : std::numeric_limits<double>::max();
        double max = i > 0 ? m_max[at - 1] : std::numeric_limits<double>::lowest();
        const double x = src.GetValue(i);
        if (!IsNoValue(x)) {
            min = std::min(min, x);
            max = std::max(max, x);
            if (m_firstPresent < 0) m_firstPresent = i;
        }
        m_min[at] = min;
        m_max[at] = max;
    }
    // The second test covers a source that shrank below its first present bar.
    if (m_firstPresent < 0 || m_firstPresent >= count) {
        // RescaleSeries writes nothing: the next values found map every bar.
        m_mapped = false;
        return from;
    }
    const double min = m_min[size - 1];
    const double max = m_max[size - 1];
    // Every mapped value depends on the whole range: after 10 .. 20, a new 21 remaps all bars, a
    // new 15 only those from start.
    const bool moved = !resumes || !m_mapped || min != m_mappedMin || max != m_mappedMax;
    const int32_t first = moved ? 0 : from;
    RescaleSeriesFrom(src, dst, low, high, min, max, first);
    m_mapped = true;
    m_mappedMin = min;
    m_mappedMax = max;
    return first;
}

double RescaleTrail::Min() const {
    return m_mapped ? m_mappedMin : kNoValue;
}

double RescaleTrail::Max() const {
    return m_mapped ? m_mappedMax : kNoValue;
}
