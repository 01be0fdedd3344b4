/*
 * Checks a stream buffer that passes reads on to another one but hands out no more than a set
 * number of bytes. Its single test reads through a limit of four over six source bytes, then
 * widens the limit so that the source runs out first.
 */
#include "kqoapi/groups/fnd/fndsb_limitedinstreambuf.h"

#include <gtest/gtest.h>

#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"

namespace OstraneLP {
namespace {

using Traits = std::streambuf::traits_type;

TEST(FndsbLimitedInStreamBuf, ReadsStopAtTheLimit) {
    const char octets[] = "abcdef";
    fndsb_FixedMemInStreamBuf source(octets, 6);
    fndsb_LimitedInStreamBuf limited(&source, 4);
    EXPECT_EQ(4, limited.in_avail());
    EXPECT_EQ('a', limited.sgetc());
    EXPECT_EQ('a', limited.sbumpc());
    char read[8] = {};
    EXPECT_EQ(3, limited.sgetn(read, 8));
    EXPECT_STREQ("bcd", read);
    EXPECT_EQ(0, limited.limit());
    EXPECT_EQ(-1, limited.in_avail());
    EXPECT_TRUE(Traits::eq_int_type(Traits::eof(), limited.sgetc()));
    EXPECT_TRUE(Traits::eq_int_type(Traits::eof(), limited.sbumpc()));
    EXPECT_EQ('e', source.sgetc());  // the source was not read past the limit

    // A wider limit than the source: the source's end counts.
    limited.setLimit(100);
    EXPECT_EQ(2, limited.in_avail());
    EXPECT_EQ(2, limited.sgetn(read, 8));
    // Only delivered bytes are charged to the limit: 100 - 2 = 98, and the failed read below
    // leaves it there.
    EXPECT_EQ(98, limited.limit());
    EXPECT_TRUE(Traits::eq_int_type(Traits::eof(), limited.sbumpc()));
    EXPECT_EQ(98, limited.limit());
}

}  // namespace
}  // namespace OstraneLP
