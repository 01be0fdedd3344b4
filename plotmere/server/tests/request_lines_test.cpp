/*
 * Pins the exact text of the lines sent to the server, the packing of request ids and the
 * comparison of program versions. A payload builder makes the part after the verb, and
 * FormatRequestLine puts the verb and both line ends before it and a carriage return after it.
 * Expected texts are written out in full, so a change of field order or separator shows up as a
 * failed comparison.
 */
#include <gtest/gtest.h>

#include "plotmere/server/protocol/request_lines.h"

namespace {

TEST(RequestLines, Envelope) {
    // Empty ends still take their two places, as port 0 and no address, so the payload starts at
    // the same field in each line.
    EXPECT_EQ(FormatRequestLine(kVerbData, {}, "1,SGS,IBM"), "DBR,0/,0/,1,SGS,IBM\r");
    const LineEnds ends{50123, "127.0.0.1", 3990, "10.0.0.2"};
    EXPECT_EQ(FormatRequestLine(kVerbLogout, ends, ""), "LOU,50123/127.0.0.1,3990/10.0.0.2,\r");
}

TEST(RequestLines, EveryPayload) {
    const ProgramVersion version{3, 1, 42};
    // Longer than the 255 characters the logon payload keeps of this field.
    const std::string longName(300, 'n');
    // Field lists go out with their count before the names, so an empty list is "0". A seasonality
    // request runs from the given day of the first year to 12/31 of the last.
    const struct {
        std::string payload;
        std::string expected;
    } cases[] = {
        {LogonPayload("demo", "pw", version, "Ostrane"), "demo,pw,3.1.42,2,Ostrane"},
        {LogonPayload("u", "p", version, longName), "u,p,3.1.42,2," + std::string(255, 'n')},
        {RelogonPayload("demo", "pw", version), "demo,pw,3.1.42,3"},
        {IndexHistoryPayload(5, "SPX:D", true, 510), "5,RID,SPX:D,1,close,510"},
        {IndexHistoryPayload(5, "SPX:W", false, 416), "5,RID,SPX:W,4,open,high,low,close,416"},
        {SectorHistoryPayload(6, "16:D", 510), "6,RSID,16:D,510"},
        {GroupHistoryPayload(7, "100:M", 300), "7,RGID,100:M,300"},
        {SymbolHistoryPayload(8, "IBM:D", HistoryFields::kClose, 2), "8,SY,IBM:D,1,close,2"},
        {SymbolHistoryPayload(8, "FMAGX:W", HistoryFields::kPrices, 416),
         "8,SY,FMAGX:W,4,open,high,low,close,416"},
        {SymbolHistoryPayload(8, "IBM:D", HistoryFields::kPricesVolume, 510),
         "8,SY,IBM:D,5,open,high,low,close,volume,510"},
        {SymbolInfoPayload(9, "$SPX"), "9,SGS,$SPX"},
        {SqueezePayload(10, "SPX", 'H', 300), "10,RQD,SPX,H,,300"},
        {SeasonalityPayload(7002, "IBM", 3, 7, 2015, 2025), "7002,RSEA,IBM,,3/7/2015,12/31/2025"},
        {FieldValuesPayload(7002, 'S', "IBM:D", {"QlnRank", "SqzPot"}, 510),
         "7002,S2K,IBM:D,2,QlnRank,SqzPot,510"},
        {FieldValuesPayload(11000, 'C', "16:D", {"SectorSixMonthHiLo"}, 510),
         "11000,C2K,16:D,1,SectorSixMonthHiLo,510"},
        {FieldValuesPayload(12001, 'G', "100:W", {}, 416), "12001,G2K,100:W,0,416"},
        {ListPayload(31), "31,RYL,31"},
        {ReportDefinitionPayload(32), "32,RRD,32"},
        {SectorGroupsPayload(16), "16,RGL,16"},
        {DirectoryPayload(Directory::kReports), "1,RRL"},
        {DirectoryPayload(Directory::kSectors), "1,RSL"},
        {DirectoryPayload(Directory::kIndexes), "1,RIL"},
        {DirectoryPayload(Directory::kIndexMembers), "1,RICL"},
        {DirectoryPayload(Directory::kEtfs), "1,REL"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.payload, c.expected);
}

TEST(RequestLines, SubRequestIdsFitTwentyFourBits) {
    int32_t id = 0;
    ASSERT_TRUE(MakeSubRequestId(7, 2, &id));
    // The id is key * 1000 + part: 7 * 1000 + 2.
    EXPECT_EQ(id, 7002);
    ASSERT_TRUE(MakeSubRequestId(16776, 999, &id));
    EXPECT_LT(id, 1 << 24);
    // 16777000 alone would fit below 16777216, but 16777999 wouldn't, so the key is refused for
    // all parts.
    EXPECT_FALSE(MakeSubRequestId(16777, 0, &id));
    // Part 1000 of key 1 would read as part 0 of key 2.
    EXPECT_FALSE(MakeSubRequestId(1, 1000, &id));
    EXPECT_FALSE(MakeSubRequestId(1, -1, &id));
}

TEST(ProgramVersion, StandingByLatestAndOldest) {
    const ProgramVersion program{2, 5, 10};
    EXPECT_EQ(VersionStanding(program, {2, 5, 10}, {1, 0, 0}), 1);
    // The latest version is compared first, so an oldest version above the program's doesn't
    // matter here.
    EXPECT_EQ(VersionStanding(program, {2, 5, 9}, {3, 0, 0}), 1) << "not older than the latest";
    EXPECT_EQ(VersionStanding(program, {2, 5, 11}, {2, 5, 10}), 2);
    EXPECT_EQ(VersionStanding(program, {2, 6, 0}, {2, 5, 11}), 3);
    EXPECT_EQ(VersionStanding(program, {10, 0, 0}, {2, 10, 0}), 3) << "parts compare as numbers";
    EXPECT_EQ(ProgramVersion::Parse("4.0.12").ToText(), "4.0.12");
    EXPECT_EQ(ProgramVersion::Parse("").ToText(), "0.0.0");
}

}  // namespace
