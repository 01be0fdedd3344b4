/*
 * Feeds text to ParseHolidayList and checks the midnight time values it returns, then lets
 * LoadHolidays do the same from a file in the program folder. The loaded dates are read back
 * through GetHolidays, state that outlives a single test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "plotmere/core/series/holidays.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/server/holiday_file.h"

namespace {

TEST(HolidayFile, ParsesDatesInFileOrder) {
    std::istringstream in(
        "20261225\n"
        "20260101\r\n"
        "; a comment\n"
        "19000000\n"
        "19500704\n"  // before time values begin
        "\n"
        "20260525 Memorial Day\n"
        "123\n");
    // Kept dates stay in file order, unsorted; a carriage return or text after the eight digits
    // does no harm.
    EXPECT_EQ(ParseHolidayList(in), (std::vector<int32_t>{ComposeTime(2026, 12, 25, 0, 0, 0),
                                                          ComposeTime(2026, 1, 1, 0, 0, 0),
                                                          ComposeTime(2026, 5, 25, 0, 0, 0)}));
}

TEST(HolidayFile, LoadsFromTheProgramFolder) {
    const TempFolder temp("holidays");
    const auto& folder = temp.Path();
    platform::ScopedProgramFolder scoped(folder.string());
    LoadHolidays();
    EXPECT_TRUE(GetHolidays()->empty());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next load.
    std::ofstream(folder / "Holidays.ini") << "20260703\n20261126\n";
    LoadHolidays();
    EXPECT_EQ(*GetHolidays(), (std::vector<int32_t>{ComposeTime(2026, 7, 3, 0, 0, 0),
                                                    ComposeTime(2026, 11, 26, 0, 0, 0)}));
    SetHolidays({});
}

TEST(HolidayFile, RandomInputNeverCrashes) {
    std::mt19937 rng(42);
    const std::string alphabet = "0123456789\n\r -+ x2019";
    for (int i = 0; i < 3000; ++i) {
        std::string text(rng() % 200, ' ');
        for (char& c : text)
            c = rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
        std::istringstream in(text);
        // Whatever is accepted must be a whole day: 86400 seconds, no time of day left over.
        for (const int32_t t : ParseHolidayList(in)) ASSERT_EQ(t % 86400, 0) << text;
    }
}

}  // namespace
