#include "platform/ui/gdi/line_spans.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace platform::ui {
namespace {

constexpr int32_t kSize = 40;

// The pixels one line leaves on a picture of kSize x kSize within clip, drawn
// by the run writer or visited by the step-by-step walk.
std::vector<uint32_t> Spans(Point a, Point b, const Rect& clip) {
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    DrawSolidLine(pixels.data(), kSize, clip, a, b, uint32_t{1});
    return pixels;
}

std::vector<uint32_t> Walked(Point a, Point b, const Rect& clip) {
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    WalkLine(a, b, clip, [&](int32_t x, int32_t y, int64_t) {
        if (clip.Contains(x, y)) pixels[static_cast<size_t>(y * kSize + x)] = 1;
    });
    return pixels;
}

TEST(LineSpansTest, RunsLeaveThePixelsOfTheStepwiseWalk) {
    const Rect whole{0, 0, kSize, kSize};
    const Rect inner{7, 5, 31, 29};
    struct Case {
        Point a, b;
        Rect clip;
    };
    const Case cases[] = {
        // The eight octants and the four axes from the middle, whole and clipped.
        {{20, 20}, {37, 26}, whole},    {{20, 20}, {26, 37}, whole},
        {{20, 20}, {14, 37}, whole},    {{20, 20}, {2, 27}, whole},
        {{20, 20}, {3, 14}, whole},     {{20, 20}, {13, 2}, whole},
        {{20, 20}, {27, 1}, whole},     {{20, 20}, {38, 13}, whole},
        {{20, 20}, {39, 20}, inner},    {{20, 20}, {0, 20}, inner},
        {{20, 20}, {20, 39}, inner},    {{20, 20}, {20, 0}, inner},
        {{20, 20}, {37, 26}, inner},    {{20, 20}, {26, 37}, inner},
        {{20, 20}, {2, 27}, inner},     {{20, 20}, {27, 1}, inner},
        // Diagonals and lines next to them, where runs are a pixel or two.
        {{1, 1}, {38, 38}, whole},      {{38, 1}, {1, 38}, inner},
        {{2, 1}, {39, 35}, inner},      {{1, 3}, {34, 39}, whole},
        // Shallow and steep lines crossing the clip on their minor axis only.
        {{-30, 2}, {70, 36}, inner},    {{3, -30}, {35, 70}, inner},
        {{70, 36}, {-30, 2}, inner},    {{35, 70}, {3, -30}, inner},
        {{0, 4}, {39, 6}, {0, 5, 40, 6}},
        // Degenerate: a point, one pixel, lines off the clip or only touching it.
        {{9, 9}, {9, 9}, whole},        {{9, 9}, {10, 9}, whole},
        {{9, 9}, {9, 8}, whole},        {{9, 9}, {10, 10}, whole},
        {{0, 0}, {39, 39}, {10, 20, 10, 30}},
        {{0, 30}, {30, 0}, {0, 0, 10, 10}}, {{31, 10}, {50, 12}, inner},
        {{6, 30}, {6, 0}, inner},       {{7, 30}, {7, 0}, inner},
        // Far-off ends, where the steps inside are found without walking to them.
        {{-2000000000, 21}, {2000000000, 19}, whole},
        {{21, 2000000000}, {19, -2000000000}, inner},
        {{-1000000000, -1000000000}, {1000000000, 1000000000}, inner},
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, whole},
        {{INT32_MAX, 0}, {INT32_MIN, 39}, whole},
        {{5, 5}, {INT32_MAX, 6}, inner},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Spans(c.a, c.b, c.clip), Walked(c.a, c.b, c.clip))
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> coordinate(-60, 100);
    std::uniform_int_distribution<int32_t> edge(0, kSize);
    for (int32_t round = 0; round < 3000; ++round) {
        const Point a{coordinate(random), coordinate(random)};
        const Point b{coordinate(random), coordinate(random)};
        const Rect clip = Rect{edge(random), edge(random), edge(random), edge(random)};
        ASSERT_EQ(Spans(a, b, clip), Walked(a, b, clip))
            << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
}

}  // namespace
}  // namespace platform::ui
