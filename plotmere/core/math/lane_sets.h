#pragma once

namespace math_detail {

// The vector units the lane functions (window_lanes.h) may use, narrowest
// first: none (the callers' one-bar loops do all the work), four doubles a
// register, eight.
enum class LaneSet { kNone, kFour, kEight };

// The widest set the machine has, or less while a LaneLimit lives.
LaneSet UsableLanes();

// Holds the lane functions to at most a set while it lives, so that a test
// can check that every path gives the bits of the one-bar loops. Not for use
// while another thread runs series math.
class LaneLimit {
public:
    explicit LaneLimit(LaneSet widest);
    ~LaneLimit();
    LaneLimit(const LaneLimit&) = delete;
    LaneLimit& operator=(const LaneLimit&) = delete;

private:
    LaneSet before_;
};

}  // namespace math_detail
