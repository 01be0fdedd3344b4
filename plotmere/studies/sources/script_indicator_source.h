#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_source.h"

// A source computing one indicator from a field of another source (its
// input), registered by its creator as that source's dependent. The input
// belongs to the source it is built on.
class CScriptIndicatorSource : public CScriptSource {
public:
    // Nothing while the input is empty or once the source it is built on has
    // gone. Otherwise the fields grow to the input's count plus the forward
    // offset (new slots missing), the indicator runs from the last computed
    // bar, the last computed bar becomes the input's count - 1 and the
    // dependents recalculate.
    void Recalculate() final;

protected:
    explicit CScriptIndicatorSource(const CSeriesView& input, int32_t offset = 0)
        : m_input(input), m_offset(offset) {}

    // Writes the fields from `start` (0: from scratch) with the series math.
    virtual void Compute(const CSeriesView& input, int32_t start) = 0;
    // Bars the main field is written forward of its input.
    int32_t Offset() const { return m_offset; }

private:
    const CSeriesView& m_input;
    int32_t m_offset;
};
