/*
 * Writes the stored bars as text lines of date, prices and volume, replacing the file's former
 * content, and stops at the first failed write.
 */
#include <cstdio>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/time/time_value.h"

bool CDataSeries::DumpToFile(const std::string& path) const {
    if (arrays_.GetSize() < 5) return false;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    bool ok = true;
    for (int32_t i = 0; i < barCount_ && ok; ++i) {
        int32_t year = 0, month = 0, day = 0, hour, minute, second;
        SplitTime(GetDate(i), &year, &month, &day, &hour, &minute, &second);
        ok = std::fprintf(file, "%04d/%02d/%02d,%g,%g,%g,%g,%f\n", year, month, day,
                          GetValue(kOpen, i), GetValue(kHigh, i), GetValue(kLow, i),
                          GetValue(kClose, i), GetValue(kVolume, i)) > 0;
    }
    // Closing comes first so that it happens even after a failed write; buffered output can also
    // fail here.
    return std::fclose(file) == 0 && ok;
}
