// A chart run's symbols in turn, without the panel.
#include "plotmere/shell/panel/auto_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each step shows the next symbol and its place; a repeating list starts
// again after the last, a paused one shows nothing, an empty one is done.
TEST(AutoSymbolList, StepsThroughTheSymbolsOnceOrForever) {
    const auto shownBy = [](AutoSymbolList& list, int steps) {
        std::vector<std::string> shown;
        for (int i = 0; i < steps; ++i) {
            const auto step = list.Step();
            shown.push_back(step ? step->symbol + std::to_string(step->place) : "-");
        }
        return shown;
    };
    AutoSymbolList once{.symbols = {"A", "B"}};
    EXPECT_FALSE(once.Done());
    EXPECT_EQ(shownBy(once, 3), (std::vector<std::string>{"A1", "B2", "-"}));
    EXPECT_TRUE(once.Done());

    AutoSymbolList repeating{.symbols = {"A", "B"}, .repeat = true};
    EXPECT_EQ(shownBy(repeating, 3), (std::vector<std::string>{"A1", "B2", "A1"}));
    repeating.paused = true;
    EXPECT_EQ(shownBy(repeating, 1), (std::vector<std::string>{"-"}));
    repeating.paused = false;
    EXPECT_EQ(shownBy(repeating, 1), (std::vector<std::string>{"B2"}));
    EXPECT_FALSE(repeating.Done());

    AutoSymbolList empty;
    EXPECT_EQ(shownBy(empty, 1), (std::vector<std::string>{"-"}));
    EXPECT_TRUE(empty.Done());
}

}  // namespace
