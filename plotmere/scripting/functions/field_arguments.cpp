#include "plotmere/scripting/functions/field_arguments.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/series.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/scripting/objects/script_source_face.h"
#include "plotmere/studies/sources/script_field.h"
#include "plotmere/studies/sources/script_source.h"

CScriptField* WritableFieldArgument(const enable::ObjectRef& object) {
    CScriptField* field = ScriptFieldFace::FieldOf(object.Get());
    return field && !field->IsReadOnly() && field->GetSeries() ? field : nullptr;
}

const CScriptField* ReadableFieldArgument(const enable::ObjectRef& object) {
    const CScriptField* field = ScriptFieldFace::FieldOf(object.Get());
    if (!field) {
        if (const CScriptSource* source = ScriptSourceFace::SourceOf(object.Get()))
            field = source->GetDefaultScriptField();
    }
    return field && field->GetSeries() ? field : nullptr;
}

namespace {

// The windows the averages of dest over src go on from: new bars cost O(1), not a replay from
// the window's last anchor.
CScriptField::AverageWindow& WindowOf(CScriptField& dest, const CScriptField& src,
                                      std::int16_t offset) {
    CScriptField::AverageWindow& window = dest.GetAverageWindow();
    if (window.source != src.GetSeries() || window.offset != offset) {
        window = {};
        window.source = src.GetSeries();
        window.offset = offset;
    }
    return window;
}

using AverageEnd = CScriptField::AverageWindow::End;

// Marks the adaptive average's ends apart from the simple one's.
constexpr int32_t kAdaptiveAverage = 3;

double LastValue(const CSeries& series, int32_t count) {
    return count > 0 ? series.GetValue(count - 1) : kNoValue;
}

// written: dest's count, which the caller has read already. Each count is read once: the reads
// go through virtual calls, and every bar of a run asks.
AverageEnd EndOf(const CSeries& dest, int32_t written, const CSeries& src, int32_t type,
                 int32_t length, int32_t more, int32_t evenMore) {
    const int32_t count = src.GetCount();
    return {{type, length, more, evenMore},
            count,
            written,
            LastValue(src, count),
            LastValue(dest, written)};
}

// Compared member by member: every bar of a run asks, and std::equal over the parameters
// became a call of memcmp.
bool SameEnd(const AverageEnd& a, const AverageEnd& b) {
    return a.parameters[0] == b.parameters[0] && a.parameters[1] == b.parameters[1] &&
           a.parameters[2] == b.parameters[2] && a.parameters[3] == b.parameters[3] &&
           a.count == b.count && a.written == b.written &&
           std::bit_cast<uint64_t>(a.input) == std::bit_cast<uint64_t>(b.input) &&
           std::bit_cast<uint64_t>(a.output) == std::bit_cast<uint64_t>(b.output);
}

// The exponential average goes on from its kept run, which holds what the plain run would read
// back, unless something else may have written what that reads: a script (the field's or, before
// the seed, the source's rewrite count moved), or the recalculation of a source owning the field.
// A script writing the source's current bar, as it does on every bar, keeps it.
void ExtendExponentialAverage(CScriptField& dest, const CScriptField& src, std::int16_t length,
                              std::int16_t offset, int32_t start) {
    CScriptField::AverageWindow& window = WindowOf(dest, src, offset);
    EmaState& kept = window.exponential;
    if (&dest == &src || dest.GetSource() || window.fieldRewrites != dest.GetRewriteCount() ||
        (!kept.Seeded() && window.sourceRewrites != src.GetRewriteCount()))
        kept = {};
    CalcEMASeries(*src.GetSeries(), *dest.GetSeries(), start, length, offset, kept);
    window.fieldRewrites = dest.GetRewriteCount();
    window.sourceRewrites = src.GetRewriteCount();
}

}  // namespace

// The simple and the adaptive averages go on from their windows and the source's last value
// alone: a call that finds the source's end and the field's as the last call left them would
// write the same bits again, so it writes nothing (every bar of a run but the newest finds the
// average brought up to the source's end already).
void ExtendAverage(CScriptField& dest, const CScriptField& src, std::int16_t length,
                   std::int16_t offset, std::int32_t type) {
    CSeries& series = *dest.GetSeries();
    const int32_t written = series.GetCount();
    const int32_t start = written > offset ? written - offset - 1 : 0;
    if (type == kExponentialAverage) {
        ExtendExponentialAverage(dest, src, length, offset, start);
        return;
    }
    // Any other average writes the field behind the exponential one's back.
    dest.GetAverageWindow().exponential = {};
    if (type != kSimpleAverage) {
        CalcMASeriesByType(*src.GetSeries(), series, start, length, offset, type);
        return;
    }
    CScriptField::AverageWindow& window = WindowOf(dest, src, offset);
    const CSeries& input = *src.GetSeries();
    if (SameEnd(window.end, EndOf(series, written, input, type, length, offset, 0))) return;
    CalcSMASeries(input, series, start, length, offset, window.simple);
    window.end = EndOf(series, series.GetCount(), input, type, length, offset, 0);
}

void ExtendAdaptiveAverage(CScriptField& dest, const CScriptField& src, std::int16_t length,
                           std::int16_t fast, std::int16_t slow) {
    CSeries& series = *dest.GetSeries();
    const int32_t written = series.GetCount();
    const int32_t start = written > 0 ? written - 1 : 0;
    CScriptField::AverageWindow& window = WindowOf(dest, src, 0);
    window.exponential = {};
    const CSeries& input = *src.GetSeries();
    if (SameEnd(window.end, EndOf(series, written, input, kAdaptiveAverage, length, fast, slow)))
        return;
    CalcAMASeries(input, series, start, length, fast, slow, window.adaptive);
    window.end = EndOf(series, series.GetCount(), input, kAdaptiveAverage, length, fast, slow);
}

std::int32_t BarBack(std::int32_t bar, std::int32_t offset) {
    using Limits = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{bar} - offset, Limits::min(), Limits::max()));
}
