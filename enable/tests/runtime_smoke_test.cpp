/*
 * Runs one summing loop from source text to printed output: 55 times 0.5 is 27.5.
 */
#include <gtest/gtest.h>

#include "enable/tests/run_support.h"

namespace enable {
namespace {

TEST(Smoke, Runs) {
    EXPECT_EQ(testing::RunMain("Sub Main()\nDim s As Double, i As Long\nFor i = 1 To 10\ns = s + i * 0.5\nNext\nDebug.Print s\nEnd Sub\n"), " 27.5 \n");
}

}  // namespace
}  // namespace enable
