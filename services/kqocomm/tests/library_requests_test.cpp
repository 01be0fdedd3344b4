/*
 * Sends requests through the vendor library to a service running in the same process and checks
 * the reply records at fixed byte offsets. A table pairs a call with the record kind it must bring
 * back and a check of the contents; one parameterised test walks that table over a single
 * connection for each compression setting. The other tests cover resumed monitors, the time zone,
 * a client's own pace and the change of day. Time stands still unless a test moves m_steadyMs or
 * m_utcSeconds, so a test first reads the replies already due and then moves a clock to make
 * ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "kqoapi/api/admin_exports.h"
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "services/kqocomm/tests/library_client.h"
#include "services/market/calendar.h"

namespace kqocomm {
namespace {

using test::kLibraryRequestId;
using test::LibraryClientTest;
using test::ReplyRecord;

// 32-byte security slots as the library takes them.
struct Slots {
    explicit Slots(std::initializer_list<const char*> securities) : bytes(32 * securities.size()) {
        size_t i = 0;
        // The vector starts zeroed and at most 31 characters are copied, so a slot always ends in
        // a zero. In kTwo the first name starts at byte 0 and the second at byte 32.
        for (const char* security : securities) std::strncpy(&bytes[32 * i++], security, 31);
    }
    const char* data() const { return bytes.data(); }
    std::vector<char> bytes;
};

// One request export, the kind its reply reads as and what the record must show.
struct ExportCase {
    const char* name;
    // Returns the request id the library gave out, which must be above zero for the reply to be
    // matched to it.
    std::function<int(kqoapi::bMonitor*)> send;
    int kind;
    // Runs only once the record's kind has matched, since the offsets it reads depend on the kind.
    std::function<void(const ReplyRecord&)> check;
};

// One known and one unknown security, so that a single reply shows how both are answered.
const Slots kTwo{"ACME Stock", "NONE Stock"};
const Slots kOne{"PMX Index"};
const int kKeys[] = {730, 730};
const int kCurrencies[] = {1, 1};
const int kFields[] = {1366, 1};

// Items follow a 16-byte head, so with 224-byte items the second starts at 240, and with 336-byte
// items at 352. An item begins with its status word; nameAt is the name's offset within the item.
// A failed ASSERT leaves only this helper, not the test that called it.
void HeaderItems(const ReplyRecord& r, size_t itemSize, size_t nameAt) {
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Text(16 + nameAt), "ACME INDUSTRIES");
    EXPECT_EQ(r.Word(16), 0);
    EXPECT_EQ(r.Word(16 + itemSize), -1);  // the unknown one
}

// The ids are four-byte words from offset 16. The unknown security must get a positive id too, as
// the callers that pass kTwo show.
void MonitorIds(const ReplyRecord& r, int count) {
    ASSERT_EQ(r.Count(), count);
    for (int i = 0; i < count; ++i) EXPECT_GT(r.Word(16 + 4 * i), 0);
}

// Reads the layout shared by the three history exports that take several securities: the two
// dimensions at 16 and 20, a status word for each security, the point counts, then the offsets of
// the runs. The statuses at 24 and 28 and the count at 32 are fixed positions, so the helper fits
// exactly two securities.
void HistoryPoints(const ReplyRecord& r, int securities, int fields) {
    EXPECT_EQ(r.Status(), 0);
    EXPECT_EQ(r.Word(16), securities);
    EXPECT_EQ(r.Word(20), fields);
    EXPECT_EQ(r.Word(24), 0);   // ACME
    EXPECT_EQ(r.Word(28), -1);  // NONE: unknown
    const int32_t acmeOpens = r.Word(32);
    // The range holds 248 weekdays, so one bar a day gives well over 200 points.
    EXPECT_GT(acmeOpens, 200);
    EXPECT_EQ(r.Count(), securities * (fields + 2) + acmeOpens + 2);
    // With two securities and one field this is 16 + 8 + 4 * 2 * 2 = 40, just past two statuses
    // and two counts. The word there is itself an offset from the start of the record, which is
    // why it is used below without adding 16.
    const int32_t first = r.Word(16 + 8 + 4 * securities * (fields + 1));
    ASSERT_GT(first, 0);
    EXPECT_EQ(r.Word(first), 20250101);  // the first weekday of the range
    EXPECT_GT(r.Double(first + 8), 1.0);
}

std::vector<ExportCase> ExportCases() {
    // From two hours before the pinned moment up to it, in steps of five minutes: 7200 / 300 = 24
    // bars, the number the gettimeseriesx check expects. The moment, 1765544400, still fits an
    // int.
    const int parameters[] = {static_cast<int>(test::kLibraryTestNow - 7200),
                              static_cast<int>(test::kLibraryTestNow), 5, 0};
    const int rawTicks[] = {static_cast<int>(test::kLibraryTestNow - 600),
                            static_cast<int>(test::kLibraryTestNow),
                            0,
                            2,
                            4,
                            2};
    // Static, because the lambdas that use these arrays capture nothing and run after this
    // function has returned. The two arrays above are locals and are captured by copy instead.
    static const int kDataFields[] = {2000, 2002, 6996, 1, 42};
    static const int kOneField[] = {2000};
    static const int kIds[] = {5, 6};
    static const int kEntitlementValues[] = {1, 2};
    return {
        {"getheader", [](auto* c) { return kqo_getheader(c, 2, kTwo.data()); }, 1,
         [](const ReplyRecord& r) { HeaderItems(r, 224, 184); }},
        {"getheaderx", [](auto* c) { return kqo_getheaderx(c, 0, 1, 2, kTwo.data()); }, 38,
         [](const ReplyRecord& r) { HeaderItems(r, 336, 264); }},
        {"getheader_typed", [](auto* c) { return kqo_getheader_typed(c, 2, kKeys, kTwo.data()); },
         15, [](const ReplyRecord& r) { HeaderItems(r, 224, 184); }},
        {"getheader_typedx", [](auto* c) { return kqo_getheader_typedx(c, 2, kKeys, kTwo.data()); },
         39,
         [](const ReplyRecord& r) {
             HeaderItems(r, 336, 264);
             EXPECT_EQ(r.Word(16 + 312), 240);  // the extension item of a version-2 record
         }},
        {"tickmntr", [](auto* c) { return kqo_tickmntr(c, 2, kTwo.data()); }, 2,
         [](const ReplyRecord& r) { MonitorIds(r, 2); }},
        {"tickmntrx", [](auto* c) { return kqo_tickmntrx(c, 1, kTwo.data(), 1); }, 50,
         [](const ReplyRecord& r) { MonitorIds(r, 1); }},
        {"tickmntr_typed", [](auto* c) { return kqo_tickmntr_typed(c, 2, kKeys, kTwo.data()); }, 16,
         [](const ReplyRecord& r) { MonitorIds(r, 2); }},
        {"tickmntr_typedx", [](auto* c) { return kqo_tickmntr_typedx(c, 2, kKeys, kTwo.data()); },
         49, [](const ReplyRecord& r) { MonitorIds(r, 2); }},
        {"tickmntr_enhanced",
         [](auto* c) { return kqo_tickmntr_enhanced(c, 2, kKeys, kTwo.data(), 2, kFields, 1); }, 68,
         [](const ReplyRecord& r) {
             MonitorIds(r, 2);
             EXPECT_EQ(r.Word(16 + 40), 2);  // fields the monitor took
             EXPECT_EQ(r.Word(16 + 48), 0);
         }},
        {"stopmntr_enhanced", [](auto* c) { return kqo_stopmntr_enhanced(c, 2, kIds, 1, kFields); },
         69,
         [](const ReplyRecord& r) {
             ASSERT_EQ(r.Count(), 2);
             // The second id of kIds, echoed back.
             EXPECT_EQ(r.Word(20), 6);
         }},
        {"gettimeseries",
         [](auto* c) {
             return kqo_gettimeseries(c, "ACME Stock",
                                      static_cast<int>(test::kLibraryTestNow - 600), 0);
         },
         7,
         [](const ReplyRecord& r) {
             // A count of 10 over 600 seconds means one trade a minute at the pinned market.
             ASSERT_EQ(r.Count(), 10);  // the last ten minutes' trades
             // In this kind of record the items start at 240 and take 40 bytes each, with the type
             // at 4 and the value at 24 within the item.
             EXPECT_EQ(r.Word(240 + 4), 1);
             EXPECT_GT(r.Double(240 + 24), 1.0);
         }},
        {"getticks", [](auto* c) { return kqo_getticks(c, "PMX Index"); }, 7,
         [](const ReplyRecord& r) { EXPECT_GT(r.Count(), 60); }},
        {"gettimeseriesx",
         [parameters](auto* c) {
             return kqo_gettimeseriesx(c, "ACME Stock", 730, 18, 2, parameters);
         },
         30,
         [](const ReplyRecord& r) {
             // Twenty-four five-minute bars, five items each (the time record makes none).
             ASSERT_EQ(r.Count(), 24 * 5);
             // The first bar opens with its open (45), followed by its high (9) in the next
             // 40-byte item.
             EXPECT_EQ(r.Word(240 + 4), 45);
             EXPECT_EQ(r.Word(240 + 40 + 4), 9);
         }},
        {"gethistory",
         [](auto* c) { return kqo_gethistory(c, "ACME Stock", 1, 20250101, 20251212, 1, 50); }, 8,
         [](const ReplyRecord& r) {
             ASSERT_EQ(r.Count(), 50);
             // Points take 16 bytes, so the fiftieth is at 16 + 16 * 49 = 800. The range has many
             // more days than 50; ending on its last day shows that the newest points are the ones
             // kept.
             EXPECT_EQ(r.Word(16 + 16 * 49), 20251212);
             EXPECT_GT(r.Double(16 + 8), 1.0);
         }},
        {"gethistoryx",
         [](auto* c) { return kqo_gethistoryx(c, "ACME Stock", 1, 20250101, 20251212, 1, 50); }, 28,
         [](const ReplyRecord& r) {
             ASSERT_EQ(r.Count(), 50);
             EXPECT_EQ(r.Word(16 + 16 * 49), 20251212);
             EXPECT_GT(r.Double(16 + 8), 1.0);
         }},
        {"mgethistoryx",
         [](auto* c) {
             return kqo_mgethistoryx(c, 2, kTwo.data(), kKeys, "20250101", "20251212", 1, kFields,
                                     1, 0);
         },
         46, [](const ReplyRecord& r) { HistoryPoints(r, 2, 1); }},
        {"fullgethistory",
         [](auto* c) {
             return kqo_fullgethistory(c, 2, kTwo.data(), kKeys, kCurrencies, "20250101",
                                       "20251212", 1, kFields, 1, 0);
         },
         61, [](const ReplyRecord& r) { HistoryPoints(r, 2, 1); }},
        {"fullgethistoryx",
         [](auto* c) {
             return kqo_fullgethistoryx(c, 2, kTwo.data(), kKeys, kCurrencies, "20250101",
                                        "20251212", 1, kFields, 1, 0);
         },
         95, [](const ReplyRecord& r) { HistoryPoints(r, 2, 1); }},
        {"getdata",
         [](auto* c) {
             return kqo_getdata(c, 730, "ACME Stock", 5, kDataFields, 0, nullptr, nullptr);
         },
         3,
         [](const ReplyRecord& r) {
             ASSERT_EQ(r.Count(), 5);
             // The texts are packed one after another with their zeros: "ACME INDUSTRIES" takes 16
             // bytes and "Stock" takes 6, which puts the third text at 16 + 22.
             EXPECT_EQ(r.Text(16), "ACME INDUSTRIES");
             EXPECT_EQ(r.Text(16 + 16), "Stock");
             EXPECT_EQ(r.Text(16 + 22), "0");
         }},
        {"getdatax",
         [](auto* c) {
             return kqo_getdatax(c, 2, kTwo.data(), kKeys, 1, kOneField, 0, nullptr, nullptr);
         },
         37,
         [](const ReplyRecord& r) {
             ASSERT_EQ(r.Count(), 2);
             EXPECT_EQ(r.Word(16), 1);
             // The words at 20 and 24 are record offsets of the texts, one for each security; the
             // unknown security must give an empty text.
             EXPECT_EQ(r.Text(static_cast<size_t>(r.Word(20))), "ACME INDUSTRIES");
             EXPECT_EQ(r.Text(static_cast<size_t>(r.Word(24))), "");
         }},
        {"tklookup", [](auto* c) { return kqo_tklookup(c, "PM", "", "Index"); }, 13,
         [](const ReplyRecord& r) {
             ASSERT_EQ(r.Count(), 4);
             EXPECT_EQ(r.Word(16), 0);
             // The words at 24, 28 and 32 lead to arrays. The first two arrays hold offsets of
             // texts, so a text is two steps away, while the third holds the values themselves and
             // needs one step less.
             EXPECT_EQ(r.Text(static_cast<size_t>(r.Word(r.Word(24)))), "PMS Index");
             EXPECT_EQ(r.Text(static_cast<size_t>(r.Word(r.Word(28)))), "PLOTMERE SMALL CAP INDEX");
             EXPECT_EQ(r.Word(r.Word(32)), 3);  // an index
         }},
        {"get_intraday_rawticks",
         [rawTicks](auto* c) {
             // The last argument is a size in bytes, not a count: six ints make 24.
             return kqo_get_intraday_rawticks(c, "ACME Stock", 0, rawTicks, sizeof rawTicks);
         },
         75,
         [](const ReplyRecord& r) {
             // One trade and one bid a minute over ten minutes; the next two checks show a bid (2)
             // coming before its trade (1).
             ASSERT_EQ(r.Count(), 20);  // trades and bids of the last ten minutes
             EXPECT_EQ(r.Word(240 + 4), 2);
             EXPECT_EQ(r.Word(240 + 40 + 4), 1);
         }},
        {"get_realtime_permission",
         [](auto* c) { return kqo_get_realtime_permission(c, 1, 2, 3, 4, 5); }, 67,
         [](const ReplyRecord& r) {
             EXPECT_EQ(r.Count(), 1);
             EXPECT_EQ(r.Word(20), 1);
         }},
        {"get_authorization", [](auto* c) { return kqo_get_authorization(c, 1, 2, 3, 4, 5); }, 70,
         [](const ReplyRecord& r) {
             EXPECT_EQ(r.Count(), 1);
             EXPECT_EQ(r.Word(28), 1);
         }},
        {"get_user_entitlements",
         [](auto* c) { return kqo_get_user_entitlements(c, 1, 2, 3, 4, 5); }, 71,
         [](const ReplyRecord& r) { EXPECT_EQ(r.Count(), 1); }},
        {"get_security_entitlements",
         [](auto* c) {
             return kqo_get_security_entitlements(c, 2, kEntitlementValues, kTwo.data());
         },
         72, [](const ReplyRecord& r) { EXPECT_EQ(r.Count(), 2); }},
        {"get_security_entitlements_for_user",
         [](auto* c) {
             return kqo_get_security_entitlements_for_user(c, 7, 8, 2, kEntitlementValues,
                                                           kTwo.data());
         },
         80, [](const ReplyRecord& r) { EXPECT_EQ(r.Count(), 2); }},
        {"validate_zwnt_logon",
         [](auto* c) { return kqo_validate_zwnt_logon(c, 1, 2, 3, 4, 5, 0); }, 74,
         [](const ReplyRecord& r) { EXPECT_EQ(r.Word(16), 0); }},
        {"enablefeature", [](auto* c) { return kqo_enablefeature(c, 3); }, 22,
         [](const ReplyRecord& r) { EXPECT_EQ(r.Count(), 0); }},  // no feature offered
    };
}

// Every request export of the library gets its reply from the service, read by kqo_rcvdata
// into a record of exactly the size kqo_sizeof_nextmsg asked for, plain and compressed alike.
class EveryExport : public LibraryClientTest, public ::testing::WithParamInterface<Compression> {};

TEST_P(EveryExport, RepliesReadIntoRecordsOfTheSizeAsked) {
    ServiceConfig config;
    config.compression = GetParam();
    config.ticksPerSecond = 0.5;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The cases share one connection and run in table order, so monitors started by one case may
    // still be open in later ones. Answer copes with that by passing over records that carry
    // another request id.
    for (const ExportCase& c : ExportCases()) {
        SCOPED_TRACE(c.name);
        const int requestId = c.send(m_context);
        ASSERT_GT(requestId, 0);
        const ReplyRecord record = Answer(requestId);
        // A wrong kind ends the whole test, while a failure inside a check helper lets the next
        // case run. The trace above names the case in either event.
        ASSERT_EQ(record.kind, c.kind);
        c.check(record);
    }
}

// The complete table runs once for each setting, with a fresh service and connection each time.
INSTANTIATE_TEST_SUITE_P(Compression, EveryExport,
                         ::testing::Values(Compression::Plain, Compression::Lzw,
                                           Compression::Interleaved));

// Monitors resumed by id: the library answers with a status record of its own.
TEST_F(LibraryClientTest, ResumedMonitorsComeBackAsAStatusRecord) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const int ids[] = {777, 778};
    char texts[24] = "ACME Stock";
    // Two 12-byte slots: the second text fills its slot exactly, without a closing zero.
    std::memcpy(texts + 12, "Unknown sec.", 12);
    ASSERT_GT(kqo_monitor_monid(m_context, 2, ids, texts), 0);
    // Next rather than Answer, because the record carries the library's own id, 0xC0000000, which
    // is negative as an int32 and not the id of a request.
    const ReplyRecord record = Next();
    ASSERT_EQ(record.kind, 9);
    EXPECT_EQ(record.RequestId(), kLibraryRequestId);
    EXPECT_EQ(record.Status(), 14);
    // The ids as they came, in network order.
    EXPECT_EQ(record.bytes[16 + 3] + 256 * record.bytes[16 + 2], 777);
    const auto log = m_service->Log().Entries();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const LoggedRequest& entry) { return entry.serviceCode == 14; }));
}

// The time zone as the library asks it: "0", the service's times already being local.
TEST_F(LibraryClientTest, TimeZoneIsZero) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const int requestId = kqo_gettimezone(m_context, 1);
    ASSERT_GT(requestId, 0);
    const ReplyRecord record = Next();
    EXPECT_EQ(record.kind, 36);
    // Looked up in the library's context rather than in the record, and only after Next has taken
    // the reply.
    EXPECT_EQ(m_context->timeZoneOffset, 0);
}

// The parameters of message 993 reach the service: a faster pace for this client's monitors.
TEST_F(LibraryClientTest, ParametersSetThisClientsPace) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const int pace[] = {1, 200};
    ASSERT_GE(kqo_comm_parm_set(m_context, 2, pace), 0);
    ASSERT_GT(kqo_tickmntr(m_context, 1, kOne.data()), 0);
    // The monitor must be confirmed before the clock moves, so that the whole second counts
    // towards its ticks.
    ASSERT_EQ(Next().kind, 2);
    m_steadyMs += 1000;
    int ticks = 0;
    // Adds up the items of successive tick records until 150 are reached, or until another kind
    // arrives or nothing comes in time. The first record gets a longer wait than the following
    // ones.
    for (ReplyRecord record = Next(2000); record.kind == 4 && ticks < 150; record = Next(500))
        ticks += record.Count();
    EXPECT_GE(ticks, 150);  // 200 events in the second, more than the market's own 2
}

// When the day rolls, a monitored security's first ticks are the new open (45), high (9) and
// low (10), as the library decodes them: a follower of the quote starts the day afresh.
TEST_F(LibraryClientTest, OpenHighAndLowRollWithTheDay) {
    const market::LocalMoment now = market::ToLocalMoment(test::kLibraryTestNow);
    // The next local midnight: at 08:00 local time secondsOfDay is 28800, so midnight is 57600
    // seconds ahead.
    const int64_t midnight = test::kLibraryTestNow + (86400 - now.secondsOfDay);
    // Set before the service starts, so that its first ticks belong to the evening before.
    m_utcSeconds = midnight - 30;
    ASSERT_NO_FATAL_FAILURE(StartService());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_GT(kqo_tickmntr(m_context, 1, kOne.data()), 0);
    ASSERT_EQ(Next().kind, 2);
    m_steadyMs += 1000;
    ASSERT_EQ(Next().kind, 4);  // the evening's ticks
    // The wall clock has to move before the steady clock: the service reads both from its own
    // thread, and the other order could let it tick once more under the old day.
    m_utcSeconds = midnight + 1;
    m_steadyMs += 1;
    const ReplyRecord ticks = Next();
    ASSERT_EQ(ticks.kind, 4);
    ASSERT_GE(ticks.Count(), 3);
    // Asked after the roll, so the header holds the new day's open, high and low to compare the
    // ticks with.
    const int headers = kqo_getheaderx(m_context, 0, 1, 1, kOne.data());
    const ReplyRecord header = Answer(headers);
    ASSERT_EQ(header.kind, 38);
    // Extended header item: open at 8, high at 24, low at 40.
    const std::pair<int32_t, size_t> expected[] = {{45, 8}, {9, 24}, {10, 40}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Here the items follow a 16-byte head, at 16, 56 and 96, with the type at 4, the time at
        // 16 and the value at 24.
        const size_t item = 16 + 40 * i;
        EXPECT_EQ(ticks.Word(item + 4), expected[i].first) << i;
        EXPECT_EQ(ticks.Word(item + 16), 1) << i;  // a second after midnight
        EXPECT_DOUBLE_EQ(ticks.Double(item + 24), header.Double(16 + expected[i].second)) << i;
    }
}

}  // namespace
}  // namespace kqocomm
