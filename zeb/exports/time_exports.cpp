#include "zeb/time/time_value.h"
#include "zeb/zeb.h"

// The exported names only forward: the adapter's own code calls zeb::MakeTimeValue and
// zeb::SplitTimeValue, which a program's functions of the same exported names can't replace.
extern "C" {

int32_t MakeTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second) {
    return zeb::MakeTimeValue(year, month, day, hour, minute, second);
}

void GetTime(int32_t time, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
             int32_t* minute, int32_t* second) {
    const auto parts = zeb::SplitTimeValue(time);
    if (!parts) return;
    const auto store = [](int32_t* out, int32_t value) {
        if (out != nullptr) *out = value;
    };
    store(year, parts->year);
    store(month, parts->month);
    store(day, parts->day);
    store(hour, parts->hour);
    store(minute, parts->minute);
    store(second, parts->second);
}

}  // extern "C"
