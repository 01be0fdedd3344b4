/*
 * Decides whether a value meets one comparison, and describes, saves and loads that comparison.
 * Operators 0 to 7 compare with the stored operands in Test. TestAt fetches the value from a
 * series, hands those operators on to Test, and itself handles 8 to 11, which compare with an
 * earlier bar found through BarsBack. Format uses BarsBack too, so the text names the same bar
 * distance as the test uses.
 */
#include "plotmere/core/conditions/value_condition.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "plotmere/core/series/series_view.h"
#include "plotmere/core/stream/tagged_file.h"

CValueCondition::CValueCondition(int32_t op, double a, double b, ColorRef color,
                                 int32_t secondColor)
    : m_operator(op), m_operandA(a), m_operandB(b), m_color(color), m_secondColor(secondColor) {}

bool CValueCondition::Test(double x) const {
    const double a = m_operandA;
    switch (m_operator) {
        case kBetween:
            // Both ends count, and the operands are not sorted: with a = 5 and b = 1 no x can
            // hold.
            return a <= x && x <= m_operandB;
        case kNotBetween:
            return x < a || x > m_operandB;
        case kEqual:
            // The comparison is exact, with no tolerance: a computed 0.1 + 0.2 does not equal a
            // stored 0.3.
            return x == a;
        case kNotEqual:
            return x != a;
        case kGreater:
            return x > a;
        case kLess:
            return x < a;
        case kGreaterOrEqual:
            return x >= a;
        case kLessOrEqual:
            return x <= a;
        default:
            // Bar comparisons and operator numbers outside the enum, which a loaded file can
            // carry, end here.
            return false;
    }
}

// Operand a truncated to whole bars; a value outside the int range (a damaged
// file) is held at its ends instead of overflowing the conversion.
int32_t CValueCondition::BarsBack() const {
    // Truncation goes towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    const double a = std::trunc(m_operandA);
    // NaN passes neither limit check below, and converting it to an integer would be undefined.
    if (std::isnan(a)) return 0;
    if (a >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (a <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(a);
}

bool CValueCondition::TestAt(const CSeriesView& series, int32_t bar) const {
    const double x = series.GetValue(bar);
    // This comes before any comparison because the marker is an ordinary double that could
    // otherwise satisfy an operator.
    if (IsNoValue(x)) return false;
    if (m_operator < kGreaterThanBar) return Test(x);
    // The subtraction is done in 64 bits because BarsBack can return either int32 limit. Bar 10
    // with operand 3 gives 7; a negative operand points forward, so -2 gives 12.
    const int64_t back = int64_t{bar} - BarsBack();
    // A bar before the start (or beyond any index) reads as the no-value marker.
    const int32_t at =
        back < 0 || back > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(back);
    const double p = series.GetLastValid(at);
    switch (m_operator) {
        case kGreaterThanBar:
            return x > p;
        case kLessThanBar:
            return x < p;
        case kGreaterOrEqualBar:
            return x >= p;
        case kLessOrEqualBar:
            return x <= p;
        default:
            return false;
    }
}

std::string CValueCondition::Format() const {
    static const char* const kFormats[] = {
        "Between %.15g and %.15g",
        "Not Between %.15g and %.15g",
        "Equal To %.15g",
        "Not Equal To %.15g",
        "Greater Than %.15g",
        "Less Than %.15g",
        "Greater Than Or Equal To %.15g",
        "Less Than Or Equal To %.15g",
        "Greater Than Bar %.0f Previous",
        "Less Than Bar %.0f Previous",
        "Greater Than Or Equal To Bar %.0f Previous",
        "Less Than Or Equal To Bar %.0f Previous",
    };
    // The operator indexes kFormats directly, so the table must keep the enum's order, and this
    // check keeps a damaged number from reading outside it.
    if (m_operator < kBetween || m_operator > kLessOrEqualBar) return {};
    char text[160];
    if (m_operator >= kGreaterThanBar) {
        // The whole number of bars the test uses: "%.0g" turned 10 into "1e+01".
        std::snprintf(text, sizeof text, kFormats[m_operator], double(BarsBack()));
    } else {
        // Formats with one placeholder ignore the extra operand, which printf allows: kGreater
        // with 70 gives "Greater Than 70".
        std::snprintf(text, sizeof text, kFormats[m_operator], m_operandA, m_operandB);
    }
    return text;
}

void CValueCondition::Save(CTaggedFile& file) const {
    file.BeginGroup();
    // The raw enum number goes into the file, so renumbering the operators would change the
    // meaning of saved conditions.
    file.WriteInt(kTagOperator, m_operator);
    file.WriteDouble(kTagOperandA, m_operandA);
    file.WriteDouble(kTagOperandB, m_operandB);
    // The cast keeps all 32 bits: 0xFFFFFFFF is written as -1, and Load casts it back.
    file.WriteInt(kTagColor, static_cast<int32_t>(m_color));
    file.WriteInt(kTagSecondColor, m_secondColor);
    file.EndGroup();
}

bool CValueCondition::Load(CTaggedFile& file) {
    file.BeginGroup();
    bool any = false;
    // Items are matched by tag, so their order does not matter, unknown tags are skipped, and the
    // last of a repeated tag wins.
    while (const CTaggedItem* item = file.ReadItem()) {
        any = true;
        // An item cut short or of another type carries no value for our field.
        const bool isInt = item->GetType() == CTaggedItem::kInt;
        const bool isDouble = item->GetType() == CTaggedItem::kDouble;
        switch (item->GetTag()) {
            case kTagOperator:
                if (isInt) m_operator = item->GetInt();
                break;
            case kTagOperandA:
                if (isDouble) m_operandA = item->GetDouble();
                break;
            case kTagOperandB:
                if (isDouble) m_operandB = item->GetDouble();
                break;
            case kTagColor:
                if (isInt) m_color = static_cast<ColorRef>(item->GetInt());
                break;
            case kTagSecondColor:
                if (isInt) m_secondColor = item->GetInt();
                break;
            default:
                break;
        }
    }
    file.EndGroup();
    // On an error, fields read so far stay changed; CLevelSet::Load drops such a condition and
    // stops.
    return any && !file.HasError();
}
