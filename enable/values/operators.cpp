/*
 * Evaluates the script language's operators on Variants. ApplyBinary picks the function for an
 * operator; each one follows references with Deref, settles Null, turns its operands into Numbers
 * or texts, computes, and picks the narrowest result type its rules allow. The order of Rank
 * drives that choice, so arithmetic widens to a larger type where a result doesn't fit, while the
 * bitwise operators keep the width of their operands. Failures come back as an ErrorCode, and out
 * is then left unwritten. Like has its own matcher, which charges its work as it goes so that a
 * long match can be interrupted.
 */
#include "enable/values/operators.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enable/values/coercion.h"
#include "enable/values/memory_account.h"
#include "enable/values/number_text.h"
#include "enable/values/ole_date.h"
#include "enable/values/value_limits.h"

namespace enable {

namespace {

// The result types of arithmetic, narrowest first.
enum class Rank { Byte, Integer, Long, Single, Double, Currency, Date };

// An operand reduced to a rank and one value. Only the field belonging to the rank means anything:
// the other is 0, so read through Units or Real unless the rank is known.
struct Number {
    Rank rank = Rank::Integer;
    std::int64_t whole = 0;  // Byte, Integer, Long; Currency in ten-thousandths
    double real = 0;         // Single, Double, Date

    // Depends on Byte, Integer and Long being the first three ranks; a new rank placed among them
    // would count as whole here and in FromWhole.
    bool IsWhole() const { return rank <= Rank::Long; }
    // Whole numbers and Currency, which compute exactly in ten-thousandths (Units).
    bool IsExact() const { return IsWhole() || rank == Rank::Currency; }
    // 128 bits leave room for the product of two Currency amounts, each up to 63 bits and a sign,
    // before it is scaled back.
    __int128 Units() const {
        return rank == Rank::Currency ? __int128{whole} : __int128{whole} * 10000;
    }
    double Real() const {
        if (IsWhole()) return static_cast<double>(whole);
        if (rank == Rank::Currency) return static_cast<double>(whole) / 10000.0;
        return real;
    }
};

// Reduces a value to a Number by its type. Null has no case of its own and falls to the error at
// the end, so callers must settle Null first. The operand must already be dereferenced.
ErrorCode ToNumber(const Variant& value, Number& out) {
    switch (value.RawType()) {
        case RawTypeOf(VarType::Empty):
            out = {Rank::Integer, 0, 0};
            return ErrorCode::None;
        case RawTypeOf(VarType::Boolean):
            // True is -1, all bits set, so that a Boolean mixed with a number behaves in the
            // bitwise operators: True And 6 gives 6.
            out = {Rank::Integer, value.AsBoolean() ? -1 : 0, 0};
            return ErrorCode::None;
        case RawTypeOf(VarType::Byte):
            out = {Rank::Byte, value.AsByte(), 0};
            return ErrorCode::None;
        case RawTypeOf(VarType::Integer):
            out = {Rank::Integer, value.AsInteger(), 0};
            return ErrorCode::None;
        case RawTypeOf(VarType::Long):
            out = {Rank::Long, value.AsLong(), 0};
            return ErrorCode::None;
        case RawTypeOf(VarType::Single):
            out = {Rank::Single, 0, value.AsSingle()};
            return ErrorCode::None;
        case RawTypeOf(VarType::Double):
            out = {Rank::Double, 0, value.AsDouble()};
            return ErrorCode::None;
        case RawTypeOf(VarType::Date):
            out = {Rank::Date, 0, value.AsDate()};
            return ErrorCode::None;
        case RawTypeOf(VarType::Currency):
            out = {Rank::Currency, value.AsCurrency(), 0};
            return ErrorCode::None;
        case RawTypeOf(VarType::String): {
            Variant number;
            if (const ErrorCode e = ParseNumberText(value.AsString(), number);
                e != ErrorCode::None) {
                return e;
            }
            // Goes one level deep only, since the parser gives a Double, Integer or Long. Plain
            // digits become a Double, so "5" + 1 is the Double 6, while "&H10" stays a whole
            // number.
            return ToNumber(number, out);
        }
        default:
            return NoValueError(value);
    }
}

// Both operands as numbers; the left one's error when both fail.
ErrorCode ToNumbers(const Variant& a, const Variant& b, Number& x, Number& y) {
    if (const ErrorCode e = ToNumber(a, x); e != ErrorCode::None) return e;
    return ToNumber(b, y);
}

// True means that out is already Null and the operator is finished. Callers ask before converting,
// so Null + "abc" is Null and not a type mismatch.
bool NullEither(const Variant& a, const Variant& b, Variant& out) {
    if (!a.IsNull() && !b.IsNull()) return false;
    out = Variant::Null();
    return true;
}

// A whole result in the narrowest type from rank up to Long that holds it, else a Double.
Variant FromWhole(std::int64_t value, Rank rank) {
    // Starts at the operands' rank and only widens: Byte 3 - 5 gives Integer -2, Integer 30000 +
    // 10000 gives Long 40000, and Long 1 + 1 stays a Long.
    if (rank <= Rank::Byte && value >= 0 && value <= 255)
        return Variant::Byte(static_cast<std::uint8_t>(value));
    if (rank <= Rank::Integer && value >= INT16_MIN && value <= INT16_MAX)
        return Variant::Integer(static_cast<std::int16_t>(value));
    if (value >= INT32_MIN && value <= INT32_MAX)
        return Variant::Long(static_cast<std::int32_t>(value));
    return Variant::Double(static_cast<double>(value));
}

// A real result as a Single when asked and it fits, else a Double; Overflow past a Double.
ErrorCode FromReal(double value, Rank rank, Variant& out) {
    // Catches infinity as well as NaN, so neither gets into a script value from here.
    if (!std::isfinite(value)) return ErrorCode::Overflow;
    if (rank == Rank::Single) {
        const auto single = static_cast<float>(value);
        // A result too large for a Single is no error: 3E+38 * 10 in Singles comes back as the
        // Double 3E+39.
        if (std::isfinite(single)) {
            out = Variant::Single(single);
            return ErrorCode::None;
        }
    }
    out = Variant::Double(value);
    return ErrorCode::None;
}

// The sum or product is still 128 bits wide here, so the range test comes before the cast that
// would cut it.
ErrorCode FromCurrency(__int128 amount, Variant& out) {
    if (amount < INT64_MIN || amount > INT64_MAX) return ErrorCode::Overflow;
    out = Variant::Currency(static_cast<std::int64_t>(amount));
    return ErrorCode::None;
}

// n / 10000 rounded half to even.
__int128 DivideRounded(__int128 n) {
    __int128 q = n / 10000;
    const __int128 r = n % 10000;
    const __int128 half = r < 0 ? -r : r;
    // The remainder has the sign of n, so the step goes away from zero. 25000 gives 2 with 5000
    // left and stays at the even 2; 35000 goes from 3 to 4, and -15000 from -1 to -2.
    if (half > 5000 || (half == 5000 && q % 2 != 0)) q += r < 0 ? -1 : 1;
    return q;
}

enum class Step { Add, Subtract, Multiply };

double Apply(Step step, double a, double b) {
    switch (step) {
        case Step::Add:
            return a + b;
        case Step::Subtract:
            return a - b;
        case Step::Multiply:
            return a * b;
    }
    return 0;
}

// Arithmetic with a Date on at least one side. The result is a Date only while it still means a
// day the calendar covers.
ErrorCode DateArithmetic(Step step, const Number& a, const Number& b, Variant& out) {
    const double result = Apply(step, a.Real(), b.Real());
    // The distance between two dates is a count of days, not a date: 36526 - 36525 gives the
    // Double 1.
    const bool difference = step == Step::Subtract && a.rank == Rank::Date && b.rank == Rank::Date;
    const bool inRange = result >= kFirstDateValue && result < kEndDateValue;
    // A result outside the years 100 to 9999 becomes a plain Double instead of failing; FromReal
    // reports Overflow only when it isn't finite.
    if (step == Step::Multiply || difference || !inRange)
        return FromReal(result, Rank::Double, out);
    out = Variant::Date(result);
    return ErrorCode::None;
}

ErrorCode CurrencyArithmetic(Step step, const Number& a, const Number& b, Variant& out) {
    // A Single or Double beside a Currency has no exact ten-thousandths, so the step is done in
    // Doubles and ToCurrency decides whether the result fits.
    if (!a.IsExact() || !b.IsExact()) {
        std::int64_t amount = 0;
        const ErrorCode e = ToCurrency(Variant::Double(Apply(step, a.Real(), b.Real())), amount);
        if (e == ErrorCode::None) out = Variant::Currency(amount);
        return e;
    }
    switch (step) {
        case Step::Add:
            return FromCurrency(a.Units() + b.Units(), out);
        case Step::Subtract:
            return FromCurrency(a.Units() - b.Units(), out);
        case Step::Multiply:
            // Both factors carry a scale of 10000, so one is divided out again: 1.5 * 3 is 15000 *
            // 30000 = 450000000, which gives 45000, or 4.5.
            return FromCurrency(DivideRounded(a.Units() * b.Units()), out);
    }
    return ErrorCode::None;
}

// The shared path of +, - and *. The order of the tests sets the result type: Date wins over
// Currency, and Currency over the other types.
ErrorCode Arithmetic(Step step, const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (NullEither(a, b, out)) return ErrorCode::None;
    Number x;
    Number y;
    if (const ErrorCode e = ToNumbers(a, b, x, y); e != ErrorCode::None) return e;
    if (x.rank == Rank::Date || y.rank == Rank::Date) return DateArithmetic(step, x, y, out);
    if (x.rank == Rank::Currency || y.rank == Rank::Currency)
        return CurrencyArithmetic(step, x, y, out);
    // The wider operand decides, by the order of Rank: Integer with Long gives Long, and Integer
    // with Single gives Single.
    Rank rank = std::max(x.rank, y.rank);
    // A Single can't hold every Long.
    if ((x.rank == Rank::Long && y.rank == Rank::Single) ||
        (x.rank == Rank::Single && y.rank == Rank::Long)) {
        rank = Rank::Double;
    }
    if (rank <= Rank::Long) {
        // Two 32-bit values never overflow 64 bits here.
        const std::int64_t result = step == Step::Add        ? x.whole + y.whole
                                    : step == Step::Subtract ? x.whole - y.whole
                                                             : x.whole * y.whole;
        out = FromWhole(result, rank);
        return ErrorCode::None;
    }
    return FromReal(Apply(step, x.Real(), y.Real()), rank, out);
}

// A number rounded to a 32-bit whole number, as \, Mod and the bitwise operators take them.
ErrorCode ToWholeOperand(const Number& n, std::int64_t& out) {
    double value = 0;
    // Whole operands skip the detour through a Double; their types already lie within 32 bits.
    if (n.IsWhole()) {
        out = n.whole;
        return ErrorCode::None;
    }
    value = RoundHalfEven(n.Real());
    // Written as a negation so that NaN fails too. The test follows the rounding, so 2147483647.4
    // still passes and 2147483647.5 overflows.
    if (!(value >= INT32_MIN && value <= INT32_MAX)) return ErrorCode::Overflow;
    out = static_cast<std::int64_t>(value);
    return ErrorCode::None;
}

// Byte for two Bytes, Integer for two of Byte, Integer (Boolean, Empty), else Long.
Rank WholeRank(const Number& a, const Number& b) {
    if (a.rank == Rank::Byte && b.rank == Rank::Byte) return Rank::Byte;
    if (a.rank <= Rank::Integer && b.rank <= Rank::Integer) return Rank::Integer;
    return Rank::Long;
}

ErrorCode WholeDivision(bool remainder, const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (NullEither(a, b, out)) return ErrorCode::None;
    Number x;
    Number y;
    if (const ErrorCode e = ToNumbers(a, b, x, y); e != ErrorCode::None) return e;
    std::int64_t p = 0;
    std::int64_t q = 0;
    if (const ErrorCode e = ToWholeOperand(x, p); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToWholeOperand(y, q); e != ErrorCode::None) return e;
    // Tested on the rounded divisor: 0.5 rounds to 0 and is a division by zero here, although /
    // accepts it.
    if (q == 0) return ErrorCode::DivisionByZero;
    const std::int64_t result = remainder ? p % q : p / q;
    if (result > INT32_MAX) return ErrorCode::Overflow;  // only -2147483648 \ -1
    out = FromWhole(result, WholeRank(x, y));
    return ErrorCode::None;
}

// Cuts a value to the width of the rank where FromWhole would widen it. The bitwise operators need
// this: the inverse of Byte 5 is -6 in 64 bits, and its low eight bits are the Byte 250.
Variant WholeOfRank(std::int64_t value, Rank rank) {
    if (rank == Rank::Byte) return Variant::Byte(static_cast<std::uint8_t>(value & 0xFF));
    if (rank == Rank::Integer) return Variant::Integer(static_cast<std::int16_t>(value));
    return Variant::Long(static_cast<std::int32_t>(value));
}

// Three-valued logic, in which Null stands for an unknown truth.
enum class Truth { False, True, Null };

// Takes only values that pass IsTruthValue; Null is tested first because it holds no Boolean to
// read.
Truth TruthOf(const Variant& v) {
    if (v.IsNull()) return Truth::Null;
    return v.AsBoolean() ? Truth::True : Truth::False;
}

// And, Or and Imp look for a side that settles the answer alone before they give in to Null: False
// And Null is False, and Null Imp True is True. Xor and Eqv always need both sides.
Truth LogicalTruth(BinaryOperator op, Truth a, Truth b) {
    const bool anyNull = a == Truth::Null || b == Truth::Null;
    const auto from = [](bool v) { return v ? Truth::True : Truth::False; };
    switch (op) {
        case BinaryOperator::And:
            if (a == Truth::False || b == Truth::False) return Truth::False;
            return anyNull ? Truth::Null : Truth::True;
        case BinaryOperator::Or:
            if (a == Truth::True || b == Truth::True) return Truth::True;
            return anyNull ? Truth::Null : Truth::False;
        case BinaryOperator::Xor:
            return anyNull ? Truth::Null : from(a != b);
        case BinaryOperator::Eqv:
            return anyNull ? Truth::Null : from(a == b);
        default:  // Imp
            if (a == Truth::False || b == Truth::True) return Truth::True;
            return anyNull ? Truth::Null : Truth::False;
    }
}

// Works on sign-extended 64-bit values, so an inversion also sets the bits above the operand's
// type; the result must go through WholeOfRank.
std::int64_t Bitwise(BinaryOperator op, std::int64_t a, std::int64_t b) {
    switch (op) {
        case BinaryOperator::And:
            return a & b;
        case BinaryOperator::Or:
            return a | b;
        case BinaryOperator::Xor:
            return a ^ b;
        case BinaryOperator::Eqv:
            return ~(a ^ b);
        default:  // Imp
            return ~a | b;
    }
}

// One side Null, the other the whole number v: what the bits of v decide regardless of the
// unknown side, else Null.
Variant BitwiseWithNull(BinaryOperator op, bool nullFirst, std::int64_t v, Rank rank) {
    // A Byte is held as 0 to 255, so its all-ones value is 255 and not -1.
    const std::int64_t allOnes = rank == Rank::Byte ? 0xFF : -1;
    switch (op) {
        case BinaryOperator::And:
            return v == 0 ? WholeOfRank(0, rank) : Variant::Null();
        case BinaryOperator::Or:
            return v == allOnes ? WholeOfRank(v, rank) : Variant::Null();
        case BinaryOperator::Imp:
            // Imp is ~a | b. With a unknown, only a b of all ones fixes every bit; with b unknown,
            // only an a of 0 does, which gives -1, or 255 for a Byte.
            if (nullFirst && v == allOnes) return WholeOfRank(v, rank);
            if (!nullFirst && v == 0) return WholeOfRank(-1, rank);
            return Variant::Null();
        default:
            return Variant::Null();
    }
}

// Decides between truth logic and bit logic: Logical answers with a Boolean or Null only when both
// sides pass.
bool IsTruthValue(const Variant& v) {
    return v.IsNull() || v.RawType() == RawTypeOf(VarType::Boolean);
}

int CompareNumbers(const Number& x, const Number& y) {
    // Amounts and whole numbers are compared without Doubles, which would find the Currency values
    // 922337203685477.5807 and 922337203685477.5806 equal.
    if (x.IsExact() && y.IsExact()) {
        const __int128 a = x.Units();
        const __int128 b = y.Units();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // A Single is widened, not rounded to its decimal text, so Single 0.1 (about 0.1000000015) is
    // greater than Double 0.1.
    const double a = x.Real();
    const double b = y.Real();
    return a < b ? -1 : a > b ? 1 : 0;
}

// Reads only the sign of order, so it serves CompareNumbers and the text comparison alike, whose
// result may be any int.
bool Holds(BinaryOperator op, int order) {
    switch (op) {
        case BinaryOperator::Equal:
            return order == 0;
        case BinaryOperator::NotEqual:
            return order != 0;
        case BinaryOperator::Less:
            return order < 0;
        case BinaryOperator::LessEqual:
            return order <= 0;
        case BinaryOperator::Greater:
            return order > 0;
        default:  // GreaterEqual
            return order >= 0;
    }
}

// One element of a Like pattern at p (validated: every '[' is closed) against c; next is set to
// the position after the element.
bool ElementMatches(std::string_view pattern, std::size_t p, char c, std::size_t& next) {
    const char element = pattern[p];
    next = p + 1;
    // A '*' never gets here from MatchLikePattern, which takes it first; inside brackets it is an
    // ordinary character.
    if (element == '?') return true;
    if (element == '#') return c >= '0' && c <= '9';
    if (element != '[') return element == c;
    std::size_t i = p + 1;
    const bool negated = i < pattern.size() && pattern[i] == '!';
    if (negated) ++i;
    // The first ']' ends the list, so it can't be a member. An empty list "[]" matches no
    // character, and "[!]" matches any one.
    const std::size_t close = pattern.find(']', i);
    next = close + 1;
    bool found = false;
    // Unsigned, so that bytes above 127 sort after the ASCII characters in a range.
    const auto u = static_cast<unsigned char>(c);
    while (i < close) {
        const auto low = static_cast<unsigned char>(pattern[i]);
        // A '-' makes a range only with a character on both sides: "[a-c]" is a range, while
        // "[a-]" and "[-a]" list the '-' itself. A reversed range such as "[z-a]" matches nothing.
        if (i + 2 < close && pattern[i + 1] == '-') {
            const auto high = static_cast<unsigned char>(pattern[i + 2]);
            found = found || (u >= low && u <= high);
            i += 3;
        } else {
            found = found || u == low;
            ++i;
        }
    }
    return found != negated;
}

bool PatternIsValid(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '[') continue;
        const std::size_t close = pattern.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        // Jumping to the ']' makes a '[' inside a list an ordinary member, so "[[]" is valid and
        // matches one '['. A ']' outside a list stands for itself.
        i = close;
    }
    return true;
}

// + and the comparisons work on texts when both sides are texts or Empty (as ""), one a text.
bool AreTextOperands(const Variant& a, const Variant& b) {
    // Two Empty operands don't count as texts, so Empty + Empty goes on to arithmetic and gives
    // the Integer 0.
    const bool aText = a.IsString() || a.IsEmpty();
    const bool bText = b.IsString() || b.IsEmpty();
    return aText && bText && (a.IsString() || b.IsString());
}

std::string_view TextOperand(const Variant& v) {
    return v.IsString() ? v.AsString() : std::string_view();
}

// Two texts joined; OutOfMemory past the longest text a script may make.
ErrorCode Join(std::string_view first, std::string_view second, Variant& out) {
    // Checked before anything is allocated; a text of exactly the limit is still allowed.
    if (first.size() + second.size() > kMaxStringLength) return ErrorCode::OutOfMemory;
    std::string joined;
    joined.reserve(first.size() + second.size());
    joined += first;
    joined += second;
    // The text is complete before out is written, so out may be one of the operands.
    out = Variant::String(std::move(joined));
    return ErrorCode::None;
}

}  // namespace

// Matches the whole text, remembering one place to go back to. "abab" against "*ab" first matches
// "ab" at 0 and runs out of pattern, then retries from 1 and 2 and succeeds. The pattern is
// validated first, so a bad one is an error whatever the text holds.
ErrorCode MatchLikePattern(std::string_view text, std::string_view pattern, bool& matches) {
    matches = false;
    if (!PatternIsValid(pattern)) return ErrorCode::InvalidPatternString;
    constexpr std::size_t kNone = std::string_view::npos;
    // Each failed try after a '*' starts again one character further on, and a bracket list is
    // read whole at every character it meets: a long text and pattern take the product of their
    // lengths, charged as work a batch at a time.
    constexpr std::size_t kWorkBatch = 4096;
    std::size_t work = 0;  // pattern characters read and not charged yet
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starPattern = kNone;  // after the last '*' seen
    std::size_t starText = 0;         // where that '*' began to match
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // A new '*' replaces the one remembered before. The earlier one took the shortest
            // stretch that worked, and letting it take more can't make a match that this one would
            // miss.
            starPattern = ++p;
            starText = t;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t next = 0;
            const bool matched = ElementMatches(pattern, p, text[t], next);
            // Charges the length of the element, which for a list is the whole bracket. Less than
            // a batch left at the end goes uncharged.
            work += next - p;
            if (work >= kWorkBatch) {
                if (!ChargeWork(work)) return ErrorCode::UserInterrupt;
                work = 0;
            }
            if (matched) {
                p = next;
                ++t;
                continue;
            }
        }
        // Without a '*' behind it, a mismatch or a pattern that ran out is final.
        if (starPattern == kNone) return ErrorCode::None;
        p = starPattern;
        // Lets the '*' take one more character and tries the rest of the pattern again from there.
        t = ++starText;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up, and each element but '*' needs a character, so anything left of the
    // pattern means no match.
    matches = p == pattern.size();
    return ErrorCode::None;
}

// Joins or adds depending on the types: "2" + "3" is "23", but "2" + 3 is 5. A text beside Null
// isn't a pair of texts, so the result is Null.
ErrorCode Add(const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (AreTextOperands(a, b)) return Join(TextOperand(a), TextOperand(b), out);
    return Arithmetic(Step::Add, a, b, out);
}

ErrorCode Subtract(const Variant& a, const Variant& b, Variant& out) {
    return Arithmetic(Step::Subtract, a, b, out);
}

ErrorCode Multiply(const Variant& a, const Variant& b, Variant& out) {
    return Arithmetic(Step::Multiply, a, b, out);
}

ErrorCode Divide(const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (NullEither(a, b, out)) return ErrorCode::None;
    Number x;
    Number y;
    if (const ErrorCode e = ToNumbers(a, b, x, y); e != ErrorCode::None) return e;
    const double divisor = y.Real();
    // 0 / 0 is an Overflow and any other number over zero a division by zero; both are caught
    // before the Double division makes NaN or infinity.
    if (divisor == 0) return x.Real() == 0 ? ErrorCode::Overflow : ErrorCode::DivisionByZero;
    // A Single only beside a Single: two whole numbers divide into a Double.
    const auto narrow = [](Rank r) { return r <= Rank::Integer || r == Rank::Single; };
    // Single 1 / Integer 4 gives a Single. A Long or Currency on either side makes the result a
    // Double.
    const bool single =
        (x.rank == Rank::Single || y.rank == Rank::Single) && narrow(x.rank) && narrow(y.rank);
    const Rank rank = single ? Rank::Single : Rank::Double;
    return FromReal(x.Real() / divisor, rank, out);
}

ErrorCode IntegerDivide(const Variant& a, const Variant& b, Variant& out) {
    return WholeDivision(false, a, b, out);
}

ErrorCode Modulo(const Variant& a, const Variant& b, Variant& out) {
    return WholeDivision(true, a, b, out);
}

ErrorCode Power(const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (NullEither(a, b, out)) return ErrorCode::None;
    double x = 0;
    double y = 0;
    if (const ErrorCode e = ToDouble(a, x); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToDouble(b, y); e != ErrorCode::None) return e;
    // pow would give infinity here, which FromReal would report as Overflow; the test first gives
    // the error of a bad argument.
    if (x == 0 && y < 0) return ErrorCode::InvalidProcedureCall;
    // A negative base has a real power only for whole exponents: (-2) ^ 3 is -8, while (-8) ^ 0.5
    // is refused before pow returns NaN.
    if (x < 0 && y != std::trunc(y)) return ErrorCode::InvalidProcedureCall;
    return FromReal(std::pow(x, y), Rank::Double, out);
}

ErrorCode Concatenate(const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    // Null results only from two Nulls. A single Null joins as empty text, unlike with +, where it
    // makes the whole result Null.
    if (a.IsNull() && b.IsNull()) {
        out = Variant::Null();
        return ErrorCode::None;
    }
    std::string first;
    std::string second;
    if (!a.IsNull()) {
        if (const ErrorCode e = ToText(a, first); e != ErrorCode::None) return e;
    }
    if (!b.IsNull()) {
        if (const ErrorCode e = ToText(b, second); e != ErrorCode::None) return e;
    }
    return Join(first, second, out);
}

ErrorCode Negate(const Variant& operand, Variant& out) {
    const Variant& a = operand.Deref();
    if (a.IsNull()) {
        out = Variant::Null();
        return ErrorCode::None;
    }
    Number x;
    if (const ErrorCode e = ToNumber(a, x); e != ErrorCode::None) return e;
    switch (x.rank) {
        case Rank::Byte:
        case Rank::Integer:
        case Rank::Long:
            // A Byte starts at Integer because it can't be negative, so even Byte 0 gives an
            // Integer. -32768 widens to the Long 32768, and -2147483648 to a Double.
            out = FromWhole(-x.whole, std::max(x.rank, Rank::Integer));
            return ErrorCode::None;
        case Rank::Currency:
            // The lowest amount has no positive counterpart in 64 bits.
            if (x.whole == INT64_MIN) return ErrorCode::Overflow;
            out = Variant::Currency(-x.whole);
            return ErrorCode::None;
        case Rank::Date:
            out = Variant::Date(-x.real);
            return ErrorCode::None;
        default:
            return FromReal(-x.real, x.rank, out);
    }
}

ErrorCode Not(const Variant& operand, Variant& out) {
    const Variant& a = operand.Deref();
    if (a.IsNull()) {
        out = Variant::Null();
        return ErrorCode::None;
    }
    // A Boolean flips and stays a Boolean; it would otherwise count as Integer -1 or 0 and come
    // back as a number.
    if (a.RawType() == RawTypeOf(VarType::Boolean)) {
        out = Variant::Boolean(!a.AsBoolean());
        return ErrorCode::None;
    }
    Number x;
    if (const ErrorCode e = ToNumber(a, x); e != ErrorCode::None) return e;
    std::int64_t value = 0;
    if (const ErrorCode e = ToWholeOperand(x, value); e != ErrorCode::None) return e;
    // Inverts within the operand's own type: Not 5 is -6 for an Integer and 250 for a Byte. A
    // Double is rounded and gives a Long, so Not 2.5 is -3.
    out = WholeOfRank(~value, WholeRank(x, x));
    return ErrorCode::None;
}

// Works on truths when both sides are Boolean or Null, otherwise on bits, with a Boolean counting
// as -1 or 0.
ErrorCode Logical(BinaryOperator op, const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (IsTruthValue(a) && IsTruthValue(b)) {
        const Truth t = LogicalTruth(op, TruthOf(a), TruthOf(b));
        out = t == Truth::Null ? Variant::Null() : Variant::Boolean(t == Truth::True);
        return ErrorCode::None;
    }
    Number x;
    Number y;
    std::int64_t p = 0;
    std::int64_t q = 0;
    // A Null side is left out of the conversion, which would fail on it. Two Nulls were answered
    // above, so at least one side has a number.
    if (!a.IsNull()) {
        if (const ErrorCode e = ToNumber(a, x); e != ErrorCode::None) return e;
        if (const ErrorCode e = ToWholeOperand(x, p); e != ErrorCode::None) return e;
    }
    if (!b.IsNull()) {
        if (const ErrorCode e = ToNumber(b, y); e != ErrorCode::None) return e;
        if (const ErrorCode e = ToWholeOperand(y, q); e != ErrorCode::None) return e;
    }
    if (a.IsNull()) {
        // The known side alone sets the result's type: Null And Byte 0 is the Byte 0.
        out = BitwiseWithNull(op, true, q, WholeRank(y, y));
    } else if (b.IsNull()) {
        out = BitwiseWithNull(op, false, p, WholeRank(x, x));
    } else {
        out = WholeOfRank(Bitwise(op, p, q), WholeRank(x, y));
    }
    return ErrorCode::None;
}

// Two texts compare as texts and anything else as numbers: "10" < "9" holds, while "10" < 9 does
// not. A text that is no number is an error beside a number.
ErrorCode Compare(BinaryOperator op, const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (NullEither(a, b, out)) return ErrorCode::None;
    if (AreTextOperands(a, b)) {
        const std::string_view x = TextOperand(a);
        const std::string_view y = TextOperand(b);
        // The comparison reads at most the shorter text, so that is the work charged.
        ChargeWork(std::min(x.size(), y.size()));
        // Compares byte by byte, so case counts and "B" comes before "a".
        out = Variant::Boolean(Holds(op, x.compare(y)));
        return ErrorCode::None;
    }
    Number x;
    Number y;
    if (const ErrorCode e = ToNumbers(a, b, x, y); e != ErrorCode::None) return e;
    out = Variant::Boolean(Holds(op, CompareNumbers(x, y)));
    return ErrorCode::None;
}

ErrorCode Like(const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    if (NullEither(a, b, out)) return ErrorCode::None;
    std::string text;
    std::string pattern;
    // Both sides are turned into text, so a number can be matched against a pattern too.
    if (const ErrorCode e = ToText(a, text); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToText(b, pattern); e != ErrorCode::None) return e;
    bool matches = false;
    if (const ErrorCode e = MatchLikePattern(text, pattern, matches); e != ErrorCode::None)
        return e;
    out = Variant::Boolean(matches);
    return ErrorCode::None;
}

ErrorCode Is(const Variant& left, const Variant& right, Variant& out) {
    const Variant& a = left.Deref();
    const Variant& b = right.Deref();
    // Tests identity and converts nothing. Null gets no special treatment here: like any value
    // that is no object, it is an error.
    if (!a.IsObject() || !b.IsObject()) return ErrorCode::ObjectRequired;
    out = Variant::Boolean(a.AsObject() == b.AsObject());
    return ErrorCode::None;
}

// Passes the operands on as they are, since each operator follows references itself. The
// comparisons and the logical operators share one function each, which gets op to tell them apart.
ErrorCode ApplyBinary(BinaryOperator op, const Variant& a, const Variant& b, Variant& out) {
    switch (op) {
        case BinaryOperator::Power:
            return Power(a, b, out);
        case BinaryOperator::Multiply:
            return Multiply(a, b, out);
        case BinaryOperator::Divide:
            return Divide(a, b, out);
        case BinaryOperator::IntegerDivide:
            return IntegerDivide(a, b, out);
        case BinaryOperator::Modulo:
            return Modulo(a, b, out);
        case BinaryOperator::Add:
            return Add(a, b, out);
        case BinaryOperator::Subtract:
            return Subtract(a, b, out);
        case BinaryOperator::Concatenate:
            return Concatenate(a, b, out);
        case BinaryOperator::Equal:
        case BinaryOperator::NotEqual:
        case BinaryOperator::Less:
        case BinaryOperator::LessEqual:
        case BinaryOperator::Greater:
        case BinaryOperator::GreaterEqual:
            return Compare(op, a, b, out);
        case BinaryOperator::Like:
            return Like(a, b, out);
        case BinaryOperator::Is:
            return Is(a, b, out);
        case BinaryOperator::And:
        case BinaryOperator::Or:
        case BinaryOperator::Xor:
        case BinaryOperator::Eqv:
        case BinaryOperator::Imp:
            return Logical(op, a, b, out);
    }
    // Reached only by a value of op that has no case above.
    return ErrorCode::TypeMismatch;
}

}  // namespace enable
