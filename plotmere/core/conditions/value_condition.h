#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/format/colors.h"

class CSeriesView;
class CTaggedFile;

// One test of a value against operands, or against the same series some bars
// back, with the colours to use when it holds.
class CValueCondition {
public:
    enum Operator : int32_t {
        kBetween = 0,
        kNotBetween = 1,
        kEqual = 2,
        kNotEqual = 3,
        kGreater = 4,
        kLess = 5,
        kGreaterOrEqual = 6,
        kLessOrEqual = 7,
        kGreaterThanBar = 8,
        kLessThanBar = 9,
        kGreaterOrEqualBar = 10,
        kLessOrEqualBar = 11,
    };

    // Item tags of the stored record.
    static constexpr int32_t kTagOperator = 132;
    static constexpr int32_t kTagOperandA = 161;
    static constexpr int32_t kTagOperandB = 162;
    static constexpr int32_t kTagColor = 163;
    static constexpr int32_t kTagSecondColor = 252;

    CValueCondition() = default;
    CValueCondition(int32_t op, double a, double b, ColorRef color,
                    int32_t secondColor = -1);

    void Copy(const CValueCondition& other) { *this = other; }

    // Operators 0..7; the bar comparisons never hold without a series.
    bool Test(double x) const;
    // x is the series' value at bar; a missing x never holds.
    bool TestAt(const CSeriesView& series, int32_t bar) const;
    std::string Format() const;
    void Format(std::string& text) const { text = Format(); }

    void Save(CTaggedFile& file) const;
    // Reads one condition group; items it lacks keep their values. Returns
    // false when the file held no item here (a missing group) or on an error.
    bool Load(CTaggedFile& file);

    int32_t m_operator = kBetween;
    double m_operandA = 0.0;  // for 8..11 the number of bars back
    double m_operandB = 0.0;
    ColorRef m_color = 0;
    int32_t m_secondColor = -1;

private:
    int32_t BarsBack() const;
};
