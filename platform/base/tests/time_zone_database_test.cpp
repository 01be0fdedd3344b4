/*
 * Checks the yearly rules and offsets derived from the system's time-zone database against known
 * zones, then the hooks that pin the zone, the clock and machine values. The pinned values are
 * shared by the whole process, so each test puts back the default before it ends. The zone cases
 * need the named zones installed on the machine.
 */
#include <gtest/gtest.h>

#include "platform/base/machine_registry.h"
#include "platform/base/time_zone_database.h"
#include "platform/base/wall_clock.h"

namespace platform {
namespace {

// A relative date, not a calendar one: weekday 0 is Sunday, and occurrence 5 means the last in the
// month. Fields not set here keep their defaults and take part in the comparison.
SystemTime Rule(uint16_t month, uint16_t weekday, uint16_t occurrence, uint16_t hour) {
    SystemTime st;
    st.month = month;
    st.dayOfWeek = weekday;
    st.day = occurrence;
    st.hour = hour;
    return st;
}

TEST(TimeZoneDatabase, YearlyRulesOfDatabaseZones) {
    struct Case {
        const char* zone;
        // Minutes to add to local time to reach UTC, so zones west of Greenwich are positive: New
        // York's UTC-5 is 300. The daylight bias comes on top, giving 240 in summer.
        int32_t bias, daylightBias;
        SystemTime daylightDate, standardDate;
    };
    const Case cases[] = {
        // Second Sunday of March to first Sunday of November, both at 2:00 local.
        {"America/New_York", 300, -60, Rule(3, 0, 2, 2), Rule(11, 0, 1, 2)},
        // Last Sunday of March at 1:00 GMT to last Sunday of October at 2:00 BST.
        {"Europe/London", 0, -60, Rule(3, 0, 5, 1), Rule(10, 0, 5, 2)},
        // Southern hemisphere: daylight from October into April.
        {"Australia/Sydney", -600, -60, Rule(10, 0, 1, 2), Rule(4, 0, 1, 3)},
        {"Asia/Tokyo", -540, 0, SystemTime{}, SystemTime{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const TimeZoneInfo zone = ZoneRuleForYear(c.zone, 2026);
        EXPECT_EQ(zone.bias, c.bias);
        EXPECT_EQ(zone.standardBias, 0);
        EXPECT_EQ(zone.daylightBias, c.daylightBias);
        EXPECT_EQ(zone.daylightDate, c.daylightDate);
        EXPECT_EQ(zone.standardDate, c.standardDate);
    }
    // The names are the C library's abbreviations, not long descriptions.
    EXPECT_EQ(ZoneRuleForYear("America/New_York", 2026).daylightName, "EDT");
}

TEST(TimeZoneDatabase, OffsetsOfNamedZoneAtInstants) {
    // 2026-03-08 06:59:59 and 07:00:00 UTC straddle New York's spring change.
    const int64_t utc[] = {1772953199, 1772953200};
    const std::vector<int32_t> offsets = UtcOffsetsInZone("America/New_York", utc);
    // Five hours west before the change and four from its very second on.
    EXPECT_EQ(offsets, (std::vector<int32_t>{-18000, -14400}));
}

TEST(TimeZoneDatabase, PinnedLocalZoneAndClock) {
    TimeZoneInfo pinned;
    pinned.bias = 480;
    SetLocalTimeZoneForTesting(pinned);
    EXPECT_EQ(LocalTimeZone(), pinned);
    SetLocalTimeZoneForTesting(std::nullopt);

    SystemTime now{2026, 7, 3, 2, 13, 45, 10, 500};
    SetLocalNowForTesting(now);
    EXPECT_EQ(LocalNow(), now);
    // Today follows the pinned clock, with the time of day cleared.
    EXPECT_EQ(Today(), (SystemTime{2026, 7, 3, 2, 0, 0, 0, 0}));
    SetLocalNowForTesting(std::nullopt);
    // Only a lower bound can be checked once the real clock is back.
    EXPECT_GE(LocalNow().year, 2024);
}

TEST(MachineRegistry, NotFoundUnlessInjected) {
    EXPECT_FALSE(ReadMachineValue("SOFTWARE\\X", "TZI"));
    SetMachineValueForTesting("SOFTWARE\\X", "TZI", {1, 2, 3});
    EXPECT_EQ(ReadMachineValue("SOFTWARE\\X", "TZI"), (std::vector<uint8_t>{1, 2, 3}));
    // A value is found by key and name together; sharing the key is not enough.
    EXPECT_FALSE(ReadMachineValue("SOFTWARE\\X", "Std"));
    ClearMachineValuesForTesting();
    EXPECT_FALSE(ReadMachineValue("SOFTWARE\\X", "TZI"));
}

}  // namespace
}  // namespace platform
