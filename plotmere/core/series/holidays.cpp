/*
 * Shares one unchanging holiday list through a counted pointer, so a reader keeps the list it got
 * while SetHolidays installs another.
 */
#include "plotmere/core/series/holidays.h"

#include <mutex>

namespace {

std::mutex g_holidaysMutex;
// Starts as an empty list, so callers can dereference it before the first set.
std::shared_ptr<const std::vector<int32_t>> g_holidays = std::make_shared<std::vector<int32_t>>();

}  // namespace

std::shared_ptr<const std::vector<int32_t>> GetHolidays() {
    std::lock_guard lock(g_holidaysMutex);
    return g_holidays;
}

void SetHolidays(std::vector<int32_t> holidays) {
    auto list = std::make_shared<const std::vector<int32_t>>(std::move(holidays));
    std::lock_guard lock(g_holidaysMutex);
    g_holidays = std::move(list);
}
