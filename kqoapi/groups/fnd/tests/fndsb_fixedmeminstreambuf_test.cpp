/*
 * Checks an input stream buffer that reads directly from memory it is given and never writes to
 * it. Seeks move within the given size, with the end itself a valid position, and a refused seek
 * or put-back returns -1 or EOF and leaves the position alone. The last test runs the buffer under
 * an istream and then points it at other memory.
 */
#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <istream>
#include <string>

namespace OstraneLP {
namespace {

using std::ios_base;

// A string literal lives in read-only memory: any write through the get area
// would fault.
const char* const kTen = "0123456789";

TEST(FndsbFixedMemInStreamBuf, SeeksWithinTheBufferOnly) {
    struct Case {
        const char* name;
        std::streamoff offset;
        ios_base::seekdir direction;
        ios_base::openmode which;
        std::streamoff result;  // the position from 5 where the seek starts
    };
    const Case cases[] = {
        {"from start", 3, ios_base::beg, ios_base::in, 3},
        {"onward", 2, ios_base::cur, ios_base::in, 7},
        {"back", -5, ios_base::cur, ios_base::in, 0},
        {"before start", -6, ios_base::cur, ios_base::in, -1},
        {"end", 0, ios_base::end, ios_base::in, 10},
        {"past end", 1, ios_base::end, ios_base::in, -1},
        {"from end", -1, ios_base::end, ios_base::in, 9},
        {"output only", 0, ios_base::beg, ios_base::out, -1},
        {"highest", LLONG_MAX, ios_base::cur, ios_base::in, -1},
        {"lowest", LLONG_MIN, ios_base::end, ios_base::in, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fndsb_FixedMemInStreamBuf buffer(kTen, 10);
        // Starts each case afresh at 5, so that a refused seek can be told from one that moved to
        // either end.
        buffer.pubseekpos(5);
        EXPECT_EQ(c.result, std::streamoff(buffer.pubseekoff(c.offset, c.direction, c.which)));
        // After a refused seek the next character is still the '5'. Position 10 is valid but has
        // nothing to read, so EOF is expected there.
        const int expectedNext = c.result < 0 ? '5' : c.result < 10 ? kTen[c.result] : EOF;
        EXPECT_EQ(expectedNext, buffer.sgetc());
    }
}

TEST(FndsbFixedMemInStreamBuf, ReadsWhatIsLeft) {
    fndsb_FixedMemInStreamBuf buffer(kTen, 10);
    EXPECT_EQ(10, buffer.in_avail());
    EXPECT_EQ(10, std::streamoff(buffer.pubseekpos(10)));
    EXPECT_EQ(-1, buffer.in_avail());  // nothing left
    // One past the last character is the furthest position; 11 is refused although 10 was
    // accepted.
    EXPECT_EQ(-1, std::streamoff(buffer.pubseekpos(11)));
    EXPECT_EQ(-1, std::streamoff(buffer.pubseekpos(-1)));

    buffer.pubseekpos(6);
    // Zero-filled, so the four characters read are followed by a terminator for the string
    // comparison.
    char out[20] = {};
    EXPECT_EQ(4, buffer.sgetn(out, 20));
    EXPECT_STREQ("6789", out);
    EXPECT_EQ(0, buffer.sgetn(out, 20));
    EXPECT_EQ(EOF, buffer.sbumpc());
}

// Read-only memory cannot take a byte back that differs from the one there,
// nor one before its start; both are refused, and nothing is written.
TEST(FndsbFixedMemInStreamBuf, PutBackIsRefusedUnlessItMatches) {
    fndsb_FixedMemInStreamBuf buffer(kTen, 10);
    EXPECT_EQ(EOF, buffer.sputbackc('x'));
    EXPECT_EQ(EOF, buffer.sungetc());
    EXPECT_EQ('0', buffer.sbumpc());
    // The position is now 1 and the byte before it is '0', so '9' is refused and '0' accepted. The
    // read that follows gets '0' again, which shows that the position moved back.
    EXPECT_EQ(EOF, buffer.sputbackc('9'));
    EXPECT_EQ('0', buffer.sputbackc('0'));
    EXPECT_EQ('0', buffer.sbumpc());
    EXPECT_EQ('0', buffer.sungetc());
    EXPECT_STREQ("0123456789", kTen);
}

TEST(FndsbFixedMemInStreamBuf, StartsOverOnNewMemoryUnderAnInputStream) {
    // Only four characters are handed over although the literal goes on, so the number ends at
    // 0123 by the given size and not by a terminator.
    fndsb_FixedMemInStreamBuf buffer(kTen, 4);
    std::istream in(&buffer);
    int value = 0;
    in >> value;
    EXPECT_EQ(123, value);
    EXPECT_TRUE(in.eof());
    const char* const other = "42 7";
    buffer.pubsetbuf(other, 4);
    EXPECT_EQ(other, buffer.data());
    EXPECT_EQ(4, buffer.size());
    // The first read left the end-of-file state set in the stream. Changing the buffer's memory
    // does not reset it, and the next extraction would fail.
    in.clear();
    in >> value;
    EXPECT_EQ(42, value);
    EXPECT_EQ(std::streamoff(2), std::streamoff(in.tellg()));
}

}  // namespace
}  // namespace OstraneLP
