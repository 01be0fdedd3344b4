/*
 * Checks a table that gives names numbers from 0xC000 up and counts how often each was added.
 * Every add needs its own delete, and the name goes with the last count. The table outlives a
 * single test, so the first test compares its size with an earlier reading, not with zero.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/global_atoms.h"

namespace {

using platform::ui::Atom;
using platform::ui::kNoAtom;

TEST(GlobalAtoms, NamesAreCountedAndCompareWithoutCase) {
    const size_t before = platform::ui::GlobalAtomCount();
    const Atom ibm = platform::ui::GlobalAddAtom("IBM");
    ASSERT_GE(ibm, 0xC000);
    // The second add raises the count to two and keeps the first spelling, so it takes two deletes
    // to free the number, and a third finds nothing.
    EXPECT_EQ(platform::ui::GlobalAddAtom("ibm"), ibm);
    EXPECT_EQ(platform::ui::GlobalGetAtomName(ibm), "IBM");
    EXPECT_TRUE(platform::ui::GlobalDeleteAtom(ibm));
    EXPECT_EQ(platform::ui::GlobalGetAtomName(ibm), "IBM") << "one count left";
    EXPECT_TRUE(platform::ui::GlobalDeleteAtom(ibm));
    EXPECT_EQ(platform::ui::GlobalGetAtomName(ibm), std::nullopt);
    EXPECT_FALSE(platform::ui::GlobalDeleteAtom(ibm));
    EXPECT_EQ(platform::ui::GlobalAtomCount(), before);
    // A freed number is not handed at once to another name.
    const Atom next = platform::ui::GlobalAddAtom("MSFT");
    EXPECT_NE(next, ibm);
    platform::ui::GlobalDeleteAtom(next);
}

TEST(GlobalAtoms, TheTableIsBounded) {
    EXPECT_EQ(platform::ui::GlobalAddAtom(""), kNoAtom);
    EXPECT_EQ(platform::ui::GlobalAddAtom(std::string(256, 'x')), kNoAtom);
    const Atom longest = platform::ui::GlobalAddAtom(std::string(255, 'x'));
    EXPECT_NE(longest, kNoAtom);
    platform::ui::GlobalDeleteAtom(longest);

    std::vector<Atom> atoms;
    for (int i = 0;; ++i) {
        const Atom atom = platform::ui::GlobalAddAtom("S" + std::to_string(i));
        if (atom == kNoAtom) break;
        atoms.push_back(atom);
        // Ends the loop if the table never reports that it is full; 20000 lies above its 16384
        // places.
        ASSERT_LT(i, 20000);
    }
    // 0x4000 is how many numbers there are from 0xC000 to 0xFFFF.
    EXPECT_EQ(platform::ui::GlobalAtomCount(), 0x4000u);
    EXPECT_EQ(std::set<Atom>(atoms.begin(), atoms.end()).size(), atoms.size());
    for (const Atom atom : atoms) platform::ui::GlobalDeleteAtom(atom);
    EXPECT_NE(platform::ui::GlobalAddAtom("room again"), kNoAtom);
}

TEST(GlobalAtoms, AnyThreadMayAddReadAndDelete) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                // The thread number keeps the names apart, so no other thread changes their
                // counts. With i % 50 the same names are added and freed again and again.
                const std::string name = "T" + std::to_string(t) + "_" + std::to_string(i % 50);
                const Atom atom = platform::ui::GlobalAddAtom(name);
                ASSERT_EQ(platform::ui::GlobalGetAtomName(atom), name);
                ASSERT_TRUE(platform::ui::GlobalDeleteAtom(atom));
            }
        });
    }
    // A std::thread destroyed while still joinable ends the program.
    for (std::thread& thread : threads) thread.join();
}

}  // namespace
