#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/core/series/series.h"

namespace study_kit {

// A fresh series as a study's output starts: `size` slots and 64 spare, all
// missing. The tests run a study's series functions into these to compare
// with what the study shows.
class ScratchSeries final : public CSeries {
public:
    explicit ScratchSeries(int32_t size) {
        Reserve(size, 64);
        ClearTail();
    }
};

// The same, owned, for tests that keep them in tables.
inline std::unique_ptr<CSeries> MakeScratchSeries(int32_t size) {
    return std::make_unique<ScratchSeries>(size);
}

}  // namespace study_kit
