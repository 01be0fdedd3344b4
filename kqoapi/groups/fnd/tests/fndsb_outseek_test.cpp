/*
 * Runs one table of seeks against a growing output buffer and one over a fixed array, and expects
 * the same results from both. Each case starts with ten bytes, seeks, asks for the position, then
 * writes one more byte to prove that writing goes on from there. A second test covers how the
 * fixed buffer stops at its capacity and takes a new array.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <ios>
#include <memory>
#include <streambuf>

#include "kqoapi/groups/fnd/fndsb_fixedmemoutstreambuf.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"

namespace OstraneLP {
namespace {

using std::ios_base;

// The result is the returned position, or -1 for a refused seek, which must leave lengthAfter at
// 10.
struct SeekCase {
    const char* name;
    std::function<std::streampos(std::streambuf&)> seek;
    std::streamoff result;
    int lengthAfter;
};

// Both output buffers seek alike: only back, truncating the data.
TEST(FndsbOutSeek, SeeksMoveBackOnlyAfterTenBytes) {
    // With ten bytes written, the current position and the end are both 10: -3 gives 7 and -10
    // gives 0, but -11 falls before the start. LLONG_MIN must be refused rather than wrap round to
    // a valid position.
    const SeekCase cases[] = {
        {"back 3", [](std::streambuf& b) { return b.pubseekoff(-3, ios_base::cur, ios_base::out); },
         7, 7},
        {"forward 1",
         [](std::streambuf& b) { return b.pubseekoff(1, ios_base::cur, ios_base::out); }, -1, 10},
        {"to 4", [](std::streambuf& b) { return b.pubseekpos(4, ios_base::out); }, 4, 4},
        {"input only",
         [](std::streambuf& b) { return b.pubseekoff(0, ios_base::cur, ios_base::in); }, -1, 10},
        {"both", [](std::streambuf& b) { return b.pubseekpos(2, ios_base::in | ios_base::out); }, 2,
         2},
        {"end -10",
         [](std::streambuf& b) { return b.pubseekoff(-10, ios_base::end, ios_base::out); }, 0, 0},
        {"before start",
         [](std::streambuf& b) { return b.pubseekoff(-11, ios_base::cur, ios_base::out); }, -1, 10},
        {"to 10", [](std::streambuf& b) { return b.pubseekpos(10, ios_base::out); }, 10, 10},
        {"to 11", [](std::streambuf& b) { return b.pubseekpos(11, ios_base::out); }, -1, 10},
        {"to -1", [](std::streambuf& b) { return b.pubseekpos(-1, ios_base::out); }, -1, 10},
        {"lowest",
         [](std::streambuf& b) { return b.pubseekoff(LLONG_MIN, ios_base::cur, ios_base::out); },
         -1, 10},
        {"lowest from start",
         [](std::streambuf& b) { return b.pubseekoff(LLONG_MIN, ios_base::beg, ios_base::out); },
         -1, 10},
    };
    // Shared by all the fixed cases; bytes left by an earlier case do no harm, since a new buffer
    // starts at length 0.
    char fixedBytes[16];
    const std::function<std::unique_ptr<std::streambuf>()> makers[] = {
        [] { return std::make_unique<fndsb_MemOutStreamBuf>(); },
        [&] { return std::make_unique<fndsb_FixedMemOutStreamBuf>(fixedBytes, 16); },
    };
    for (const auto& make : makers) {
        for (const SeekCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<std::streambuf> buffer = make();
            buffer->sputn("0123456789", 10);
            EXPECT_EQ(c.result, std::streamoff(c.seek(*buffer)));
            // A relative seek by 0 reports the position without moving it.
            EXPECT_EQ(c.lengthAfter, std::streamoff(buffer->pubseekoff(0, ios_base::cur)));
            buffer->sputc('x');
            EXPECT_EQ(c.lengthAfter + 1, std::streamoff(buffer->pubseekoff(0, ios_base::end)));
        }
    }
}

TEST(FndsbFixedMemOutStreamBuf, WritesIntoTheCallersBufferUpToItsEnd) {
    // Only four of the five dashes are offered to the buffer, so the fifth shows whether a write
    // ran past the end.
    char bytes[6] = "-----";
    fndsb_FixedMemOutStreamBuf buffer(bytes, 4);
    EXPECT_EQ(4, buffer.capacity());
    EXPECT_EQ(4, buffer.sputn("hello", 5));
    EXPECT_EQ(std::char_traits<char>::eof(), buffer.sputc('!'));
    EXPECT_EQ(4, buffer.length());
    EXPECT_EQ(bytes, buffer.data());
    EXPECT_STREQ("hell-", bytes);
    // The new array starts one byte in, so the h stays and X and Y replace e and l.
    buffer.pubsetbuf(bytes + 1, 2);
    EXPECT_EQ(0, buffer.length());
    EXPECT_EQ(2, buffer.sputn("XYZ", 3));
    EXPECT_STREQ("hXYl-", bytes);
}

}  // namespace
}  // namespace OstraneLP
