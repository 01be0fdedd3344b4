/*
 * Checks an enumeration definition made by a schema: adding pairs of name and id, looking them up
 * both ways, stepping through them in order, renumbering, comparing and printing. Each test starts
 * with a fresh schema and an empty enumeration called Color. INT_MIN means "no id": it is the
 * answer to a refused or failed call and can't be stored, so a walk by id can start from it.
 */
#include "kqoapi/groups/fnd/fndm_enumerationdef.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fndm_schema.h"

namespace OstraneLP {
namespace {

std::string printed(const fndm_EnumerationDef& enumeration, int level, int spacesPerLevel) {
    std::ostringstream out;
    enumeration.print(out, level, spacesPerLevel);
    return out.str();
}

class EnumerationDefTest : public ::testing::Test {
protected:
    fndm_Schema schema;
    // Members are initialized in declaration order, so schema has to stay above this reference,
    // whose initializer already calls it.
    fndm_EnumerationDef& colors = *schema.createEnumeration("Color");
};

TEST_F(EnumerationDefTest, AddEnumeratorRefusesEmptyNamesUnsetIdsAndDuplicates) {
    ASSERT_EQ(5, colors.addEnumerator("red", 5));
    struct Case {
        const char* name;
        int id;
    };
    // One reason for refusal per entry: null name, empty name, the unset id, an id already held by
    // red, and a name already present under a fresh id.
    const Case refused[] = {{nullptr, 1}, {"", 1}, {"green", INT_MIN}, {"green", 5}, {"red", 6}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(INT_MIN, colors.addEnumerator(c.name, c.id));
    }
    EXPECT_EQ(1, colors.numEnumerators());
    EXPECT_EQ(6, colors.nextId());
    EXPECT_EQ(-3, colors.addEnumerator("blue", -3));
    // The next id follows the last one added, not the highest: after -3 it is -2, although red
    // still holds 5.
    EXPECT_EQ(-2, colors.nextId());
    EXPECT_EQ(INT_MAX, colors.addEnumerator("max", INT_MAX));
    EXPECT_EQ(INT_MIN, colors.nextId());  // nothing follows INT_MAX
}

TEST_F(EnumerationDefTest, LookupsReturnTheStoredCopies) {
    std::string name = "red";
    colors.addEnumerator(name.c_str(), 3);
    name = "xxx";
    const char* stored = colors.lookupName(3);
    ASSERT_NE(nullptr, stored);
    EXPECT_STREQ("red", stored);
    // Both arguments are char pointers, so this compares addresses: the two lookups must hand out
    // the same stored string.
    EXPECT_EQ(stored, colors.canonicalName("red"));
    EXPECT_EQ(3, colors.lookupId("red"));
    EXPECT_EQ(nullptr, colors.lookupName(4));
    EXPECT_EQ(nullptr, colors.canonicalName("blue"));
    EXPECT_EQ(nullptr, colors.canonicalName(nullptr));
    EXPECT_EQ(INT_MIN, colors.lookupId("blue"));
    EXPECT_EQ(INT_MIN, colors.lookupId(nullptr));
    EXPECT_EQ(INT_MIN, colors.lookupId(""));
}

TEST_F(EnumerationDefTest, IterationByNameAndById) {
    colors.addEnumerator("b", 1);
    colors.addEnumerator("c", -7);
    colors.addEnumerator("a", 9);
    colors.addEnumerator("\xC3\xA9", 0);  // a byte above 0x7F sorts after ASCII
    std::string byName;
    // A null name asks for the first entry, and each returned name is the key for the next step
    // until a null name ends the walk.
    for (auto e = colors.nextByName(nullptr); e.first != nullptr; e = colors.nextByName(e.first)) {
        byName += std::string(e.first) + "=" + std::to_string(e.second) + " ";
    }
    EXPECT_EQ("a=9 b=1 c=-7 \xC3\xA9=0 ", byName);
    EXPECT_EQ(std::make_pair(colors.canonicalName("a"), 9), colors.nextByName(""));
    // The key need not exist: aa falls between a and b, so the step lands on b.
    EXPECT_EQ(std::make_pair(colors.canonicalName("b"), 1), colors.nextByName("aa"));
    std::string byId;
    for (auto e = colors.nextById(INT_MIN); e.first != nullptr; e = colors.nextById(e.second)) {
        byId += std::to_string(e.second) + " ";
    }
    EXPECT_EQ("-7 0 1 9 ", byId);
    const fndm_EnumerationDef::Enumerator end(nullptr, INT_MIN);
    EXPECT_EQ(end, colors.nextById(9));
    EXPECT_EQ(end, colors.nextByName("\xC3\xA9"));
}

TEST_F(EnumerationDefTest, RenumberByNameGivesConsecutiveIdsInNameOrder) {
    colors.addEnumerator("b", 9);
    colors.addEnumerator("a", 3);
    EXPECT_EQ(0, colors.renumberByName(0));
    EXPECT_EQ(0, colors.lookupId("a"));
    EXPECT_EQ(1, colors.lookupId("b"));
    EXPECT_STREQ("a", colors.lookupName(0));
    EXPECT_EQ(nullptr, colors.lookupName(9));
    EXPECT_EQ(2, colors.nextId());

    // Two names starting at INT_MAX - 1 just fit: a takes INT_MAX - 1 and b takes INT_MAX, leaving
    // no next id.
    EXPECT_EQ(0, colors.renumberByName(INT_MAX - 1));
    EXPECT_EQ(INT_MAX, colors.lookupId("b"));
    EXPECT_EQ(INT_MIN, colors.nextId());
    // Refused without a change: ids past INT_MAX, or the unset id.
    EXPECT_EQ(-1, colors.renumberByName(INT_MAX));
    EXPECT_EQ(-1, colors.renumberByName(INT_MIN));
    EXPECT_EQ(INT_MAX - 1, colors.lookupId("a"));
    EXPECT_EQ(INT_MAX, colors.lookupId("b"));

    fndm_EnumerationDef& empty = *schema.createEnumeration();
    // With no enumerators there is no id that could overflow, so even INT_MAX is accepted and
    // becomes the next id itself.
    EXPECT_EQ(0, empty.renumberByName(INT_MAX));
    EXPECT_EQ(INT_MAX, empty.nextId());
}

TEST_F(EnumerationDefTest, EqualityAndSuperset) {
    fndm_EnumerationDef& other = *schema.createEnumeration("Other");
    colors.addEnumerator("red", 1);
    colors.addEnumerator("blue", 2);
    other.addEnumerator("blue", 2);
    EXPECT_TRUE(colors.isSupersetOf(other));
    EXPECT_FALSE(other.isSupersetOf(colors));
    EXPECT_FALSE(colors == other);
    other.addEnumerator("red", 1);
    EXPECT_TRUE(colors == other);  // names of the enumerations themselves do not count
    fndm_EnumerationDef& swapped = *schema.createEnumeration();
    // Same names and same ids but paired the other way round, so a comparison must look at the
    // pairs, not at names and ids separately.
    swapped.addEnumerator("red", 2);
    swapped.addEnumerator("blue", 1);
    EXPECT_FALSE(colors == swapped);
    EXPECT_FALSE(colors.isSupersetOf(swapped));
    EXPECT_TRUE(colors.isSupersetOf(*schema.createEnumeration()));
}

TEST_F(EnumerationDefTest, PrintForms) {
    colors.addEnumerator("red", 1);
    colors.addEnumerator("blue", 0);
    EXPECT_EQ("ENUMERATION \"Color\" { \"blue\" = 0 \"red\" = 1 }", printed(colors, 0, -1));
    EXPECT_EQ("  ENUMERATION \"Color\" {\n    \"blue\" = 0\n    \"red\" = 1\n  }\n",
              printed(colors, 1, 2));
    // A negative level drops the indent of the first line only; the rest is laid out as for level
    // 1.
    EXPECT_EQ("ENUMERATION \"Color\" {\n    \"blue\" = 0\n    \"red\" = 1\n  }\n",
              printed(colors, -1, 2));
    EXPECT_EQ("ENUMERATION {\n}\n", printed(*schema.createEnumeration(), 0, 4));
    std::ostringstream failed;
    failed.setstate(std::ios::failbit);
    colors.print(failed, 0, 4);
    failed.clear();
    EXPECT_EQ("", failed.str());
}

}  // namespace
}  // namespace OstraneLP
