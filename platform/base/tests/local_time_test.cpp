#include "platform/base/local_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// Pins the zone to one the time-zone database knows, restoring the previous one afterwards.
class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz) m_oldTz = tz;
        setenv("TZ", "America/New_York", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadTz) {
            setenv("TZ", m_oldTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(LocalTimeTest, FollowsTheZoneDatabaseAcrossDaylightSaving) {
    // 2026-01-15 17:30:05 UTC is 12:30:05 EST; 2026-07-15 17:30:05 UTC is 13:30:05 EDT.
    const auto winter = platform::ToLocalTime(1768498205);
    ASSERT_TRUE(winter.has_value());
    EXPECT_EQ(winter->year, 2026);
    EXPECT_EQ(winter->month, 1);
    EXPECT_EQ(winter->day, 15);
    EXPECT_EQ(winter->hour, 12);
    EXPECT_EQ(winter->minute, 30);
    EXPECT_EQ(winter->second, 5);
    EXPECT_EQ(winter->weekday, 4);
    EXPECT_FALSE(winter->daylight);
    const auto summer = platform::ToLocalTime(1784136605);
    ASSERT_TRUE(summer.has_value());
    EXPECT_EQ(summer->hour, 13);
    EXPECT_TRUE(summer->daylight);
}

TEST_F(LocalTimeTest, LocalWallClockBackToUtc) {
    platform::LocalTime winter{2026, 1, 15, 12, 30, 5};
    EXPECT_EQ(platform::LocalToUtcSeconds(winter), 1768498205);
    platform::LocalTime summer{2026, 7, 15, 13, 30, 5};
    EXPECT_EQ(platform::LocalToUtcSeconds(summer), 1784136605);
    // Hour 24 rolls into the next day; 1969-12-31 18:59:59 EST is -1, not a failure.
    platform::LocalTime midnight{2026, 1, 14, 24, 0, 0};
    EXPECT_EQ(platform::LocalToUtcSeconds(midnight), 1768453200);
    platform::LocalTime beforeEpoch{1969, 12, 31, 18, 59, 59};
    EXPECT_EQ(platform::LocalToUtcSeconds(beforeEpoch), -1);
}

TEST_F(LocalTimeTest, EveryHourOfAYearComesBack) {
    // 2026 from New Year in steps of 1 h 1 min; the hour repeated in November reads either way.
    for (std::int64_t utc = 1767243600; utc < 1767243600 + 366 * 86400; utc += 3660) {
        const auto local = platform::ToLocalTime(utc);
        ASSERT_TRUE(local.has_value());
        const auto back = platform::LocalToUtcSeconds(*local);
        ASSERT_TRUE(back.has_value());
        if (*back == utc) continue;
        EXPECT_EQ(std::abs(*back - utc), 3600) << utc;
        EXPECT_EQ(local->month, 11) << utc;
    }
    // 02:30 on 2026-03-08 doesn't exist there: an instant next to the change.
    platform::LocalTime skipped{2026, 3, 8, 2, 30, 0};
    const auto instant = platform::LocalToUtcSeconds(skipped);
    ASSERT_TRUE(instant.has_value());
    EXPECT_LE(std::abs(*instant - 1772955000), 3600);
}

TEST_F(LocalTimeTest, FormatsWithStrftime) {
    EXPECT_EQ(platform::FormatLocalTime(1768498205, "%Y/%m/%d %X"), "2026/01/15 12:30:05");
    EXPECT_EQ(platform::FormatLocalTime(1768498205, nullptr), "");
}

}  // namespace
