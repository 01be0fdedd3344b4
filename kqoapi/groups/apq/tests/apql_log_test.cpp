/*
 * Checks that format ends its text within the given size and returns the length, or -1 when the
 * text was cut or there was no room at all.
 */
#include "kqoapi/groups/apq/apql_log.h"

#include <gtest/gtest.h>

#include <cstring>

namespace OstraneLP {
namespace {

TEST(ApqlLog, FormatReportsTextThatDidNotFit) {
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    // Five characters and the terminator need six bytes; with five, four characters remain.
    EXPECT_EQ(apql_Log::format(buffer, 5, "%s", "abcde"), -1);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(apql_Log::format(buffer, 5, "%d", 1234), 4);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(apql_Log::format(buffer, 1, "%s", ""), 0);
    EXPECT_EQ(apql_Log::format(nullptr, 0, "x"), -1);
    EXPECT_EQ(apql_Log::format(buffer, -1, "x"), -1);
    // The empty text came from the call with size 1; the refused calls after it wrote nothing.
    EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace OstraneLP
