/*
 * Feeds thousands of made-up texts to the number, date and format code and checks rules that must
 * hold whatever the text is, not fixed results. TextMaker supplies the first test, which reads a
 * text, writes the value and reads it again; the second test joins format texts from pieces and
 * applies them to a fixed set of values. The generators start from constant seeds, so a failing
 * text turns up again on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "enable/builtins/format_text.h"
#include "enable/values/coercion.h"
#include "enable/values/date_text.h"
#include "enable/values/number_text.h"
#include "enable/values/ole_date.h"

namespace enable {
namespace {

// Texts made of the pieces numbers and dates are written with, mutated from real ones, so the
// readers meet both near misses and noise.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : m_random(seed) {}

    // About half of the texts are a seed with 0 to 3 edits, the rest 0 to 7 pieces in a row, so
    // the empty text occurs too.
    std::string Next() {
        static const char* const kSeeds[] = {
            "1/5/2000 10:00 PM",
            "$1,234.50",
            "&HFFFF",
            "January 5, 2000",
            "(12.5e-3)",
            "2000-01-05",
            "5-Jan-00",
            "12:30:45",
            "-.5",
            "1,2,3",
            "Wed, Jan 5, 2000",
            "&O777",
        };
        // Neighbouring pieces can join into something new: "1e308" and "0" give 1e3080, which is
        // beyond a double. The empty piece leaves the text as it was.
        static const std::string_view kPieces[] = {
            "0",      "1",  "9",    "12", "31",    "99",         "2000", "10000", "/",
            "-",      ".",  ",",    ":",  " ",     "+",          "$",    "(",     ")",
            "e",      "E+", "D",    "&H", "&O",    "AM",         "pm",   "Jan",   "sept",
            "Monday", "\t", "\xE9", "#",  "1e308", "4294967296", "\x80", "",
        };
        std::string text;
        if (m_random() % 2 == 0) {
            text = kSeeds[m_random() % std::size(kSeeds)];
            const int edits = static_cast<int>(m_random() % 4);
            // Erasing can use up the text, and the modulo by its size below would then divide by
            // zero, so emptiness is tested before each edit.
            for (int i = 0; i < edits && !text.empty(); ++i) {
                const std::size_t at = m_random() % text.size();
                if (m_random() % 2)
                    text.erase(at, 1);
                else
                    text.insert(at, kPieces[m_random() % std::size(kPieces)]);
            }
        } else {
            const int count = static_cast<int>(m_random() % 8);
            for (int i = 0; i < count; ++i) text += kPieces[m_random() % std::size(kPieces)];
        }
        // About one text in 16 ends in a byte drawn from the full range, zero included, to bring
        // in characters the pieces lack.
        if (m_random() % 16 == 0) text += static_cast<char>(m_random() % 256);
        return text;
    }

private:
    // Each draw advances this state, so adding a draw or a piece changes the texts that follow.
    std::mt19937 m_random;
};

// Every reading ends in a value or an error; what reads as a value survives being written and
// read again.
TEST(ConversionRandomTest, TextToNumberAndDateNeverFailsBadlyAndRoundTrips) {
    TextMaker maker(20240315);
    int numbers = 0;
    int dates = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = maker.Next();
        Variant number;
        if (ParseNumberText(text, number) == ErrorCode::None) {
            ++numbers;
            std::string written;
            ASSERT_EQ(ToText(number, written), ErrorCode::None) << text;
            Variant again;
            ASSERT_EQ(ParseNumberText(written, again), ErrorCode::None)
                << text << " -> " << written;
            std::string rewritten;
            ToText(again, rewritten);
            // The texts are compared and not the values: writing may drop digits, so the value
            // read back can differ slightly from the first, but it must be written the same way.
            ASSERT_EQ(rewritten, written) << text;
        }
        double leading = 0;
        const ErrorCode leadingError = ReadLeadingNumber(text, leading);
        // Noise must not give TypeMismatch here, as it may in ChangeType below; overflow is the
        // one failure allowed.
        ASSERT_TRUE(leadingError == ErrorCode::None || leadingError == ErrorCode::Overflow) << text;

        if (const auto date = ParseDateText(text, 2024)) {
            ++dates;
            const auto parts = SplitDate(*date);
            ASSERT_TRUE(parts) << text;
            const std::string written = FormatDateText(*date);
            // The first reading was handed 2024 and this one gets nothing, so the written text
            // must be complete by itself.
            const auto again = ParseDateText(written, std::nullopt);
            ASSERT_TRUE(again) << text << " -> " << written;
            ASSERT_EQ(FormatDateText(*again), written) << text;
        }
        for (const VarType type :
             {VarType::Integer, VarType::Long, VarType::Single, VarType::Double, VarType::Currency,
              VarType::Date, VarType::Boolean, VarType::Byte}) {
            Variant converted;
            const ErrorCode e = ChangeType(Variant::String(text), type, converted);
            ASSERT_TRUE(e == ErrorCode::None || e == ErrorCode::TypeMismatch ||
                        e == ErrorCode::Overflow)
                << text;
        }
    }
    // The run meets both outcomes often enough to mean something.
    EXPECT_GT(numbers, 1000);
    EXPECT_GT(dates, 1000);
}

TEST(ConversionRandomTest, FormatTakesAnyFormatText) {
    std::mt19937 random(7);
    static const std::string_view kPieces[] = {
        "0",     "#",   ".", ",",  "%",    "E+",    "e-", ";",  "\\",   "\"", "@",  "&",
        "<",     ">",   "!", "d",  "dddd", "mmm",   "m",  "yy", "yyyy", "h",  "nn", "ss",
        "AM/PM", "a/p", "q", "ww", "c",    "ttttt", "x",  " ",  "$",    "(",  ")",
    };
    // Chosen for their extremes: very large and very small doubles, a small negative that short
    // formats round to zero, text that is no number, Null, and the lowest 64-bit integer.
    const Variant values[] = {
        Variant::Double(1234.5678),     Variant::Double(-0.0049), Variant::Double(1e300),
        Variant::Double(-1e-300),       Variant::Integer(0),      Variant::String("abc"),
        Variant::Date(36526.75),        Variant::Null(),          Variant::Currency(INT64_MIN),
        Variant::Double(2958465.99999),
    };
    for (int i = 0; i < 5000; ++i) {
        std::string format;
        const int count = static_cast<int>(random() % 10);
        // Pieces are joined blindly, so a quote may stay open or a backslash may end the format;
        // formatting must succeed all the same.
        for (int k = 0; k < count; ++k) format += kPieces[random() % std::size(kPieces)];
        for (const Variant& value : values) {
            Variant result;
            ASSERT_EQ(FormatExpression(value, format, 1 + random() % 7, 1 + random() % 3, result),
                      ErrorCode::None)
                << format;
            // Null is accepted as a result because one of the values is Null.
            ASSERT_TRUE(result.IsString() || result.IsNull()) << format;
        }
    }
}

}  // namespace
}  // namespace enable
