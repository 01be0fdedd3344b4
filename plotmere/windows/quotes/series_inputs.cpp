/*
 * Sizes and blanks the working arrays that the column calculations fill, before each run of the
 * series routines.
 */
#include "plotmere/windows/quotes/series_inputs.h"

#include <algorithm>

#include "plotmere/core/series/series.h"

void PrepareOutputs(int32_t count, int32_t from, std::initializer_list<CSeries*> outputs) {
    for (CSeries* output : outputs) {
        output->Reserve(count, 256);
        double* slots = output->GetBuffer();
        if (slots == nullptr) continue;
        // Clamping keeps the start inside the buffer: a negative start blanks everything, one past
        // the capacity blanks nothing.
        std::fill(slots + std::clamp(from, 0, output->GetCapacity()), slots + output->GetCapacity(),
                  kNoValue);
    }
}
