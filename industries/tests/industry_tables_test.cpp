/*
 * Checks the two tables against each other: their sizes, unique group ids, a known sector behind
 * each group, the code prefix, and a few lookups at and beyond the ends of the id range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "industries/industry_tables.h"

namespace industries {
namespace {

TEST(IndustryTables, SectorsAndGroupsHoldTogether) {
    EXPECT_EQ(Sectors().size(), 18u);
    ASSERT_EQ(IndustryGroups().size(), 139u);
    std::set<int32_t> ids;
    for (const IndustryGroup& group : IndustryGroups()) {
        // insert reports false for an id already in the set, so a repeated group id fails here.
        EXPECT_TRUE(ids.insert(group.id).second) << group.code;
        EXPECT_NE(FindSector(group.sectorId), nullptr) << group.code;
        EXPECT_TRUE(group.code.starts_with("GIDX_")) << group.code;
    }
    EXPECT_EQ(FindSector(16)->name, "FINANCE");
    EXPECT_EQ(FindIndustryGroup(5)->name, "Other Metals_Minerals");
    EXPECT_EQ(FindIndustryGroup(139)->code, "GIDX_MUTUALFUNDS");
    EXPECT_EQ(FindSector(0), nullptr);
    EXPECT_EQ(FindIndustryGroup(140), nullptr);
}

}  // namespace
}  // namespace industries
