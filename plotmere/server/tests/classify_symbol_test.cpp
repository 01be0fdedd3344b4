/*
 * Checks the kind number ClassifySymbol gives for a table of short symbols and for one huge input.
 */
#include <gtest/gtest.h>

#include <string>

#include "plotmere/server/classify_symbol.h"

namespace {

TEST(ClassifySymbol, KindsTable) {
    const struct {
        const char* symbol;
        int32_t kind;
    } cases[] = {
        {"$SPX", 1},     {"$ABC 1", 9},  {"IBM", 0},     {"FMAGX", 4},   {"ABCX", 0},
        {"#PAIR1", 3},   {"SIDX_AB", 5}, {"SIDX_12", 2}, {"GIDX_AB", 6}, {"/ES", 2},
        {"ES H6", 2},    {"ESH26", 2},   {"$/ES", 9},    {"$", 1},       {"", 0},
        {"XSIDX_AX", 5}, {"#", 3},       {"$$SPX", 1},   {"$ESZ5", 9},   {"VFIAX", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifySymbol(c.symbol), c.kind) << c.symbol;
}

// With four million signs, a stack frame per '$' or work growing with the square of the length
// would show as a crash or a hang.
TEST(ClassifySymbol, PastedRunOfDollarSignsIsAnIndex) {
    EXPECT_EQ(ClassifySymbol(std::string(4'000'000, '$') + "ESZ5"), 1);
}

}  // namespace
