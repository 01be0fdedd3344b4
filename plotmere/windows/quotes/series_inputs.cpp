#include "plotmere/windows/quotes/series_inputs.h"

#include "plotmere/core/series/series.h"

void ReserveOutputs(int32_t count, std::initializer_list<CSeries*> outputs) {
    for (CSeries* output : outputs) output->Reserve(count, 256);
}
