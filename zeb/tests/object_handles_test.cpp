/*
 * Checks the two containers that hold the adapter's objects: a table that gives out numeric
 * handles, and a list searched by predicate. Both hand back shared pointers, so removal ends the
 * container's share while a caller's own share keeps the object alive. Each test builds its own
 * containers and needs no service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zeb/adapter/handle_table.h"
#include "zeb/adapter/object_list.h"

namespace zeb {
namespace {

struct Named {
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string name;
};

TEST(HandleTable, HandlesAreNeverGivenTwiceNorSharedBetweenTables) {
    HandleTable<Named> quotes;
    HandleTable<int> series;
    const std::uint32_t first = quotes.Add(std::make_shared<Named>("ACME"));
    const std::uint32_t other = series.Add(std::make_shared<int>(5));
    ASSERT_NE(first, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_NE(first, other);
    // The table of ints doesn't know a handle given by the table of names, so a mixed-up handle
    // finds nothing instead of a wrong object.
    EXPECT_EQ(series.Find(first), nullptr);
    EXPECT_EQ(quotes.Find(0), nullptr);
    EXPECT_EQ(quotes.Add(nullptr), 0u);

    ASSERT_NE(quotes.Remove(first), nullptr);
    EXPECT_EQ(quotes.Remove(first), nullptr);
    EXPECT_EQ(quotes.Find(first), nullptr);
    const std::uint32_t again = quotes.Add(std::make_shared<Named>("ACME"));
    // Greater than the other table's handle too: numbering runs on across both tables, and a
    // removed handle's number isn't reused.
    EXPECT_GT(again, other);
    EXPECT_EQ(quotes.Size(), 1u);
}

// A user that found the object keeps it after its handle went: the last one out frees it.
TEST(HandleTable, AnObjectLivesUntilItsLastUserLetsGo) {
    HandleTable<Named> table;
    const std::uint32_t handle = table.Add(std::make_shared<Named>("BOLT"));
    std::shared_ptr<Named> inUse = table.Find(handle);
    // Watches without owning, so inUse is the last owner once the handle is removed.
    const std::weak_ptr<Named> watch = inUse;
    table.Remove(handle);
    EXPECT_EQ(inUse->name, "BOLT");
    EXPECT_FALSE(watch.expired());
    inUse.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ObjectList, OneObjectPerKeyAndRemovedOnce) {
    ObjectList<Named> list;
    const auto byName = [](const std::string& name) {
        return [name](const Named& object) { return object.name == name; };
    };
    int made = 0;
    const auto make = [&made](const std::string& name) {
        return [&made, name] {
            ++made;
            return std::make_shared<Named>(name);
        };
    };
    const auto acme = list.FindOrAdd(byName("ACME"), make("ACME"));
    EXPECT_EQ(list.FindOrAdd(byName("ACME"), make("ACME")), acme);
    const auto lower = list.FindOrAdd(byName("acme"), make("acme"));
    EXPECT_NE(lower, acme);
    // Three calls but two objects: the second "ACME" call found the first object and never ran its
    // maker.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(list.Find(byName("acme")), lower);

    // Removal goes by address, and the local pointer keeps the object readable afterwards.
    EXPECT_TRUE(list.Remove(acme.get()));
    EXPECT_FALSE(list.Remove(acme.get()));
    EXPECT_EQ(list.Find(byName("ACME")), nullptr);
    EXPECT_EQ(acme->name, "ACME");
    EXPECT_EQ(list.Size(), 1u);
}

}  // namespace
}  // namespace zeb
