/*
 * Runs ComputeConditionColors over a short series and checks that the style's m_colors gets one
 * entry per bar, then is emptied once m_conditional is 0.
 */
#include <gtest/gtest.h>

#include "plotmere/core/tests/math_test_support.h"
#include "plotmere/core_ui/styles/condition_colors.h"
#include "plotmere/core_ui/styles/plot_style.h"

namespace {

using namespace math_test;

TEST(ConditionColors, OneColourPerBarFromTheLevelSet) {
    CPlotStyle style;
    style.m_markerColor = 0x123456;
    style.m_levelSet.Add(CValueCondition(CValueCondition::kGreater, 5, 0, 0x0000FF));
    style.m_levelSet.Add(CValueCondition(CValueCondition::kLess, 2, 0, 0x00FF00));
    auto series = Stored({1, 7, M, 3});

    style.m_conditional = 1;
    ComputeConditionColors(*series, style);
    // 1 is less than 2 and 7 is greater than 5; M and 3 meet neither condition and take
    // m_markerColor.
    EXPECT_EQ(style.m_colors,
              (std::vector<platform::ui::COLORREF>{0x00FF00, 0x0000FF, 0x123456, 0x123456}));

    // Switched off, the old colours go.
    style.m_conditional = 0;
    ComputeConditionColors(*series, style);
    EXPECT_TRUE(style.m_colors.empty());
}

}  // namespace
