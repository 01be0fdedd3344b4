/*
 * Shows how a function handle can wrap another handle of a different signature, and how the shared
 * representations behind them are counted and freed. A call on filter reaches adapt, which runs
 * the bound older filter on a temporary list and appends the results to the string. The counting
 * allocator shows when each representation is freed.
 */
#include "kqoapi/groups/fnd/fndf_vfunc2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndfi_vfunc2f3.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

// The older filter form writes into a list of names; the adapter turns it
// into the current form, which writes into a string.
using OlderFilter = fndf_Vfunc2<std::vector<std::string>*, const char*>;
using Filter = fndf_Vfunc2<std::string*, const char*>;

void upperOlder(std::vector<std::string>* const& out, const char* const& name) {
    std::string upper(name);
    // Only a to z change: 'n' - 'a' + 'A' gives 'N', while the dot passes through.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    out->push_back(upper);
}

struct UpperRep : fndfr_Vfunc2<std::vector<std::string>*, const char*> {
    void execute(std::vector<std::string>* const& out, const char* const& name) const override {
        upperOlder(out, name);
    }
};

void adapt(std::string* out, const char* name, const OlderFilter& older) {
    std::vector<std::string> names;
    older(&names, name);
    for (const std::string& n : names) *out += n;
}

using Adapter = fndfi_Vfunc2F3<void (*)(std::string*, const char*, const OlderFilter&),
                               std::string*, const char*, OlderFilter>;

TEST(FndfVfunc2, AdapterCallsThroughTheBoundOlderFilterAndReleasesIt) {
    CountingAllocator allocator;
    {
        const OlderFilter older(fndfr_Counted::create<UpperRep>(&allocator));
        {
            const Filter filter(fndfr_Counted::create<Adapter>(&allocator, &adapt, older));
            // One reference is older itself, the other the copy bound inside the adapter. Ending
            // the block destroys the adapter, which gives back its copy and accounts for the
            // single deallocation.
            EXPECT_EQ(older.rep()->numReferences(), 2);
            std::string out;
            filter(&out, "net.io");
            EXPECT_EQ(out, "NET.IO");
        }
        EXPECT_EQ(older.rep()->numReferences(), 1);
        EXPECT_EQ(allocator.deallocations, 1);
    }
    EXPECT_EQ(allocator.deallocations, 2);
    EXPECT_TRUE(allocator.live.empty());
}

TEST(FndfVfunc2, HandlesCompareByRepresentation) {
    CountingAllocator allocator;
    const OlderFilter a(fndfr_Counted::create<UpperRep>(&allocator));
    const OlderFilter copy = a;
    const OlderFilter b(fndfr_Counted::create<UpperRep>(&allocator));
    EXPECT_TRUE(a == copy);
    // Both run the same code, but each has its own representation, and equality looks at that
    // alone.
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(OlderFilter().isSet());
    EXPECT_TRUE(a.isSet());
}

}  // namespace
}  // namespace OstraneLP
