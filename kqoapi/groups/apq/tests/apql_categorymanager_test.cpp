/*
 * Checks that a category keeps four levels from 0 to 255 together with the largest of them, and
 * that the manager registers categories by name in the order they were added. The manager tests
 * share a fixture whose allocator records its blocks, so that leaks and failed additions show.
 * Refusals are checked twice over: by the result of the call, and by reading the state again to
 * see that it stayed as it was.
 */
#include "kqoapi/groups/apq/apql_categorymanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_logicerror.h"
#include "kqoapi/groups/fnd/tests/aggregate_checks.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

// Reads the levels as one set and again through the single getters, expects both to agree, and
// returns text such as "10 200 30 40 max 200", so that a test compares all five numbers at once.
std::string levelsOf(const apql_Category& category) {
    const apql_Category::Levels levels = category.levels();
    EXPECT_EQ(levels.record, category.recordLevel());
    EXPECT_EQ(levels.pass, category.passLevel());
    EXPECT_EQ(levels.trigger, category.triggerLevel());
    EXPECT_EQ(levels.triggerAll, category.triggerAllLevel());
    EXPECT_EQ(levels.max, category.maxLevel());
    return std::to_string(levels.record) + " " + std::to_string(levels.pass) + " " +
           std::to_string(levels.trigger) + " " + std::to_string(levels.triggerAll) + " max " +
           std::to_string(levels.max);
}

TEST(ApqlCategory, KeepsItsLevelsAndTheLargest) {
    // Declared outside the block, so it outlives the category and can be asked afterwards whether
    // the destructor gave back its memory.
    CountingAllocator allocator;
    {
        const std::string name(40, 'n');  // long enough to need the allocator
        apql_Category category(name.c_str(), 10, 200, 30, 40, &allocator);
        EXPECT_EQ(category.categoryName(), name);
        EXPECT_EQ(levelsOf(category), "10 200 30 40 max 200");
        EXPECT_EQ(category.setLevels(255, 0, 1, 2), 0);
        EXPECT_EQ(levelsOf(category), "255 0 1 2 max 255");
        // The largest level must fall as well as rise: from 255 it has to come down to 0, which it
        // would not if setLevels only ever raised it.
        EXPECT_EQ(category.setLevels(0, 0, 0, 0), 0);
        EXPECT_EQ(levelsOf(category), "0 0 0 0 max 0");
        EXPECT_GT(allocator.allocations, 0);
    }
    EXPECT_TRUE(allocator.live.empty());
}

TEST(ApqlCategory, RefusesLevelsOutsideAByteWithNothingChanged) {
    apql_Category category("net", 1, 2, 3, 4);
    // 256 and -256 have a low byte of 0 and -1 has one of 255, so a range check made after cutting
    // the value to a byte would let them through.
    for (const int bad : {256, -1, 1000, -256}) {
        SCOPED_TRACE(bad);
        // The bad value takes each of the four places in turn with 0 in the others. Had a call
        // stored any of its values before refusing, the text below would no longer read 1 2 3 4.
        EXPECT_EQ(category.setLevels(bad, 0, 0, 0), -1);
        EXPECT_EQ(category.setLevels(0, bad, 0, 0), -1);
        EXPECT_EQ(category.setLevels(0, 0, bad, 0), -1);
        EXPECT_EQ(category.setLevels(0, 0, 0, bad), -1);
        EXPECT_EQ(levelsOf(category), "1 2 3 4 max 4");
    }
}

TEST(ApqlCategory, EnablesSeveritiesUpToItsLargestLevel) {
    apql_Category category("net", 0, 64, 0, 0);
    EXPECT_TRUE(category.isEnabled(1));
    // The limit is inclusive: with a largest level of 64, severity 64 is enabled and 65 is not.
    // Which of the four levels is the largest does not matter.
    EXPECT_TRUE(category.isEnabled(64));
    EXPECT_FALSE(category.isEnabled(65));
    EXPECT_FALSE(category.isEnabled(255));
}

TEST(ApqlCategory, NullNameIsAnAssertion) {
    // While the guard is in scope a failed assertion throws fnds_LogicError, which the test can
    // catch.
    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    EXPECT_THROW(apql_Category(nullptr, 0, 0, 0, 0), fnds_LogicError);
}

class ApqlCategoryManager : public ::testing::Test {
protected:
    ~ApqlCategoryManager() override {
        // The manager has to go by hand here: members are destroyed only after this body, and its
        // blocks would still count as live in the checks below.
        manager.reset();
        EXPECT_TRUE(allocator.live.empty());
        EXPECT_EQ(allocator.unknownFrees, 0);
    }
    // Declared before the manager, which uses it from construction to destruction.
    RecordingAllocator allocator;
    std::unique_ptr<apql_CategoryManager> manager =
        std::make_unique<apql_CategoryManager>(&allocator);
};

TEST_F(ApqlCategoryManager, AddsCategoriesInOrderAndFindsThemByName) {
    apql_Category* net = manager->addCategory("net", 0, 64, 0, 0);
    apql_Category* db =
        manager->addCategory("a much longer category name for the database", 128, 64, 32, 0);
    // The empty string is a name like any other, and is found again below.
    apql_Category* empty = manager->addCategory("", 1, 2, 3, 4);
    ASSERT_NE(net, nullptr);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(levelsOf(*db), "128 64 32 0 max 128");
    EXPECT_EQ(manager->length(), 3);
    EXPECT_EQ(manager->category(0), net);
    EXPECT_EQ(manager->category(1), db);
    EXPECT_EQ(manager->category(2), empty);
    // Positions run from 0 to length() - 1; one past the end and a negative one both give null.
    EXPECT_EQ(manager->category(3), nullptr);
    EXPECT_EQ(manager->category(-1), nullptr);
    EXPECT_EQ(manager->lookupCategory("net"), net);
    EXPECT_EQ(manager->lookupCategory(""), empty);
    EXPECT_EQ(manager->lookupCategory("a much longer category name for the database"), db);
    // Names match as a whole and by case: neither the prefix "ne" nor "NET" finds "net".
    EXPECT_EQ(manager->lookupCategory("ne"), nullptr);
    EXPECT_EQ(manager->lookupCategory("NET"), nullptr);
    const apql_CategoryManager& readOnly = *manager;
    EXPECT_EQ(readOnly.lookupCategory("net"), net);
    EXPECT_EQ(readOnly.category(1), db);
}

TEST_F(ApqlCategoryManager, AddingANameTwiceLeavesTheFirstAlone) {
    apql_Category* first = manager->addCategory("net", 0, 64, 0, 0);
    // A name already taken gives null, not the category that has it; setThresholdLevels is the
    // call that returns the existing one.
    EXPECT_EQ(manager->addCategory("net", 1, 1, 1, 1), nullptr);
    EXPECT_EQ(manager->lookupCategory("net"), first);
    EXPECT_EQ(levelsOf(*first), "0 64 0 0 max 64");
    EXPECT_EQ(manager->length(), 1);
}

TEST_F(ApqlCategoryManager, InvalidLevelsAddNothing) {
    EXPECT_EQ(manager->addCategory("net", 0, 256, 0, 0), nullptr);
    EXPECT_EQ(manager->addCategory("net", 0, 0, 0, -1), nullptr);
    // The name is unknown here, so this would create the category; the levels must be refused
    // before anything is registered.
    EXPECT_EQ(manager->setThresholdLevels("net", 256, 0, 0, 0), nullptr);
    EXPECT_EQ(manager->length(), 0);
    EXPECT_EQ(manager->lookupCategory("net"), nullptr);
}

TEST_F(ApqlCategoryManager, SetThresholdLevelsCreatesOrChangesTheCategory) {
    apql_Category* created = manager->setThresholdLevels("net", 10, 20, 30, 40);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(manager->lookupCategory("net"), created);
    EXPECT_EQ(levelsOf(*created), "10 20 30 40 max 40");
    // The same pointer comes back because the category is changed in place, so pointers that
    // callers keep stay good.
    EXPECT_EQ(manager->setThresholdLevels("net", 0, 64, 0, 0), created);
    EXPECT_EQ(levelsOf(*created), "0 64 0 0 max 64");
    // Null reports the refusal even though the category exists, and its earlier levels stay.
    EXPECT_EQ(manager->setThresholdLevels("net", 0, 300, 0, 0), nullptr);
    EXPECT_EQ(levelsOf(*created), "0 64 0 0 max 64");
    EXPECT_EQ(manager->length(), 1);
}

// After each refused allocation the name is not registered and the registry
// lock is free: a later writer gets in.
TEST_F(ApqlCategoryManager, AFailedAdditionLeavesNothingBehind) {
    const char* name = "a category name too long for any inline buffer";
    using Add = apql_Category* (*)(apql_CategoryManager&, const char*);
    // Lambdas without captures convert to plain function pointers, so one loop can run both ways
    // of adding.
    const Add additions[] = {
        [](apql_CategoryManager& m, const char* n) { return m.addCategory(n, 0, 64, 0, 0); },
        [](apql_CategoryManager& m, const char* n) { return m.setThresholdLevels(n, 0, 64, 0, 0); },
    };
    for (const Add add : additions) {
        // The callables are the addition, the checks after a failure, and the making of a new
        // manager. The new one is needed because the checks register "probe", after which length()
        // would no longer be 0.
        const int failures = AggregateChecks::failAtEachAllocation(
            allocator, [&] { ASSERT_NE(add(*manager, name), nullptr); },
            [&] {
                EXPECT_EQ(manager->length(), 0);
                EXPECT_EQ(manager->lookupCategory(name), nullptr);
                EXPECT_NE(manager->addCategory("probe", 0, 0, 0, 0), nullptr);
            },
            [&] { manager = std::make_unique<apql_CategoryManager>(&allocator); });
        EXPECT_GE(failures, 4);  // slot, name, entry, category
        // The addition that finally succeeded ran on a manager without "probe", so the name stands
        // alone.
        EXPECT_EQ(manager->length(), 1);
        EXPECT_EQ(levelsOf(*manager->lookupCategory(name)), "0 64 0 0 max 64");
    }
}

TEST_F(ApqlCategoryManager, NullNamesAreAssertions) {
    fnds_AssertHandlerGuard handler(&fnds_Assert::failThrow);
    EXPECT_THROW(manager->addCategory(nullptr, 0, 0, 0, 0), fnds_LogicError);
    EXPECT_THROW(manager->lookupCategory(nullptr), fnds_LogicError);
    EXPECT_THROW(manager->setThresholdLevels(nullptr, 0, 0, 0, 0), fnds_LogicError);
    // This handler lets execution go on past the failed assertion, which shows what the calls
    // return for a null name: null, with nothing registered.
    fnds_AssertHandlerGuard quiet(&fnds_Assert::failNoop);
    EXPECT_EQ(manager->addCategory(nullptr, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(manager->lookupCategory(nullptr), nullptr);
    EXPECT_EQ(manager->length(), 0);
}

}  // namespace
}  // namespace OstraneLP
