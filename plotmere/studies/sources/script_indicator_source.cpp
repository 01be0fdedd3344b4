/*
 * Drives each run of an indicator: make room, let the subclass compute, then pass the change on to
 * dependents.
 */
#include "plotmere/studies/sources/script_indicator_source.h"

#include <algorithm>

void CScriptIndicatorSource::Recalculate() {
    if (HasLostInput()) return;
    const int32_t count = m_input.GetCount();
    if (count == 0) return;
    ReserveFields(count + std::max(m_offset, 0));
    // The last computed bar is run again, as its input may have changed: after 100 bars, start is
    // 99.
    Compute(m_input, m_lastComputedBar);
    m_lastComputedBar = count - 1;
    RecalculateDependents();
}
