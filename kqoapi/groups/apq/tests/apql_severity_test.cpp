/*
 * Checks severity names against a table, through both toAscii and print.
 */
#include "kqoapi/groups/apq/apql_severity.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace OstraneLP {
namespace {

TEST(ApqlSeverity, NamesEveryLevelAndOnlyThose) {
    // Named levels run from 0 to 224 in steps of 32. The last four entries lie between or outside
    // them and expect the fallback text.
    const struct {
        int severity;
        const char* name;
    } cases[] = {{0, "OFF"},           {32, "FATAL"},          {64, "ERROR"},
                 {96, "WARN"},         {128, "INFO"},          {160, "DEBUG"},
                 {192, "TRACE"},       {224, "NONE"},          {100, "(* UNKNOWN *)"},
                 {1, "(* UNKNOWN *)"}, {256, "(* UNKNOWN *)"}, {-32, "(* UNKNOWN *)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.severity);
        EXPECT_STREQ(apql_Severity::toAscii(c.severity), c.name);
        std::ostringstream out;
        apql_Severity::print(out, c.severity);
        EXPECT_EQ(out.str(), c.name);
    }
}

}  // namespace
}  // namespace OstraneLP
