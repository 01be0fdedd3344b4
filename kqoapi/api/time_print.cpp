#include "kqoapi/api/time_print.h"

#include <cstdio>
#include <cstring>

#include "kqoapi/base/clock.h"
#include "platform/base/local_time.h"

namespace {

constexpr long kOneDayAndOneSecond = 86401;
constexpr char kBlank[] = "        ";

}  // namespace

extern "C" char* TimePrint(long time, char* buffer) {
    if (buffer == nullptr) return nullptr;
    const auto local = time == 0 ? std::nullopt : platform::ToLocalTime(time);
    // A time the system can't convert prints blank rather than dereferencing a failed conversion.
    if (!local) {
        std::memcpy(buffer, kBlank, sizeof kBlank);
        return buffer;
    }
    char text[40];
    if (kqoapi::NowSeconds() - time < kOneDayAndOneSecond) {
        std::snprintf(text, sizeof text, "%2.2li:%2.2li:%2.2li", long{local->hour},
                      long{local->minute}, long{local->second});
    } else {
        // A year before 0 leaves a negative remainder, whose sign would not fit the field.
        std::snprintf(text, sizeof text, "%2.2li/%2.2li/%2.2li", long{local->month},
                      long{local->day}, long{(local->year % 100 + 100) % 100});
    }
    std::memcpy(buffer, text, sizeof kBlank - 1);
    buffer[sizeof kBlank - 1] = '\0';
    return buffer;
}
