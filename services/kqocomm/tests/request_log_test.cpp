#include <gtest/gtest.h>

#include "services/kqocomm/server/request_log.h"

namespace kqocomm {
namespace {

// Bodies reach 2 MiB; a service left running keeps a bounded amount of them,
// the newest last.
TEST(RequestLogTest, KeepsABoundedAmountOfBodies) {
    RequestLog log;
    const std::vector<uint8_t> body(256u << 10);
    for (int i = 0; i < 80; ++i) log.Add({1, 950, 61, i, "", body});
    const std::vector<LoggedRequest> entries = log.Entries();
    size_t held = 0;
    for (const LoggedRequest& entry : entries) held += entry.body.size();
    EXPECT_LE(held, size_t{16} << 20);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().requestId, 79);
}

}  // namespace
}  // namespace kqocomm
