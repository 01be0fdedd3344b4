/*
 * Checks three small parts used in routing: the counter that hands out request keys, the tests and
 * trimming of symbol texts, and the built-in sector and group table. They share no state, and each
 * test builds what it needs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "plotmere/server/routing/request_key_counter.h"
#include "plotmere/server/routing/symbol_text.h"
#include "plotmere/server/sectors/sector_group_table.h"

namespace {

TEST(RequestKeys, WrapAtTheLastKeyAndPassOverLiveOnes) {
    RequestKeyCounter keys(kLastRequestKey - 1);
    const std::set<int32_t> live = {kLastRequestKey, 1, 3};
    // The counter doesn't know which keys are taken. The caller tells it through this predicate,
    // which is asked anew on each call of Next.
    const auto inUse = [&](int32_t key) { return live.count(key) > 0; };
    EXPECT_EQ(keys.Next(inUse), kLastRequestKey - 1);
    EXPECT_EQ(keys.Next(inUse), 2) << "past the last key, and 1, which is live";
    EXPECT_EQ(keys.Next(inUse), 4);
    // Every key of a reply's 24-bit id: key * 1000 + 999 still fits.
    int32_t id = 0;
    EXPECT_TRUE(MakeSubRequestId(kLastRequestKey, 999, &id));
    EXPECT_LT(id, 1 << 24);
    // With all keys taken the search ends and returns 0, so 0 can't serve as a key.
    EXPECT_EQ(keys.Next([](int32_t) { return true; }), 0) << "none free";
}

TEST(SymbolText, CharactersALineCantCarry) {
    for (const char* bad : {"A,B", "A'B", "A\"B", "A\\B", "A\tB", "A\x1F", "\r"})
        EXPECT_TRUE(HasBadSymbolChars(bad)) << bad;
    for (const char* good : {"PLMT", "$PMX", "#PLMT-ACME", "ES H6", "/ES", "BRK.B", "A\x7F"})
        EXPECT_FALSE(HasBadSymbolChars(good)) << good;
    // Too long for the feed's slot, unless a pair, whose name is never sent.
    const std::string longest(kMostSymbolChars, 'A');
    // The last one is a pair, so its length is allowed, but the comma still refuses it.
    for (const std::string& refused :
         std::vector<std::string>{"A,B", longest + "A", "#" + longest + ",B"})
        EXPECT_TRUE(IsRefusedSymbol(refused)) << refused;
    for (const std::string& served :
         std::vector<std::string>{longest, "#" + longest + "-B", "PLMT"})
        EXPECT_FALSE(IsRefusedSymbol(served)) << served;
    EXPECT_EQ(WithoutIndexMarks("SIDX_FINANCE_IDX"), "SIDX_FINANCE");
    EXPECT_EQ(WithoutIndexMarks("$PMX_IDX_IDX"), "$PMX");
    // The mark is cut out of the middle, "_ID" + "X", and the "_IDX" this forms is not cut again.
    EXPECT_EQ(WithoutIndexMarks("_ID_IDXX"), "_IDX");
}

TEST(SectorGroupTable, BuiltInTablesWithNamesTurnedBack) {
    const CSectorGroupTable table;
    EXPECT_EQ(table.Sectors().size(), 18u);
    EXPECT_EQ(table.Groups().size(), 139u);
    ASSERT_NE(table.FindSectorByCode("SIDX_FINANCE"), nullptr);
    EXPECT_EQ(table.FindSectorByCode("SIDX_FINANCE")->id, 16);
    const GroupRecord* group = table.FindGroupByCode("GIDX_STEELIRONORE");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, "Steel/Iron Ore");
    // The group's sectorId has to lead to a sector of the same table.
    EXPECT_EQ(table.FindSector(group->sectorId)->name, "NON-ENERGY MINERALS");
    EXPECT_EQ(table.FindGroup(139)->code, "GIDX_MUTUALFUNDS");
    EXPECT_EQ(table.FindSectorByCode("sidx_finance"), nullptr) << "codes compare exactly";
    EXPECT_EQ(table.FindSector(0), nullptr);
}

}  // namespace
