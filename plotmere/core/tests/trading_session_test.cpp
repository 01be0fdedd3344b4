/*
 * Checks the trading session record: its defaults, its one-line description, its storage in a
 * tagged file and the shift of its hours between Eastern and local time. Start and end are seconds
 * after midnight, and -1 means automatic. The time zone tests pin the local clock first, because
 * the shift depends on the current date and zone.
 */
#include <gtest/gtest.h>

#include <string>

#include "plotmere/core/sessions/session_time_zone.h"
#include "plotmere/core/sessions/trading_session.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/session_test_support.h"
#include "plotmere/core/tests/tagged_bytes.h"

namespace {

TEST(TradingSession, NewRecordIsEmptyAndAutomatic) {
    const CTradingSession s;
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.autoType, -1);
    EXPECT_EQ(s.start, -1);
    EXPECT_EQ(s.end, -1);
}

TEST(TradingSession, Describe) {
    // Start and end both -1 read as Auto and both 0 as 24 Hour. 60300 is 16:45 and 58500 is 16:15,
    // so a session may end earlier in the day than it starts. An empty symbol or a type of -1 is
    // left out, and a type without a name is shown as its number.
    const struct {
        CTradingSession session;
        const char* text;
    } cases[] = {
        {Session("Auto", "", -1, -1, -1), "Auto : Auto"},
        {Session("24 Hour", "", -1, 0, 0), "24 Hour : 24 Hour"},
        {Session("Default", "", -1, 34200, 57600), "Default : 9:30 - 16:00"},
        {Session("Globex", "", -1, 60300, 58500), "Globex : 16:45 - 16:15"},
        {Session("Default Future", "", 2, 34200, 58500),
         "Default Future : 9:30 - 16:15 : Auto Type : Futures"},
        {Session("Mine", "ES", 8, 0, 0),
         "Mine : 24 Hour : Auto Symbol : ES : Auto Type : Seasonality Pairs"},
        {Session("Newer", "", 12, 0, 0), "Newer : 24 Hour : Auto Type : 12"},
    };
    for (const auto& c : cases) {
        std::string text;
        c.session.Describe(text);
        EXPECT_EQ(text, c.text);
    }
}

using TradingSessionFile = TaggedFileTest;

TEST_F(TradingSessionFile, SaveAndLoad) {
    const std::string path = PathOf("session.cfg");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        Session("Globex", "ES", 2, 60300, 58500).Save(file);
        // A newer writer's group: items reordered, an unknown item, a group of its own.
        file.BeginGroup();
        // Load must match items by number and not by position: 345 is the end, 344 the start and
        // 212 the name.
        file.WriteInt(345, 57600);
        file.WriteDouble(999, 1.5);
        file.WriteInt(344, 34200);
        file.WriteString(212, "Reordered");
        // The inner group reuses 212 for an integer; it must be skipped whole and not taken as the
        // session's name.
        file.BeginGroup();
        file.WriteInt(212, 7);
        file.EndGroup();
        file.EndGroup();
        file.Close();
    }
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    CTradingSession first, second, missing;
    ASSERT_TRUE(first.Load(file));
    EXPECT_EQ(first.name, "Globex");
    EXPECT_EQ(first.autoSymbol, "ES");
    EXPECT_EQ(first.autoType, 2);
    EXPECT_EQ(first.start, 60300);
    EXPECT_EQ(first.end, 58500);
    ASSERT_TRUE(second.Load(file));
    EXPECT_EQ(second.name, "Reordered");
    // Items the group lacks read as they do in a new record.
    EXPECT_EQ(second.autoSymbol, "");
    EXPECT_EQ(second.autoType, -1);
    EXPECT_EQ(second.start, 34200);
    EXPECT_EQ(second.end, 57600);
    // Both groups are used up, so a third load reports failure.
    EXPECT_FALSE(missing.Load(file));
    file.Close();
}

class SessionTimeZone : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a pinned clock does not reach later tests.
    void TearDown() override { UnpinLocalClock(); }
    static void Pin(const char* zone, uint16_t year, uint16_t month, uint16_t day) {
        PinLocalClock(zone, platform::SystemTime{year, month, 0, day, 10, 0, 0, 0});
    }
};

TEST_F(SessionTimeZone, EasternWindowsInOtherZonesByTodaysRules) {
    const struct {
        const char* zone;
        uint16_t month;
        int32_t start, end;  // local times of 9:30 - 16:00 Eastern
    } cases[] = {
        {"America/New_York", 7, 34200, 57600},
        {"America/Chicago", 7, 30600, 54000},
        {"Europe/London", 7, 52200, 75600},
        // Between the US and the European changes the gap is an hour shorter.
        {"Europe/London", 3, 48600, 72000},
        {"Asia/Tokyo", 7, 81000, 18000},  // over midnight
        {"Asia/Tokyo", 1, 84600, 21600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " month " + std::to_string(c.month));
        // March 20, 2026 lies after the US change on the 8th and before the European one on the
        // 29th. London is then 4 hours ahead of New York, not 5, and 9:30 becomes 13:30, or 48600.
        Pin(c.zone, 2026, c.month, c.month == 3 ? 20 : 15);
        int32_t start = 34200, end = 57600;
        ConvertSessionToLocal(start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        // Starts from the local values just computed, so the Tokyo rows also test the way back
        // over midnight: 5:00 less 13 hours must give 16:00 and not a negative time.
        ConvertSessionToEastern(start, end);
        EXPECT_EQ(start, 34200);
        EXPECT_EQ(end, 57600);
    }
}

TEST_F(SessionTimeZone, SecondsDroppedAndAutomaticKept) {
    Pin("America/Chicago", 2026, 1, 15);
    // 34259 is 9:30:59. The result is exactly 8:30, not 8:30:59, and the -1 must not be shifted
    // like a time of day.
    int32_t start = 34259, end = -1;
    ConvertSessionToLocal(start, end);
    EXPECT_EQ(start, 30600);
    EXPECT_EQ(end, -1);
}

}  // namespace
