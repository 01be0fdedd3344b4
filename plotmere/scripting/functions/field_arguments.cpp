#include "plotmere/scripting/functions/field_arguments.h"

#include <algorithm>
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
    if (window.source != src.GetSeries() || window.offset != offset)
        window = {src.GetSeries(), offset, {}, {}};
    return window;
}

}  // namespace

void ExtendAverage(CScriptField& dest, const CScriptField& src, std::int16_t length,
                   std::int16_t offset, std::int32_t type) {
    CSeries& series = *dest.GetSeries();
    const int32_t start = series.GetCount() > offset ? series.GetCount() - offset - 1 : 0;
    if (type == kSimpleAverage) {
        CalcSMASeries(*src.GetSeries(), series, start, length, offset,
                      WindowOf(dest, src, offset).simple);
        return;
    }
    CalcMASeriesByType(*src.GetSeries(), series, start, length, offset, type);
}

void ExtendAdaptiveAverage(CScriptField& dest, const CScriptField& src, std::int16_t length,
                           std::int16_t fast, std::int16_t slow) {
    CSeries& series = *dest.GetSeries();
    const int32_t start = series.GetCount() > 0 ? series.GetCount() - 1 : 0;
    CalcAMASeries(*src.GetSeries(), series, start, length, fast, slow,
                  WindowOf(dest, src, 0).adaptive);
}

std::int32_t BarBack(std::int32_t bar, std::int32_t offset) {
    using Limits = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{bar} - offset, Limits::min(), Limits::max()));
}
