/*
 * Checks time zone conversion against the platform's own zone database and against hand-worked
 * times. The helpers move between Unix seconds and SystemTime, so that expected values can be
 * computed as plain integers. The Eastern tests cover the built-in rule, the rule read from the
 * machine registry and the fallback between them; the rest cover refused input, a zone without
 * daylight time, a southern zone and random records. The loaded Eastern zone is shared state, so
 * the test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/machine_registry.h"
#include "platform/base/time_zone_database.h"
#include "plotmere/core/time/eastern_time_zone.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/core/time/time_zone_conversion.h"

namespace {

using platform::SystemTime;
using platform::TimeZoneInfo;

// Seconds from the start of 1601, where file times begin, to the start of 1970: 134774 days of
// 86400 seconds.
constexpr int64_t kUnixEpochIn1601 = 11644473600;

// File times count units of 100 nanoseconds, hence the factor of 10000000. A failed conversion
// marks the test as failed but lets it run on.
SystemTime FromUnix(int64_t seconds) {
    SystemTime st;
    EXPECT_TRUE(FileTimeToSystemTime((seconds + kUnixEpochIn1601) * 10000000, &st));
    return st;
}

int64_t ToUnix(const SystemTime& st) {
    int64_t ft = 0;
    EXPECT_TRUE(SystemTimeToFileTime(st, &ft));
    return ft / 10000000 - kUnixEpochIn1601;
}

// Goes through ComposeTime, so it only works for dates that fit its 32-bit range, from 1969 to
// January 2038.
SystemTime Civil(int y, int mo, int d, int h, int mi) {
    return FromUnix(ComposeTime(y, mo, d, h, mi, 0));
}

// Every quarter hour of the weeks around both US transitions, 2007-2037.
std::vector<int64_t> InstantsAroundTransitions() {
    std::vector<int64_t> instants;
    for (int year = 2007; year <= 2037; ++year) {
        // The second Sunday of March falls on the 8th to 14th and the first Sunday of November on
        // the 1st to 7th. The end day is excluded, so each range runs at least a full day past the
        // change.
        for (const auto [month, from, to] : {std::array{3, 1, 16}, std::array{11, 1, 9}}) {
            const int64_t start = ComposeTime(year, month, from, 0, 0, 0);
            const int64_t end = ComposeTime(year, month, to, 0, 0, 0);
            for (int64_t t = start; t < end; t += 900) instants.push_back(t);
        }
    }
    return instants;
}

TEST(EasternTimeZone, BuiltInRuleMatchesTheSystemsNewYorkRules) {
    const TimeZoneInfo eastern = BuiltInEasternTimeZone();
    const std::vector<int64_t> instants = InstantsAroundTransitions();
    const std::vector<int32_t> offsets = platform::UtcOffsetsInZone("America/New_York", instants);
    ASSERT_EQ(offsets.size(), instants.size());
    // A repeated local hour is read as daylight time, its first occurrence: the
    // local time read as daylight time must be a daylight instant in New York.
    std::vector<int64_t> asDaylight;
    // Adding the offset gives local time, and adding 14400 reads that as UTC-4. On 2026-11-01,
    // 06:30 UTC is 1:30 standard time, which read as daylight time is 05:30 UTC.
    for (size_t i = 0; i < instants.size(); ++i)
        asDaylight.push_back(instants[i] + offsets[i] + 14400);
    const std::vector<int32_t> daylightOffsets =
        platform::UtcOffsetsInZone("America/New_York", asDaylight);
    int failures = 0;
    std::string first;
    for (size_t i = 0; i < instants.size(); ++i) {
        SystemTime local, back;
        const bool ok = UtcToLocalTime(&eastern, FromUnix(instants[i]), &local) &&
                        ToUnix(local) - instants[i] == offsets[i] &&
                        LocalToUtcTime(&eastern, local, &back);
        // The local hour is repeated when the instant is in standard time but its daylight reading
        // falls in daylight time. The way back then lands on the first occurrence, one hour early:
        // 06:30 UTC comes back as 05:30.
        const bool repeated = offsets[i] == -18000 && daylightOffsets[i] == -14400;
        const int64_t expectedBack = repeated ? instants[i] - 3600 : instants[i];
        // ok is tested first, so back is not read when a conversion failed.
        if ((!ok || ToUnix(back) != expectedBack) && failures++ == 0)
            first = std::to_string(instants[i]);
    }
    EXPECT_EQ(failures, 0) << "first failing UTC instant " << first;
}

TEST(EasternTimeZone, SkippedAndRepeatedLocalHours) {
    const TimeZoneInfo eastern = BuiltInEasternTimeZone();
    SystemTime utc;
    // 2:30 on the spring Sunday doesn't exist; it is read as daylight time.
    ASSERT_TRUE(LocalToUtcTime(&eastern, Civil(2026, 3, 8, 2, 30), &utc));
    // Daylight time is UTC-4, so 2:30 gives 6:30; read as standard time it would give 7:30.
    EXPECT_EQ(utc, Civil(2026, 3, 8, 6, 30));
    ASSERT_TRUE(LocalToUtcTime(&eastern, Civil(2026, 3, 8, 1, 59), &utc));
    // The last minute before the change is still UTC-5, so 1:59 gives a later instant than the
    // skipped 2:30 does.
    EXPECT_EQ(utc, Civil(2026, 3, 8, 6, 59));
    ASSERT_TRUE(LocalToUtcTime(&eastern, Civil(2026, 11, 1, 1, 30), &utc));
    // 1:30 happens twice on this day, at 5:30 and 6:30 UTC; the first is taken.
    EXPECT_EQ(utc, Civil(2026, 11, 1, 5, 30));
    ASSERT_TRUE(LocalToUtcTime(&eastern, Civil(2026, 11, 1, 2, 0), &utc));
    // 2:00 happens once, in standard time. Local 1:59 gives 5:59 UTC, so no local time converts to
    // the hour from 6:00 up to 7:00.
    EXPECT_EQ(utc, Civil(2026, 11, 1, 7, 0));
}

// Compares the offsets and change dates only; the zone names are left out.
TEST(EasternTimeZone, SystemRuleOfNewYorkIsTheBuiltInOne) {
    const TimeZoneInfo system = platform::ZoneRuleForYear("America/New_York", 2030);
    const TimeZoneInfo builtIn = BuiltInEasternTimeZone();
    EXPECT_EQ(system.bias, builtIn.bias);
    EXPECT_EQ(system.daylightBias, builtIn.daylightBias);
    EXPECT_EQ(system.standardDate, builtIn.standardDate);
    EXPECT_EQ(system.daylightDate, builtIn.daylightDate);
}

// Builds a null-terminated string of 16-bit little-endian characters. The high byte is fixed at 0,
// so the input must be ASCII.
std::vector<uint8_t> Wide(const std::string& s) {
    std::vector<uint8_t> bytes;
    for (const char c : s) bytes.insert(bytes.end(), {static_cast<uint8_t>(c), 0});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

TEST(EasternTimeZone, ReadsTheMachineKeyElseFallsBack) {
    // Holds only while no earlier test has left another zone loaded.
    EXPECT_EQ(GetEasternTimeZone(), BuiltInEasternTimeZone());
    // The pre-2007 rule: first Sunday of April to last Sunday of October.
    const std::vector<uint8_t> tzi = {
        0x2C, 0x01, 0,  0, 0, 0, 0, 0, 0xC4, 0xFF, 0xFF, 0xFF,               // 300, 0, -60
        0,    0,    10, 0, 0, 0, 5, 0, 2,    0,    0,    0,    0, 0, 0, 0,   // standard date
        0,    0,    4,  0, 0, 0, 1, 0, 2,    0,    0,    0,    0, 0, 0, 0};  // daylight date
    platform::SetMachineValueForTesting(kEasternTimeZoneKey, "TZI", tzi);
    platform::SetMachineValueForTesting(kEasternTimeZoneKey, "Std", Wide("Eastern Standard Time"));
    platform::SetMachineValueForTesting(kEasternTimeZoneKey, "Dlt", Wide("Eastern Daylight Time"));
    // Setting machine values changes nothing by itself; GetEasternTimeZone gives the new rule only
    // after this load.
    LoadEasternTimeZone();
    const TimeZoneInfo zone = GetEasternTimeZone();
    EXPECT_EQ(zone.bias, 300);
    EXPECT_EQ(zone.daylightBias, -60);
    EXPECT_EQ(zone.standardDate.month, 10);
    // Day 5 stands for the last such weekday of the month, not the fifth.
    EXPECT_EQ(zone.standardDate.day, 5);
    EXPECT_EQ(zone.daylightDate.month, 4);
    EXPECT_EQ(zone.standardName, "Eastern Standard Time");
    EXPECT_EQ(zone.daylightName, "Eastern Daylight Time");
    SystemTime utc;
    ASSERT_TRUE(LocalToUtcTime(&zone, Civil(2006, 4, 1, 12, 0), &utc));
    // Daylight time began on April 2 in 2006 under the loaded rule, so noon is UTC-5. The built-in
    // rule would already be in daylight time and give 16:00.
    EXPECT_EQ(utc, Civil(2006, 4, 1, 17, 0));  // still standard time under the old rule

    // A value of the wrong size is no rule: the built-in one stands.
    platform::SetMachineValueForTesting(kEasternTimeZoneKey, "TZI", {1, 2, 3});
    LoadEasternTimeZone();
    EXPECT_EQ(GetEasternTimeZone(), BuiltInEasternTimeZone());
    // Clearing the values is not enough: without the second load, the zone held in memory would
    // not follow them.
    platform::ClearMachineValuesForTesting();
    LoadEasternTimeZone();
}

TEST(TimeZoneConversion, InvalidZonesAndTimes) {
    TimeZoneInfo zone = BuiltInEasternTimeZone();
    SystemTime out;
    // One date without a month while the other has one is refused. Both without a month, as in the
    // Tokyo zone below, means no daylight time.
    zone.standardDate.month = 0;
    EXPECT_FALSE(UtcToLocalTime(&zone, Civil(2026, 1, 1, 0, 0), &out));
    zone = BuiltInEasternTimeZone();
    zone.daylightDate.day = 6;  // no sixth occurrence
    EXPECT_FALSE(LocalToUtcTime(&zone, Civil(2026, 1, 1, 0, 0), &out));
    // The daylight date still asks for a sixth occurrence here, so a year in the standard date
    // alone is enough to lift that check.
    zone.standardDate.year = 2026;  // an absolute standard date needs no occurrences
    EXPECT_TRUE(LocalToUtcTime(&zone, Civil(2026, 1, 1, 0, 0), &out));

    SystemTime bad = Civil(2026, 2, 1, 0, 0);
    // 2026 is not a leap year. The day is changed afterwards because Civil can only build dates
    // that exist.
    bad.day = 29;
    EXPECT_FALSE(UtcToLocalTime(&zone, bad, &out));

    // A zone without daylight time only shifts by its bias.
    TimeZoneInfo tokyo;
    // The bias is in minutes and is what must be added to local time to get UTC, so zones east of
    // Greenwich have a negative one. 20:00 UTC plus 9 hours is 5:00 the next day.
    tokyo.bias = -540;
    ASSERT_TRUE(UtcToLocalTime(&tokyo, Civil(2026, 7, 1, 20, 0), &out));
    EXPECT_EQ(out, Civil(2026, 7, 2, 5, 0));
}

TEST(TimeZoneConversion, SouthernZoneKeepsDaylightTimeAcrossTheNewYear) {
    const TimeZoneInfo sydney = platform::ZoneRuleForYear("Australia/Sydney", 2026);
    // Mid-January and July, and the last minute before and the first minute of each change. On
    // April 4, 15:59 UTC is 2:59 at UTC+11 and 16:00 UTC is 2:00 at UTC+10.
    const int64_t instants[] = {
        ComposeTime(2026, 1, 15, 0, 0, 0),   ComposeTime(2026, 4, 4, 15, 59, 0),
        ComposeTime(2026, 4, 4, 16, 0, 0),   ComposeTime(2026, 7, 1, 0, 0, 0),
        ComposeTime(2026, 10, 3, 15, 59, 0), ComposeTime(2026, 10, 3, 16, 0, 0)};
    const auto offsets = platform::UtcOffsetsInZone("Australia/Sydney", instants);
    for (size_t i = 0; i < std::size(instants); ++i) {
        SystemTime local;
        ASSERT_TRUE(UtcToLocalTime(&sydney, FromUnix(instants[i]), &local));
        EXPECT_EQ(ToUnix(local) - instants[i], offsets[i]) << instants[i];
    }
}

TEST(EasternTimeZone, RandomTziRecordsNeverCrash) {
    // The fixed seed gives the same records on every run, so a crash can be repeated.
    std::mt19937 rng(1234);
    int converted = 0;
    for (int i = 0; i < 3000; ++i) {
        // Every 50th record gets a length that is a multiple of 10 below 60, so never the valid
        // 44.
        std::vector<uint8_t> bytes(i % 50 == 0 ? i % 60 : 44);
        // About a quarter of the bytes are drawn from 0 to 12, so that more records hold plausible
        // months and days.
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 13 : rng());
        const auto zone = ParseTziRecord(bytes);
        if (!zone) continue;
        SystemTime out;
        converted +=
            UtcToLocalTime(&*zone, Civil(2000 + i % 30, 1 + i % 12, 1 + i % 28, 12, 0), &out);
        converted +=
            LocalToUtcTime(&*zone, Civil(2000 + i % 30, 1 + i % 12, 1 + i % 28, 12, 0), &out);
    }
    // Guards against a run in which every record was refused and no conversion was exercised.
    EXPECT_GT(converted, 0);
}

}  // namespace
