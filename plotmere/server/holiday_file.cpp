/*
 * Reads dates from text, one a line, and hands their time values to the process's holiday list.
 */
#include "plotmere/server/holiday_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/folders.h"
#include "plotmere/core/series/holidays.h"
#include "plotmere/core/time/time_value.h"

namespace {

// Exclusive, while kLastDate is inclusive.
constexpr long kFirstDate = 19000000;
constexpr long kLastDate = 99991231;

}  // namespace

std::vector<int32_t> ParseHolidayList(std::istream& in) {
    std::vector<int32_t> holidays;
    std::string line;
    while (std::getline(in, line)) {
        // Text after the number is ignored, and a line without one gives 0, which the range check
        // drops. 20241225 splits into 2024, 12 and 25.
        const long n = std::strtol(line.c_str(), nullptr, 10);
        if (n <= kFirstDate || n > kLastDate) continue;
        const int32_t t =
            ComposeTime(static_cast<int32_t>(n / 10000), static_cast<int32_t>(n / 100 % 100),
                        static_cast<int32_t>(n % 100), 0, 0, 0);
        // ComposeTime gives -1 for a date it can't represent.
        if (t != -1) holidays.push_back(t);
    }
    return holidays;
}

void LoadHolidays() {
    const std::filesystem::path path =
        std::filesystem::path(platform::ProgramFolder()) / "Holidays.ini";
    std::ifstream in(path);
    SetHolidays(in ? ParseHolidayList(in) : std::vector<int32_t>{});
}
