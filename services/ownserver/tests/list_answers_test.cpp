/*
 * Checks the list answers of ownserver (reports, sectors, groups, indexes, ETF families) by taking
 * the reply bodies apart again. Most tests call ListAnswers directly: Items asks for one answer,
 * hands its replies to ReadPart, checks that they number themselves as one sequence and joins
 * their items, so a test sees a single list however many parts it came in. The market is generated
 * from a fixed option value, so tests can name exact symbols, ids and counts. Two tests go another
 * way: one loads the sector switch from a config file, the other reads a report from a running
 * server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "industries/industry_tables.h"
#include "services/market/generated_market.h"
#include "services/ownserver/protocol/request_line.h"
#include "services/ownserver/server/list_answers.h"
#include "services/ownserver/server/server_config.h"
#include "services/ownserver/tests/server_fixture.h"

namespace ownserver::test {
namespace {

// One part of a list answer, read back from its body.
struct Part {
    int64_t id = 0;
    bool final = false;
    int64_t sub = 0;
    std::vector<std::string> items;
};

// Each item is followed by itemEnd, the last one too, so "1,0,1,0,0,\r" has six fields and no
// items. The checks are non-fatal because gtest's ASSERT macros fit only functions that return
// void.
Part ReadPart(const std::string& body, char itemEnd = ',') {
    EXPECT_TRUE(body.ends_with('\r')) << body;
    const std::vector<std::string_view> head = SplitFields(body);
    EXPECT_GE(head.size(), 6u) << body;
    Part part;
    part.id = std::stoll(std::string(head[0]));
    part.final = head[2] == "1";
    part.sub = std::stoll(std::string(head[3]));
    const size_t count = std::stoul(std::string(head[4]));
    size_t at = 0;
    // Steps past the five head commas, to index 10 in "1,0,1,0,0,\r". The items are cut from there
    // and not taken from head, which was split at commas and would be wrong for items ended by a
    // line feed.
    for (int commas = 0; commas < 5; ++commas) at = body.find(',', at) + 1;
    for (size_t i = 0; i < count; ++i) {
        const size_t end = body.find(itemEnd, at);
        EXPECT_NE(end, std::string::npos) << body;
        part.items.push_back(body.substr(at, end - at));
        at = end + 1;
    }
    EXPECT_EQ(body.substr(at), "\r") << "nothing after the counted items";
    return part;
}

class ListAnswersTest : public ::testing::Test {
protected:
    // Every part of the answer, checked to be one answer in order: subs from
    // 0, only the last final, each under the reader's 64 KiB.
    std::vector<std::string> Items(const std::string& type, int64_t id, std::string* code = nullptr,
                                   size_t* parts = nullptr) {
        const std::vector<Reply> replies = answers.Answer({id, type}, kNow);
        std::vector<std::string> items;
        // An answer without items still has one part, so an empty list from Items means a
        // well-formed empty answer, not a missing one.
        EXPECT_FALSE(replies.empty());
        for (size_t i = 0; i < replies.size(); ++i) {
            // The reply's code decides how its body is cut: XRND items end with a line feed and
            // may hold commas.
            const char itemEnd = replies[i].code == "XRND" ? '\n' : ',';
            const Part part = ReadPart(replies[i].body, itemEnd);
            EXPECT_EQ(part.id, id);
            EXPECT_EQ(part.sub, static_cast<int64_t>(i));
            EXPECT_EQ(part.final, i + 1 == replies.size());
            EXPECT_LT(replies[i].body.size(), 65536u);
            items.insert(items.end(), part.items.begin(), part.items.end());
            if (code) *code = replies[i].code;
        }
        if (parts) *parts = replies.size();
        return items;
    }

    // Declared before answers, which is constructed from it: members are initialised in the order
    // of their declaration.
    market::GeneratedMarket market{market::GeneratedMarketOptions{11}};
    ListAnswers answers{market, true};
};

// Copies the fields into strings, since SplitFields returns views and callers pass temporaries
// such as item.substr(4).
std::vector<std::string> FieldsOf(const std::string& item) {
    std::vector<std::string> fields;
    for (std::string_view f : SplitFields(item, '/')) fields.emplace_back(f);
    return fields;
}

TEST_F(ListAnswersTest, ReportsComeInCategoriesWithACustomScanAndAHiddenCategory) {
    std::string code;
    const std::vector<std::string> items = Items("RRL", 1, &code);
    EXPECT_EQ(code, "XRL");
    EXPECT_EQ(items.front(), "101/Top Gainers/Market Movers/0");
    EXPECT_NE(std::find(items.begin(), items.end(), "104/New 52-Week Highs/Highs_Lows/0"),
              items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "201/Gainers Over 2%/My Scans/1"), items.end());
    // The type-sector reports of every sector, named as report panes ask for them.
    EXPECT_NE(std::find(items.begin(), items.end(), "1164/~TYPESEC~4~16/~TYPESEC/0"), items.end());
    // Six reports besides the sector ones, and two for each sector, so a sector added to the
    // tables moves both sides.
    EXPECT_EQ(items.size(), 6u + 2 * industries::Sectors().size());
}

TEST_F(ListAnswersTest, AReportIsItsDefinitionThenARowPerStockABreakAndEorInParts) {
    std::string code;
    size_t parts = 0;
    const std::vector<std::string> items = Items("RRD", 103, &code, &parts);
    EXPECT_EQ(code, "XRD");
    EXPECT_GT(parts, 2u);
    ASSERT_GE(items.size(), 13u);
    EXPECT_EQ(items[0], "CAP/Volume Leaders");
    // The date has underscores because a slash separates the fields of an item.
    EXPECT_EQ(items[1], "LSH/12_12_2025");
    EXPECT_EQ(items[2], "CSH/Volume");
    EXPECT_EQ(items[4], "CCT/6");
    EXPECT_EQ(items[5], "COL/Symbol/1/");
    EXPECT_NE(std::find(items.begin(), items.end(), "COL/Mkt Cap ($M)/0/N"), items.end());
    EXPECT_EQ(items.back(), "EOR");
    EXPECT_EQ(items[items.size() - 2], "BRK/10 of 16 stocks");
    // Ten rows, by volume, each a symbol the market trades.
    std::vector<int64_t> volumes;
    for (const std::string& item : items) {
        if (!item.starts_with("DAT/")) continue;
        const std::vector<std::string> f = FieldsOf(item.substr(4));
        ASSERT_EQ(f.size(), 6u) << item;
        // The market knows a stock by its symbol with " Stock" after it; the row carries the
        // symbol alone.
        EXPECT_TRUE(market.Knows(f[0] + " Stock")) << item;
        EXPECT_TRUE(f[2].starts_with("$")) << item;
        volumes.push_back(std::stoll(f[4]));
    }
    ASSERT_EQ(volumes.size(), 10u);
    // Read backwards the volumes must not fall, so the rows run from the largest down; equal
    // neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend()));
}

TEST_F(ListAnswersTest, TheCustomScanComesAsXrndWithItemsEndedByLineFeeds) {
    std::string code;
    const std::vector<std::string> items = Items("RRD", 201, &code);
    EXPECT_EQ(code, "XRND");
    EXPECT_EQ(items.front(), "CAP/Gainers Over 2%");
    EXPECT_EQ(items.back(), "EOR");
    for (const std::string& item : items) {
        if (!item.starts_with("DAT/")) continue;
        EXPECT_GT(std::stod(FieldsOf(item.substr(4))[3]), 2.0) << item;
    }
}

TEST_F(ListAnswersTest, SectorsGroupsAndMemberListsComeFromTheTables) {
    const std::vector<std::string> sectors = Items("RSL", 1);
    ASSERT_EQ(sectors.size(), industries::Sectors().size());
    EXPECT_EQ(sectors.front(), "6/COMMERCIAL SERVICES//SIDX_COMMSERVICES");
    // The id is a sector's number here and a group's number for RYL below: 101 is a group there,
    // but the Top Gainers report in the RRL list.
    const std::vector<std::string> groups = Items("RGL", 16);
    EXPECT_EQ(groups.size(), 18u);
    EXPECT_NE(std::find(groups.begin(), groups.end(), "101/Mid-Sized Banks//GIDX_MIDBANKS"),
              groups.end());
    // HRBR trades in group 101: the columns first, then its row.
    const std::vector<std::string> members = Items("RYL", 101);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], "Symbol/Name/Last:N/Change %:N/Volume:N/Mkt Cap ($M):N");
    EXPECT_TRUE(members[1].starts_with("HRBR/HARBOR BANCORP/")) << members[1];
    // Unknown numbers get no items at all, not even the row of column names.
    EXPECT_TRUE(Items("RYL", 9999).empty());
    EXPECT_TRUE(Items("RGL", 99).empty());
}

TEST_F(ListAnswersTest, IndexesIndexMembersAndOneEtfFamily) {
    const std::vector<std::string> indexes = Items("RIL", 1);
    EXPECT_NE(
        std::find(indexes.begin(), indexes.end(), "PMX/PLOTMERE COMPOSITE INDEX/Market Indexes"),
        indexes.end());
    EXPECT_NE(std::find(indexes.begin(), indexes.end(),
                        "PMV/PLOTMERE VOLATILITY INDEX/Volatility Indexes"),
              indexes.end());
    const std::vector<std::string> members = Items("RICL", 1);
    ASSERT_EQ(members.size(), indexes.size());
    EXPECT_EQ(FieldsOf(members[0])[2], "3001");
    // The third field of a member item is a report id: asking RRD for 3001 must give the report of
    // that same index.
    EXPECT_EQ(Items("RRD", 3001).front(), "CAP/" + FieldsOf(members[0])[0] + " Members");
    const std::vector<std::string> etfs = Items("REL", 1);
    ASSERT_EQ(etfs.size(), 1u);
    EXPECT_EQ(etfs[0], "PLMGX/Plotmere Funds/PLOTMERE GROWTH FUND/4001");
    EXPECT_EQ(Items("RRD", 4001).front(), "CAP/PLMGX Holdings");
}

TEST_F(ListAnswersTest, UnknownReportsAndAServerWithoutSectorsAnswerEmpty) {
    EXPECT_TRUE(Items("RRD", 777).empty());
    ListAnswers withoutSectors(market, false);
    for (const auto& [type, id] : {std::pair{"RSL", 1}, {"RGL", 16}}) {
        const std::vector<Reply> replies = withoutSectors.Answer({id, type}, kNow);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].body, std::to_string(id) + ",0,1,0,0,\r");
    }
}

TEST(ServerConfigTest, SendSectorsIsASwitch) {
    for (const auto& [text, on] : {std::pair{"no", false}, {"off", false}, {"yes", true}}) {
        const std::string path = ::testing::TempDir() + "/ownserver_sectors.conf";
        {
            FILE* file = std::fopen(path.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fprintf(file, "send_sectors = %s\n", text);
            std::fclose(file);
        }
        ServerConfig config;
        // Starts from the opposite value, so the check passes only if the file's text set the
        // switch.
        config.sendSectors = !on;
        std::string error;
        ASSERT_TRUE(LoadServerConfig(path, &config, &error)) << error;
        EXPECT_EQ(config.sendSectors, on);
    }
}

// Over the wire: a report's parts follow each other, each with its own head.
TEST_F(ServerTest, AReportArrivesInPartsOverTheWire) {
    StartServer({}, std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{11}));
    LineClient client;
    LogOn(client);
    ASSERT_TRUE(client.Request("DAR", "101,RRD,101"));
    int64_t sub = 0;
    for (;;) {
        const ReceivedReply reply = client.Receive();
        // When nothing arrives in time the code is "", and this fatal check ends a loop that would
        // otherwise wait for a final part.
        ASSERT_EQ(reply.code, "XRD");
        // Receive strips the carriage return, which ReadPart requires at the end.
        const Part part = ReadPart(reply.body + "\r");
        EXPECT_EQ(part.sub, sub++);
        if (part.final) break;
    }
    EXPECT_GT(sub, 1);
}

}  // namespace
}  // namespace ownserver::test
