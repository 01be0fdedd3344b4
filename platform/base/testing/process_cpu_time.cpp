/*
 * Adds the user and system times that getrusage reports for the process.
 */
#include "platform/base/testing/process_cpu_time.h"

#include <sys/resource.h>

namespace platform {

int64_t ProcessCpuMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Cuts to whole milliseconds: 2 s and 345,678 µs give 2345.
    const auto ms = [](const timeval& t) {
        return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_usec / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace platform
