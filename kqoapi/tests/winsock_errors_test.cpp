/*
 * Checks the translation between errno values and Winsock error numbers in both directions,
 * including what unlisted values give.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "kqoapi/net/winsock_errors.h"

namespace kqoapi {
namespace {

TEST(WinsockErrorsTest, SystemErrorsTakeTheirWinsockNumbers) {
    // Two errno values share 10035 and two share 10054, so translating there and back needn't
    // return the original value. ENOENT stands for errors without a number of their own.
    const struct {
        int errnoValue;
        int winsock;
    } cases[] = {
        {EINTR, 10004},      {EWOULDBLOCK, 10035}, {EINPROGRESS, 10035},
        {ECONNRESET, 10054}, {EPIPE, 10054},       {ECONNREFUSED, 10061},
        {ETIMEDOUT, 10060},  {EADDRINUSE, 10048},  {ENOENT, kWsaSyscallFailure},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinsockErrorFromErrno(c.errnoValue), c.winsock) << c.errnoValue;
    }
}

TEST(WinsockErrorsTest, WinsockNumbersTakeTheirSystemErrors) {
    EXPECT_EQ(ErrnoFromWinsockError(kWsaEwouldblock), EWOULDBLOCK);
    EXPECT_EQ(ErrnoFromWinsockError(kWsaEconnreset), ECONNRESET);
    EXPECT_EQ(ErrnoFromWinsockError(10061), ECONNREFUSED);
    // An unknown number gives 0, which is no errno value.
    EXPECT_EQ(ErrnoFromWinsockError(12345), 0);
}

}  // namespace
}  // namespace kqoapi
