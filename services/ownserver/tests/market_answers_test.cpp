/*
 * Asks a running ownserver for market data over a LineClient and checks the decoded answers. The
 * fixture starts a server on a generated market and logs one client on; Ask sends a DBR request,
 * and ReceiveRecords joins the blocks that come back into one list of records. Text answers (SGS,
 * RQD) are read with Receive and compared as text or fields. Answers share one connection, so a
 * test must read one to its end before it expects the next. The last test runs a second service,
 * kqocomm, on an equal market and compares the bars of both.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/kqocomm/server/comm_service.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/market/generated_market.h"
#include "services/ownserver/protocol/request_line.h"
#include "services/ownserver/tests/block_reader.h"
#include "services/ownserver/tests/server_fixture.h"

namespace ownserver::test {
namespace {

// Makes a new market on each call, since a server takes ownership of its own. Equal options give
// equal bars, which the comparison of the two services depends on.
std::unique_ptr<market::MarketData> Generated() {
    return std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{11});
}

// Every block of one answer, read and joined; the last must say "last".
std::vector<ReadRecord> ReceiveRecords(LineClient& client, const std::string& code, uint32_t id) {
    std::vector<ReadRecord> records;
    for (;;) {
        const ReceivedReply reply = client.Receive();
        EXPECT_EQ(reply.code, code);
        const auto block = ReadDataBlock(reply.body);
        if (!block) {
            ADD_FAILURE() << "unreadable block";
            return records;
        }
        EXPECT_EQ(block->id, id);
        records.insert(records.end(), block->records.begin(), block->records.end());
        // A two-block answer has the flags 1 and then 3. A lone block with flag 2 is the no-data
        // answer: it ends the loop at once and leaves the list empty.
        if (block->flags & kBlockIsLast || reply.code.empty()) return records;
        EXPECT_EQ(block->flags, kBlockHasData);
    }
}

class MarketAnswers : public ServerTest {
protected:
    void SetUp() override {
        StartServer({}, Generated());
        LogOn(m_client);
    }

    std::vector<ReadRecord> Ask(const std::string& payload, const std::string& code) {
        EXPECT_TRUE(m_client.Request("DBR", payload));
        // stoul stops at the first comma, so "7002,S2K,..." expects the id 7002. Ids must stay
        // below 16777216, as a block carries only their low 24 bits.
        return ReceiveRecords(m_client, code, static_cast<uint32_t>(std::stoul(payload)));
    }

    LineClient m_client;
};

// Numbers the quarters without a gap between years: 20251212 gives 2025 * 4 + (12 - 1) / 3 = 8103,
// and a date in January 2026 gives 8104.
int64_t QuarterOf(int32_t date) {
    return date / 10000 * 4 + (date / 100 % 100 - 1) / 3;
}

// Longer bars fold the days, each dated by its last trading day; all come
// newest first, as many as asked.
TEST_F(MarketAnswers, LongerBarsFoldTheDays) {
    // Asks for more bars than the history has, so all of it comes; the quarters below are rebuilt
    // from it.
    const auto daily = Ask("1,SY,PLMT:D,5,open,high,low,close,volume,100000", "DSB");
    ASSERT_GT(daily.size(), 6000u);
    EXPECT_EQ(daily.front().date, 20251212);  // today, as the quote has it so far
    EXPECT_EQ(daily.back().date, 20000103);
    for (const ReadRecord& record : daily) {
        ASSERT_EQ(record.values.size(), 5u);
        ASSERT_EQ(record.hour, 0);
        ASSERT_EQ(record.minute, 0);
    }
    const auto quarters = Ask("2,SY,PLMT:Q,5,open,high,low,close,volume,8", "DSB");
    ASSERT_EQ(quarters.size(), 8u);
    // Rebuild the quarters from the days (newest first) and compare.
    size_t day = 0;
    for (const ReadRecord& quarter : quarters) {
        while (QuarterOf(daily[day].date) != QuarterOf(quarter.date)) ++day;
        EXPECT_EQ(quarter.date, daily[day].date);
        double high = 0, volume = 0;
        size_t first = day;
        for (; first < daily.size() && QuarterOf(daily[first].date) == QuarterOf(quarter.date);
             ++first) {
            high = std::max(high, daily[first].values[1]);
            volume += daily[first].values[4];
        }
        // The loop stopped at the first day outside the quarter, so first - 1 is the quarter's
        // oldest day and gives the open; the close comes from its newest day, daily[day].
        EXPECT_EQ(quarter.values[0], daily[first - 1].values[0]);  // the first day's open
        EXPECT_DOUBLE_EQ(quarter.values[1], high);
        EXPECT_EQ(quarter.values[3], daily[day].values[3]);
        EXPECT_EQ(quarter.values[4], volume);
        // The next older quarter begins where this one's days ran out.
        day = first;
    }
    const auto years = Ask("3,RID,PMX:Y,1,close,100", "XID");
    // Of the 100 years asked for only these exist. The unfinished 2025 is one of them and comes
    // first, so years[1] is 2024.
    ASSERT_EQ(years.size(), 26u);  // 2000 to 2025
    EXPECT_EQ(years[1].date, 20241231);
    EXPECT_EQ(years[1].values.size(), 1u);
    const auto index = Ask("4,RID,PMX:M,4,open,high,low,close,3", "XID");
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[1].date, 20251128);  // November's last weekday
    EXPECT_EQ(index[1].values.size(), 4u);
}

TEST_F(MarketAnswers, FundsSectorsAndGroups) {
    const auto fund = Ask("5,SY,PLMGX:D,1,close,10", "DSB");
    ASSERT_EQ(fund.size(), 10u);
    EXPECT_EQ(fund[0].values.size(), 1u);
    // RSID and RGID requests name no fields; their records hold a single value.
    const auto sector = Ask("6,RSID,16:D,20", "XSID");  // FINANCE
    const auto group = Ask("7,RGID,61:W,20", "XGID");   // Computer Software
    ASSERT_EQ(sector.size(), 20u);
    ASSERT_EQ(group.size(), 20u);
    EXPECT_EQ(sector[0].values.size(), 1u);
    EXPECT_EQ(group[0].date, 20251212);
    EXPECT_EQ(group[1].date, 20251205);
    // The same day in another sector: equal values would mean that the sector number had no
    // effect.
    EXPECT_NE(sector[5].values[0], Ask("8,RSID,17:D,20", "XSID")[5].values[0]);

    ASSERT_TRUE(m_client.Request("DBR", "9,SGS,PLMT"));
    EXPECT_EQ(m_client.Receive().body,
              "9,0,1,0,1,PLMT/PLOTMERE LABS/61/Computer Software/9/TECHNOLOGY SERVICES/Stock,");
    ASSERT_TRUE(m_client.Request("DBR", "10,SGS,PLMGX"));
    EXPECT_EQ(m_client.Receive().body,
              "10,0,1,0,1,PLMGX/PLOTMERE GROWTH FUND/139/Mutual Funds/18/MISCELLANEOUS/Fund,");
    // An index has no group or sector to report, so its item stops after the name.
    ASSERT_TRUE(m_client.Request("DBR", "11,SGS,$PMX"));
    EXPECT_EQ(m_client.Receive().body, "11,0,1,0,1,$PMX/PLOTMERE COMPOSITE INDEX,");
}

// Any catalogue key answers with values that depend only on the key, the
// series and the day.
TEST_F(MarketAnswers, FieldValuesForAnyKey) {
    const auto first = Ask("7002,S2K,PLMT:D,3,PowerRank,TechRank,NoSuchKeyAtAll,30", "XS2K");
    // Swaps the two keys and asks for fewer days, so PowerRank is value 0 in the first answer and
    // value 1 in this one.
    const auto again = Ask("9005,S2K,PLMT:D,2,TechRank,PowerRank,10", "XS2K");
    ASSERT_EQ(first.size(), 30u);
    ASSERT_EQ(again.size(), 10u);
    std::set<double> seen;
    for (size_t i = 0; i < again.size(); ++i) {
        ASSERT_EQ(first[i].values.size(), 3u);
        EXPECT_EQ(first[i].date, again[i].date);
        EXPECT_EQ(first[i].values[0], again[i].values[1]);
        EXPECT_EQ(first[i].values[1], again[i].values[0]);
        for (double value : first[i].values) {
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 100);
            seen.insert(value);
        }
    }
    // Ten days of three keys make at most 30 different values; a constant for each key would make
    // only 3.
    EXPECT_GT(seen.size(), 20u);
    const auto group = Ask("3001,G2K,61:W,1,GroupAD10Day,5", "XG2K");
    const auto sector = Ask("3002,C2K,9:W,1,GroupAD10Day,5", "XC2K");
    ASSERT_EQ(group.size(), 5u);
    EXPECT_EQ(group[0].date, 20251212);
    EXPECT_NE(group[2].values[0], sector[2].values[0]);
}

// An index or a fund has no short interest, float or market value: those
// keys get no value, and the keys around them come in answers of their own,
// each under the id of its first key, so no value lands on another key.
TEST_F(MarketAnswers, CompanyFiguresStayEmptyForIndexesAndFunds) {
    for (const char* symbol : {"$PMX", "PLMGX"}) {
        SCOPED_TRACE(symbol);
        const std::string series = std::string(symbol) + ":D,";
        const auto power = Ask("7000,S2K," + series + "1,PowerRank,5", "XS2K");
        const auto tech = Ask("7001,S2K," + series + "1,TechRank,5", "XS2K");
        ASSERT_TRUE(m_client.Request(
            "DBR", "8000,S2K," + series + "4,SharesShort,PowerRank,RealFloat,TechRank,5"));
        // The ids count the keys from 8000: SharesShort 8000, PowerRank 8001, RealFloat 8002,
        // TechRank 8003. The skipped keys get no reply of their own, so 8001 must be the first to
        // arrive and 8003 the next.
        const auto second = ReceiveRecords(m_client, "XS2K", 8001);
        const auto fourth = ReceiveRecords(m_client, "XS2K", 8003);
        ASSERT_EQ(second.size(), 5u);
        ASSERT_EQ(fourth.size(), 5u);
        EXPECT_EQ(second[4].values, power[4].values);
        EXPECT_EQ(fourth[4].values, tech[4].values);
        EXPECT_TRUE(Ask("8100,S2K," + series + "2,ShortRatio,SFloat,5", "XS2K").empty())
            << "no data";
    }
    // The counterpart: a stock does have these figures, so both keys get a value.
    EXPECT_EQ(Ask("8200,S2K,PLMT:D,2,ShortRatio,SFloat,5", "XS2K")[0].values.size(), 2u);
}

TEST_F(MarketAnswers, SeasonalityAndSqueeze) {
    const auto seasons = Ask("4001,RSEA,PLMT,,1/3/2024,12/31/2025", "XSEA");
    ASSERT_FALSE(seasons.empty());
    // Nine values a weekday, newest first from the year's end.
    EXPECT_EQ(seasons.front().date, 20251231);
    EXPECT_EQ(seasons.back().date, 20240103);
    // 2024 has 262 weekdays, less January 1 and 2 makes 260; 2025 has 261. Holidays count too, and
    // so do the days after the test's today, 12/12/2025.
    EXPECT_EQ(seasons.size(), 260u + 261u);  // weekdays from 1/3/2024
    for (const ReadRecord& record : seasons) ASSERT_EQ(record.values.size(), 9u);

    ASSERT_TRUE(m_client.Request("DBR", "12,RQD,PLMT,D,,3"));
    const ReceivedReply squeeze = m_client.Receive();
    EXPECT_EQ(squeeze.code, "XQD");
    const auto fields = SplitFields(squeeze.body);
    // Five head fields, three items and the empty text after the last comma.
    ASSERT_EQ(fields.size(), 9u) << squeeze.body;
    EXPECT_EQ(fields[2], "1");
    EXPECT_EQ(fields[4], "3");
    const auto item = SplitFields(fields[5], '/');
    // The date's own slashes split it as well: 12, 12 and 2025 are fields 0 to 2, so item[3] is
    // the first value after the date.
    ASSERT_EQ(item.size(), 5u);
    EXPECT_EQ(fields[5].substr(0, 11), "12/12/2025/");
    const double confidence = std::stod(std::string(item[3]));
    EXPECT_GE(confidence, 0);
    EXPECT_LE(confidence, 100);

    // Many bars come in parts; only the last says final.
    ASSERT_TRUE(m_client.Request("DBR", "13,RQD,PLMT,W,,450"));
    for (const char* final : {"0", "0", "1"}) {
        const std::string body = m_client.Receive().body;
        EXPECT_EQ(SplitFields(body).at(2), final);
    }
    ASSERT_TRUE(m_client.Request("DBR", "14,RQD,PLMT,H,,10"));
    EXPECT_EQ(m_client.Receive().body, "14,0,1,0,0,");
}

// The one market: for the same seed and the same moment, ownserver's daily,
// weekly and monthly bars are kqocomm's full-history answer, value for value.
TEST_F(ServerTest, BarsEqualTheCommunicationServicesHistory) {
    StartServer({}, Generated());
    LineClient own;
    LogOn(own);
    kqocomm::ServiceConfig commConfig;
    // Port 0 lets the system pick a free port, which comm.Port() gives once Listen has succeeded.
    commConfig.port = 0;
    commConfig.seed = 11;
    kqocomm::CommService comm(
        commConfig, Generated(),
        market::MarketClock{[] { return kNow; }, [] { return int64_t{1000}; }});
    ASSERT_TRUE(comm.Listen());
    std::thread commThread([&] { comm.Run(); });
    kqocomm::test::RawClient vendor;
    ASSERT_TRUE(vendor.Connect(comm.Port()));
    ASSERT_TRUE(vendor.Send(kqocomm::test::RawClient::Hello(comm.Port(), vendor.LocalPort())));
    // Takes the reply to the hello off the connection, so that the next Receive gets bars.
    ASSERT_FALSE(vendor.Receive().empty());

    // The same period as each service names it: a number for kqocomm, a letter for ownserver.
    const std::pair<uint32_t, char> periods[] = {{1, 'D'}, {6, 'W'}, {7, 'M'}};
    for (const auto& [periodicity, letter] : periods) {
        std::vector<uint8_t> body;
        for (uint32_t word : {1u, 0u, 3u, periodicity}) kqocomm::test::AppendWord(body, word);
        for (std::string slot : {"19900101", "20251231"}) {
            // A date fills a fixed slot of 32 bytes, padded with zero bytes.
            slot.resize(32, '\0');
            body.insert(body.end(), slot.begin(), slot.end());
        }
        kqocomm::test::AppendText(body, "PLMT Stock");
        // The five words after the 5 select the fields. Their order must match open, high, low,
        // close, volume in the request to ownserver, because the values are paired by position.
        for (uint32_t word : {1u, 1u, 5u, 1366u, 1367u, 1368u, 1u, 1369u})
            kqocomm::test::AppendWord(body, word);
        ASSERT_TRUE(vendor.Send(kqocomm::test::RawClient::Request(61, 3, body)));
        const std::vector<uint8_t> reply = vendor.Receive(20000);
        ASSERT_GT(reply.size(), 24u + 28u);
        auto word = [&](size_t at) {
            return static_cast<int32_t>(uint32_t(reply[at]) << 24 | uint32_t(reply[at + 1]) << 16 |
                                        uint32_t(reply[at + 2]) << 8 | reply[at + 3]);
        };
        const size_t points = static_cast<size_t>(word(24));
        const size_t perField = static_cast<size_t>(word(24 + 24));
        ASSERT_EQ(points, perField * 5);
        const size_t dates = 24 + 24 + 20;
        // All dates come first, then all values. Two bars of five fields are 10 points: dates in
        // bytes 68 to 107, values in 108 to 187, 188 bytes in all. The size check keeps the reads
        // below inside the reply.
        const size_t values = dates + 4 * points;
        ASSERT_EQ(reply.size(), values + 8 * points);

        ASSERT_TRUE(own.Request(
            "DBR", "7,SY,PLMT:" + std::string(1, letter) + ",5,open,high,low,close,volume,100000"));
        const auto records = ReceiveRecords(own, "DSB", 7);
        ASSERT_EQ(records.size(), perField) << letter;
        for (size_t i = 0; i < perField; ++i) {
            const ReadRecord& record = records[perField - 1 - i];  // newest first
            for (size_t field = 0; field < 5; ++field) {
                // Points lie field by field, oldest bar first. With 100 bars, bar 2 of the close
                // (field 3) is point 302 and belongs to records[97].
                const size_t point = field * perField + i;
                ASSERT_EQ(record.date, word(dates + 4 * point)) << letter << i;
                uint64_t bits = 0;
                for (int b = 0; b < 8; ++b) bits = bits << 8 | reply[values + 8 * point + b];
                // ownserver sends values as decimal digits and kqocomm as the bits of a double,
                // hence a tolerance instead of equality.
                ASSERT_NEAR(record.values[field], std::bit_cast<double>(bits), 1e-9)
                    << letter << " " << record.date << " field " << field;
            }
        }
    }
    // The stop has to precede the join, which waits until Run returns.
    comm.RequestStop();
    commThread.join();
}

}  // namespace
}  // namespace ownserver::test
