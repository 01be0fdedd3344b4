/*
 * Pins down the octets fndm_BerUtil writes and accepts, mostly through tables of hex cases.
 * written() runs a writer into memory and returns hex; readFrom() and readOctets() run a reader
 * over octets and check that its count equals the stream's movement, on failure as well as on
 * success. Many tables also check that a failing reader leaves its output value alone.
 * sampleElements() supplies valid elements to two wider tests, one cutting them at each octet and
 * one running their readers over random bytes. Identifiers are handled apart: the value readers
 * and writers start at the length octet.
 */
#include "kqoapi/groups/fnd/fndm_berutil.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndsb_fixedmemoutstreambuf.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"

namespace OstraneLP {
namespace {

using Ber = fndm_BerUtil;

// A reader run over some octets: its result, how many octets it counted, and
// whether that count matches how far the stream moved.
struct Read {
    int result = 0;
    int consumed = 0;
};

using Reader = std::function<int(std::streambuf*, int*)>;

// The count starts at zero because readers add to it rather than set it, which is what lets it be
// compared with the stream's position.
Read readFrom(const std::string& hex, const Reader& reader) {
    BerInput input = BerInput::fromHex(hex);
    Read read;
    read.result = reader(input.stream(), &read.consumed);
    EXPECT_EQ(input.position(), read.consumed) << hex;
    return read;
}

// The same check for raw octets, for inputs that are easier to build from text or padding than
// from hex.
Read readOctets(const std::string& octets, const Reader& reader) {
    BerInput input(octets);
    Read read;
    read.result = reader(input.stream(), &read.consumed);
    EXPECT_EQ(input.position(), read.consumed) << hexOf(octets);
    return read;
}

// Expects the writer to succeed, so refusals are tested on a buffer of their own. The result has a
// space between octets, as the tables do.
template <class Write>
std::string written(Write write) {
    fndsb_MemOutStreamBuf buffer;
    EXPECT_EQ(0, write(&buffer));
    return hexOf(buffer);
}

TEST(FndmBerUtil, Identifiers) {
    // tagClass and constructed hold their bits in place within the first octet, not shifted down:
    // 0x80 + 0x20 + 31 gives BF.
    struct Case {
        int tagClass;
        int constructed;
        int tag;
        const char* hex;
    };
    // Tags up to 30 fit in the low five bits of the first octet. From 31 on those bits are all
    // ones and the tag follows in groups of seven, high group first, with the top bit set on all
    // but the last: 200 = 1 * 128 + 72 gives 81 48.
    const Case cases[] = {
        {0x00, 0, 2, "02"},           {0x00, 0x20, 16, "30"},
        {0x40, 0, 30, "5E"},          {0x00, 0, 31, "1F 1F"},
        {0x80, 0x20, 31, "BF 1F"},    {0x00, 0, 200, "1F 81 48"},
        {0xC0, 0, 16383, "DF FF 7F"}, {0x00, 0, INT_MAX, "1F 87 FF FF FF 7F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hex, written([&](std::streambuf* out) {
                      return Ber::writeIdentifier(out, c.tagClass, c.constructed, c.tag);
                  }));
        // No row expects -1, so a field the reader failed to set would show up.
        int tagClass = -1, constructed = -1, tag = -1;
        const Read read = readFrom(c.hex, [&](std::streambuf* in, int* count) {
            return Ber::readIdentifier(in, &tagClass, &constructed, &tag, count);
        });
        EXPECT_EQ(0, read.result) << c.hex;
        EXPECT_EQ(static_cast<int>(octetsOf(c.hex).size()), read.consumed);
        EXPECT_EQ(c.tagClass, tagClass);
        EXPECT_EQ(c.constructed, constructed);
        EXPECT_EQ(c.tag, tag);
    }
    fndsb_MemOutStreamBuf buffer;
    EXPECT_EQ(-1, Ber::writeIdentifier(&buffer, 0, 0, -1));
    // A negative tag must be refused before the first octet goes out, or the output would hold
    // half an element.
    EXPECT_EQ(0, buffer.length());
}

TEST(FndmBerUtil, LongTagsWithinFiveOctetsAndAnIntOnly) {
    // consumed counts the octets taken up to the point of failure, so it shows where the reader
    // gave up. In the row for 2^31 the first group is 8, and 8 * 2^28 is one more than INT_MAX.
    const struct {
        const char* hex;
        int result;
        int consumed;
    } cases[] = {
        {"", -1, 0},
        {"1F", -1, 1},
        {"1F 81", -1, 2},
        {"1F 81 81 81 81 01", 0, 6},      // five octets still within an int
        {"1F 81 81 81 81 81 01", -1, 6},  // a sixth octet is never read
        {"1F 88 80 80 80 00", -1, 6},     // 2^31
        {"1F 8F FF FF FF 7F", -1, 6},     // 2^32 - 1 would wrap negative
    };
    for (const auto& c : cases) {
        int tagClass = 0, constructed = 0, tag = 0;
        const Read read = readFrom(c.hex, [&](std::streambuf* in, int* count) {
            return Ber::readIdentifier(in, &tagClass, &constructed, &tag, count);
        });
        EXPECT_EQ(c.result, read.result) << c.hex;
        EXPECT_EQ(c.consumed, read.consumed) << c.hex;
    }
}

TEST(FndmBerUtil, Lengths) {
    // Up to 127 the length is its own octet. Above that the first octet is 0x80 plus the number of
    // length octets that follow, so 256 becomes 82 01 00.
    const struct {
        int length;
        const char* hex;
    } cases[] = {{0, "00"},
                 {127, "7F"},
                 {128, "81 80"},
                 {255, "81 FF"},
                 {256, "82 01 00"},
                 {65536, "83 01 00 00"},
                 {INT_MAX, "84 7F FF FF FF"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.hex,
                  written([&](std::streambuf* out) { return Ber::writeLength(out, c.length); }));
        if (c.length > 65536) continue;  // reading needs that much input behind it
        std::string input = octetsOf(c.hex);
        const int header = static_cast<int>(input.size());
        // The reader refuses a length larger than what is left in the input, so that many zero
        // octets are added behind the header. They must not be counted, hence the comparison with
        // header alone.
        input.resize(input.size() + static_cast<std::size_t>(c.length));
        int length = -2;
        const Read read = readOctets(input, [&](std::streambuf* in, int* count) {
            return Ber::readLengthOctets(in, &length, count);
        });
        EXPECT_EQ(0, read.result) << c.hex;
        EXPECT_EQ(header, read.consumed);
        EXPECT_EQ(c.length, length);
    }
    EXPECT_EQ("80", written([](std::streambuf* out) { return Ber::putIndefiniteLength(out); }));
    int length = 0;
    // The indefinite form succeeds with nothing behind it, since it names no size that could be
    // held against the input.
    EXPECT_EQ(0, readFrom("80", [&](std::streambuf* in, int* count) {
                     return Ber::readLengthOctets(in, &length, count);
                 }).result);
    EXPECT_EQ(Ber::INDEFINITE_LENGTH, length);
    fndsb_MemOutStreamBuf buffer;
    EXPECT_EQ(-1, Ber::writeLength(&buffer, -1));
    EXPECT_EQ(0, buffer.length());
}

TEST(FndmBerUtil, MalformedLengthsFail) {
    // A consumed value of 1 for 85 and FF means the first octet alone was enough to refuse them.
    // The rows starting with 84 take all four length octets first, since only the assembled value
    // shows that it is negative as an int or too large for the input.
    const struct {
        const char* hex;
        int consumed;
    } cases[] = {
        {"", 0},
        {"81", 1},
        {"82 01", 2},
        {"85 00 00 00 00 01", 1},  // five length octets
        {"FF", 1},
        // Read as a signed 32-bit value this would be the indefinite form.
        {"84 FF FF FF FF 00 00", 5},
        {"84 80 00 00 00", 5},
        {"84 7F FF FF FF", 5},  // beyond the octets left
        {"05 01 02 03 04", 1},
        {"81 05 01 02 03 04", 2},
    };
    for (const auto& c : cases) {
        int length = 7;
        const Read read = readFrom(c.hex, [&](std::streambuf* in, int* count) {
            return Ber::readLengthOctets(in, &length, count);
        });
        EXPECT_EQ(-1, read.result) << c.hex;
        EXPECT_EQ(c.consumed, read.consumed) << c.hex;
        // The length keeps its old value on failure, so a caller never sees a rejected number in
        // it.
        EXPECT_EQ(7, length) << c.hex;
    }
}

TEST(FndmBerUtil, EndOfContents) {
    EXPECT_EQ("00 00", written([](std::streambuf* out) { return Ber::putEndOfContents(out); }));
    // Both octets must be zero, and each is tried with a wrong value in turn. A single zero octet
    // is a truncated marker and fails as well.
    const Reader eoc = [](std::streambuf* in, int* count) {
        return Ber::getEndOfContents(in, count);
    };
    EXPECT_EQ(0, readFrom("00 00", eoc).result);
    EXPECT_EQ(2, readFrom("00 00", eoc).consumed);
    EXPECT_EQ(-1, readFrom("00 01", eoc).result);
    EXPECT_EQ(-1, readFrom("01 00", eoc).result);
    EXPECT_EQ(-1, readFrom("00", eoc).result);
}

TEST(FndmBerUtil, Integers) {
    // Contents are the shortest two's complement form. 128 needs 00 in front because 80 alone
    // would read as -128, and -129 needs FF 7F because 7F alone would read as 127.
    const struct {
        std::int64_t value;
        const char* hex;
    } cases[] = {
        {-1, "01 FF"},
        {128, "02 00 80"},
        {0, "01 00"},
        {127, "01 7F"},
        {-128, "01 80"},
        {-129, "02 FF 7F"},
        {INT_MAX, "04 7F FF FF FF"},
        {INT_MIN, "04 80 00 00 00"},
        {std::int64_t{INT_MAX} + 1, "05 00 80 00 00 00"},
        {INT64_MAX, "08 7F FF FF FF FF FF FF FF"},
        {INT64_MIN, "08 80 00 00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hex, written([&](std::streambuf* out) {
                      return Ber::writeInt64Contents(out, c.value);
                  }));
        std::int64_t value64 = 0;
        const Read read = readFrom(c.hex, [&](std::streambuf* in, int* count) {
            return Ber::getInteger64(in, &value64, count);
        });
        EXPECT_EQ(0, read.result) << c.hex;
        EXPECT_EQ(static_cast<int>(octetsOf(c.hex).size()), read.consumed);
        EXPECT_EQ(c.value, value64);

        // The same octets go to the 32-bit reader, which has to refuse a value outside int instead
        // of cutting it down. INT_MAX + 1 takes five octets and is the nearest such case above.
        const bool fits32 = INT_MIN <= c.value && c.value <= INT_MAX;
        int value32 = 0;
        EXPECT_EQ(fits32 ? 0 : -1, readFrom(c.hex, [&](std::streambuf* in, int* count) {
                                       return Ber::getInteger(in, &value32, count);
                                   }).result);
        if (fits32) {
            EXPECT_EQ(c.value, value32);
        }
        // The second hex digit is the low digit of the length octet, which is the full octet count
        // here because no row is longer than eight: "05 00 80 ..." gives 5.
        EXPECT_EQ(c.hex[1] - '0', fits32 ? Ber::numOctetsForInt(static_cast<int>(c.value))
                                         : Ber::numOctetsForInt64(c.value));
    }
}

TEST(FndmBerUtil, MalformedIntegersFail) {
    // X.690 gives an INTEGER at least one contents octet.
    for (const char* hex : {"", "00", "09 00 00 00 00 00 00 00 00 00", "02 01"}) {
        // A value of 5 that is still there afterwards shows that the failing reader stored
        // nothing, not even the part it had read.
        std::int64_t value = 5;
        EXPECT_EQ(-1,
                  readFrom(hex, [&](std::streambuf* in,
                                    int* count) { return Ber::getInteger64(in, &value, count); })
                      .result)
            << hex;
        EXPECT_EQ(5, value);
    }
    // The second case holds the value 1, yet five contents octets are too many for an int reader
    // whatever they contain. The third gives its length in the long form, which is refused here
    // although the length is only 1.
    for (const char* hex : {"00", "05 00 00 00 00 01", "81 01 01"}) {
        int value = 5;
        EXPECT_EQ(-1, readFrom(hex, [&](std::streambuf* in,
                                        int* count) { return Ber::getInteger(in, &value, count); })
                          .result)
            << hex;
    }
    // The low-order octets are written, highest first, with no length octet in front. A negative
    // value keeps its two's complement pattern, so -2 in four octets ends in FE.
    EXPECT_EQ("12 34",
              written([](std::streambuf* out) { return Ber::writeIntOctets(out, 0x1234, 2); }));
    EXPECT_EQ("FF FF FF FE",
              written([](std::streambuf* out) { return Ber::writeIntOctets(out, -2, 4); }));
    fndsb_MemOutStreamBuf buffer;
    // Counts of 0 and 5 lie just outside what an int can fill and are refused with nothing
    // written.
    EXPECT_EQ(-1, Ber::writeIntOctets(&buffer, 1, 0));
    EXPECT_EQ(-1, Ber::writeIntOctets(&buffer, 1, 5));
    EXPECT_EQ(0, buffer.length());
}

TEST(FndmBerUtil, Booleans) {
    EXPECT_EQ("01 01", written([](std::streambuf* out) { return Ber::putBoolean(out, true); }));
    EXPECT_EQ("01 00", written([](std::streambuf* out) { return Ber::putBoolean(out, false); }));
    // True is written as 01, but a reader has to take other non-zero octets such as FF as true
    // too. The contents must be exactly one octet, so lengths 0 and 2 fail.
    const struct {
        const char* hex;
        int result;
        bool value;
    } cases[] = {{"01 01", 0, true},      {"01 00", 0, false}, {"01 FF", 0, true},
                 {"02 00 00", -1, false}, {"00", -1, false},   {"01", -1, false}};
    for (const auto& c : cases) {
        bool value = false;
        EXPECT_EQ(c.result,
                  readFrom(c.hex, [&](std::streambuf* in,
                                      int* count) { return Ber::getBoolean(in, &value, count); })
                      .result)
            << c.hex;
        EXPECT_EQ(c.value, value) << c.hex;
    }
}

// The text includes the length octet, so zero, which has no contents, shows as "00".
std::string realText(double value) {
    return written([&](std::streambuf* out) { return Ber::writeReal(out, value); });
}

Read readReal(const std::string& hex, double* value) {
    return readFrom(
        hex, [&](std::streambuf* in, int* count) { return Ber::readReal(in, value, count); });
}

TEST(FndmBerUtil, WritesReals) {
    // The first contents octet has 0x80 for binary, 0x40 for a negative sign, and the exponent's
    // size in its low bits. -0.5 is -1 * 2^-1, giving C0, then FF for the exponent and 01 for the
    // mantissa. The mantissa is made odd first, so 6.0 is written as 3 * 2^1.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ("03 80 00 01", realText(1.0));
    EXPECT_EQ("03 C0 FF 01", realText(-0.5));
    EXPECT_EQ("00", realText(0.0));
    EXPECT_EQ("00", realText(-0.0));
    EXPECT_EQ("01 40", realText(inf));
    EXPECT_EQ("01 41", realText(-inf));
    EXPECT_EQ("01 42", realText(std::nan("")));
    EXPECT_EQ("01 42", realText(-std::nan("")));
    EXPECT_EQ("03 80 01 03", realText(6.0));
    // The exponent -1074 does not fit in one octet, so the first octet becomes 81 and FB CE
    // follows.
    EXPECT_EQ("04 81 FB CE 01", realText(std::numeric_limits<double>::denorm_min()));
    // A mantissa with its top bit set gets a leading zero octet.
    EXPECT_EQ("04 80 00 00 FF", realText(255.0));
    // DBL_MAX is (2^53 - 1) * 2^971: 03 CB is 971, and the seven octets after it hold 53 one bits.
    EXPECT_EQ("0A 81 03 CB 1F FF FF FF FF FF FF", realText(DBL_MAX));
}

TEST(FndmBerUtil, ReadsReals) {
    // Readers take more forms than writeReal() produces. The value is mantissa * 2^scale *
    // base^exponent, so 8C with exponent 0 gives 1 * 2^3 = 8, and E0 with exponent FF gives -1 *
    // 16^-1 = -0.0625. Longer exponents than needed, such as 00 00 00, are accepted.
    const struct {
        const char* hex;
        double value;
    } cases[] = {
        {"00", 0.0},
        {"03 80 00 01", 1.0},
        {"03 C0 FF 01", -0.5},
        {"03 90 01 01", 8.0},   // base 8
        {"03 A0 01 01", 16.0},  // base 16
        {"03 84 00 01", 2.0},   // scale factor 1
        {"03 8C 00 01", 8.0},   // scale factor 3
        {"03 E0 FF 01", -0.0625},
        {"03 80 00 FF", 255.0},  // the mantissa is unsigned, as other encoders write it
        {"05 80 00 00 00 03", 3.0},
        {"03 80 00 04", 4.0},  // an even mantissa is normalised on reading
        {"05 82 00 00 00 01", 1.0},
        {"05 83 02 FF FF 01", 0.5},  // exponent length in its own octet
        {"04 81 FB CE 01", std::numeric_limits<double>::denorm_min()},
        {"04 81 FC 02 01", DBL_MIN},
        {"0A 81 03 CB 1F FF FF FF FF FF FF", DBL_MAX},
        {"01 40", std::numeric_limits<double>::infinity()},
        {"01 41", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        double value = 42.0;
        const Read read = readReal(c.hex, &value);
        EXPECT_EQ(0, read.result) << c.hex;
        EXPECT_EQ(static_cast<int>(octetsOf(c.hex).size()), read.consumed) << c.hex;
        // Comparing bits also tells 0.0 from -0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c.value), std::bit_cast<std::uint64_t>(value))
            << c.hex << " gave " << value;
    }
    double nan = 0.0;
    EXPECT_EQ(0, readReal("01 42", &nan).result);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(FndmBerUtil, RealsWithoutAnExactDoubleFail) {
    // A real that a double cannot hold exactly is refused, never rounded. 5 * 2^-1076 is 1.25
    // times the smallest subnormal, so its lowest bit would be lost, and 54 one bits are one more
    // than a double's 53. The other rows break the form itself, such as a special value with extra
    // octets or an exponent that leaves no room for a mantissa.
    const char* const cases[] = {
        "",
        "01 03",  // decimal forms
        "02 01 31",
        "01 43",  // minus zero
        "01 44",
        "02 40 00",                                // a special value with octets behind it
        "03 B0 00 01",                             // base bits 11
        "02 80 00",                                // no mantissa
        "03 81 00 01",                             // exponent of two octets leaves none
        "03 80 00 00",                             // mantissa 0
        "03 80 00",                                // short
        "81 03 80 00 01",                          // long-form contents length
        "04 81 04 00 01",                          // 2^1024
        "04 81 FB CD 01",                          // 2^-1075
        "04 81 FB CC 05",                          // 5 x 2^-1076 needs more than the lowest bit
        "0A 80 00 00 3F FF FF FF FF FF FF",        // 54 significant bits
        "0B 80 00 01 00 00 00 00 00 00 00 00",     // mantissa past 64 bits
        "04 83 00 00 01",                          // exponent length 0
        "0D 83 09 00 00 00 00 00 00 00 00 00 01",  // exponent length 9
        // Exponents that would overflow when scaled by the base.
        "0B 83 08 7F FF FF FF FF FF FF FF 01",
        "0B A3 08 80 00 00 00 00 00 00 00 01",
        "06 A2 7F FF FF FF 01",
        "04 81 7F FF 01",
    };
    for (const char* hex : cases) {
        // 42.0 is not a value any row encodes, so finding it unchanged shows that nothing was
        // stored.
        double value = 42.0;
        EXPECT_EQ(-1, readReal(hex, &value).result) << hex;
        EXPECT_EQ(42.0, value) << hex;
    }
}

TEST(FndmBerUtil, DoubleFields) {
    int sign = 0, biased = 0;
    std::uint64_t fraction = 0;
    // -1.5 is -1.1 in binary. The exponent 0 is stored with the bias 1023, and the single bit
    // behind the point is the top one of the 52 fraction bits, bit 51.
    Ber::splitDouble(-1.5, &sign, &biased, &fraction);
    EXPECT_EQ(1, sign);
    EXPECT_EQ(1023, biased);
    EXPECT_EQ(std::uint64_t{1} << 51, fraction);
    EXPECT_EQ(-1.5, Ber::assembleDouble(sign, biased, fraction));
    // Zero has no leading one to count up to and gives -1, not 64, so a caller has to treat it
    // apart.
    EXPECT_EQ(-1, Ber::leadingZeroBits64(0));
    EXPECT_EQ(63, Ber::leadingZeroBits64(1));
    EXPECT_EQ(0, Ber::leadingZeroBits64(~std::uint64_t{0}));
    // 40 * 2^-3 equals 5 * 2^0: three zero bits are shifted out of the mantissa and the exponent
    // rises by three, so the value stays the same.
    std::uint64_t mantissa = 40;
    int exponent = -3;
    Ber::normalizeMantissa(&mantissa, &exponent);
    EXPECT_EQ(5u, mantissa);
    EXPECT_EQ(0, exponent);
}

TEST(FndmBerUtil, RandomIntegersAndDoublesRoundTrip) {
    std::mt19937_64 random(12101);
    // The fixed patterns sit on the edges of the format: both zero and the smallest subnormal, the
    // largest subnormal and smallest normal next to each other, the largest finite values of
    // either sign, infinity, and the first value above 1.0, which needs the full 53 bits.
    std::vector<std::uint64_t> patterns = {0,
                                           1,
                                           0x000FFFFFFFFFFFFF,
                                           0x0010000000000000,
                                           0x7FEFFFFFFFFFFFFF,
                                           0x7FF0000000000000,
                                           0x8000000000000001,
                                           0xFFEFFFFFFFFFFFFF,
                                           0x3FF0000000000001};
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t bits = random();
        // Every third value subnormal, so the small exponents get their share.
        patterns.push_back(i % 3 == 0 ? bits & 0x800FFFFFFFFFFFFF : bits);
    }
    for (const std::uint64_t bits : patterns) {
        const double value = std::bit_cast<double>(bits);
        fndsb_MemOutStreamBuf buffer;
        ASSERT_EQ(0, Ber::writeReal(&buffer, value));
        // The same 64 bits are written a second time as an integer behind the real. Reading the
        // pair from one stream shows that the first reader stops exactly where the second element
        // starts.
        ASSERT_EQ(0, Ber::writeInt64Contents(&buffer, static_cast<std::int64_t>(bits)));
        BerInput input(std::string(buffer.data(), static_cast<std::size_t>(buffer.length())));
        double read = 0.0;
        std::int64_t integer = 0;
        // Both readers add to this count, so it is compared with the size of the two elements
        // together.
        int consumed = 0;
        ASSERT_EQ(0, Ber::readReal(input.stream(), &read, &consumed)) << hexOf(buffer);
        ASSERT_EQ(0, Ber::getInteger64(input.stream(), &integer, &consumed)) << hexOf(buffer);
        EXPECT_EQ(buffer.length(), consumed);
        EXPECT_EQ(bits, static_cast<std::uint64_t>(integer));
        // All NaNs share the one special value 42, so the payload and sign cannot be compared,
        // only the fact that it is a NaN.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(read));
        } else if (value == 0.0) {
            EXPECT_EQ(0u, std::bit_cast<std::uint64_t>(read));  // zero loses its sign
        } else {
            EXPECT_EQ(bits, std::bit_cast<std::uint64_t>(read)) << hexOf(buffer);
        }
    }
}

TEST(FndmBerUtil, Strings) {
    EXPECT_EQ("03 61 62 63",
              written([](std::streambuf* out) { return Ber::putLengthAndOctets(out, "abc", 3); }));
    const std::string long200(200, 'x');
    fndsb_MemOutStreamBuf buffer;
    ASSERT_EQ(0, Ber::putLengthAndOctets(&buffer, long200.data(), 200));
    // 200 is over 127, so the length takes two octets, 81 C8, and the text starts with the third,
    // 78 for x. With the 200 characters that makes the 202 octets read back below.
    EXPECT_EQ("81 C8 78", hexOf(buffer.data(), 3));

    std::string value = "old";
    const Read read = readOctets(
        std::string(buffer.data(), 202),
        [&](std::streambuf* in, int* count) { return Ber::readString(in, &value, count); });
    EXPECT_EQ(0, read.result);
    EXPECT_EQ(202, read.consumed);
    EXPECT_EQ(long200, value);

    // An empty element reads as empty, not as whatever the string held.
    value = "old";
    EXPECT_EQ(0, readFrom("00", [&](std::streambuf* in, int* count) {
                     return Ber::readString(in, &value, count);
                 }).result);
    EXPECT_EQ("", value);
}

TEST(FndmBerUtil, StringLongerThanItsInputFailsBeforeAllocating) {
    // The count stops behind the length octets, so the contents are not touched when the length
    // cannot be met. The indefinite form is refused as well, since a string is read by its size.
    const struct {
        const char* hex;
        int consumed;
    } cases[] = {{"05 61 62", 1},
                 {"84 7F FF FF FF 61", 5},
                 {"84 FF FF FF FF 61", 5},
                 {"80 00 00", 1},
                 {"", 0}};
    for (const auto& c : cases) {
        std::string value = "kept";
        const Read read = readFrom(c.hex, [&](std::streambuf* in, int* count) {
            return Ber::readString(in, &value, count);
        });
        EXPECT_EQ(-1, read.result) << c.hex;
        EXPECT_EQ(c.consumed, read.consumed) << c.hex;
        EXPECT_EQ("kept", value) << c.hex;
    }
}

// A stream buffer whose every read and write throws, as one over a failing
// allocator or device might.
class ThrowingStreamBuf : public std::streambuf {
protected:
    // No get or put area is set up, so reads through the base class end in underflow() and writes
    // in overflow().
    int_type underflow() override { throw std::runtime_error("read"); }
    // Claims that octets are waiting, so a reader that asks how much input is left does not give
    // up before it reaches the throwing read.
    std::streamsize showmanyc() override { return 1000; }
    int_type overflow(int_type) override { throw std::runtime_error("write"); }
};

TEST(FndmBerUtil, ExceptionsOfTheStreamBecomeFailures) {
    ThrowingStreamBuf stream;
    // Shared by all the failing reads, so the zero checked after them shows that none counted an
    // octet it did not get.
    int consumed = 0;
    int tagClass = 0, constructed = 0, tag = 0, length = 0;
    std::string text;
    double real = 0;
    fndt_Date date;
    EXPECT_EQ(-1, Ber::readIdentifier(&stream, &tagClass, &constructed, &tag, &consumed));
    EXPECT_EQ(-1, Ber::readLengthOctets(&stream, &length, &consumed));
    EXPECT_EQ(-1, Ber::readString(&stream, &text, &consumed));
    EXPECT_EQ(-1, Ber::readReal(&stream, &real, &consumed));
    EXPECT_EQ(-1, Ber::readDate(&stream, &date, &consumed));
    EXPECT_EQ(0, consumed);
    EXPECT_EQ(-1, Ber::writeIdentifier(&stream, 0, 0, 200));
    EXPECT_EQ(-1, Ber::putLengthAndOctets(&stream, "abc", 3));
    EXPECT_EQ(-1, Ber::writeReal(&stream, 1.5));
    EXPECT_EQ(-1, Ber::writeDatetime(&stream, fndt_Datetime(2024, 1, 2, 3, 4, 5)));
}

TEST(FndmBerUtil, FullOutputFails) {
    // Three octets are too few for each element here: the real and the string need four, the
    // identifier six and the date eleven.
    char octets[3];
    fndsb_FixedMemOutStreamBuf buffer(octets, sizeof octets);
    EXPECT_EQ(-1, Ber::writeReal(&buffer, 1.0));
    // Goes back to the start so the next writer has all three octets again and does not fail
    // merely because the one before it used them up.
    buffer.pubseekpos(0, std::ios_base::out);
    EXPECT_EQ(-1, Ber::writeIdentifier(&buffer, 0, 0, INT_MAX));
    buffer.pubseekpos(0, std::ios_base::out);
    EXPECT_EQ(-1, Ber::putLengthAndOctets(&buffer, "abc", 3));
    buffer.pubseekpos(0, std::ios_base::out);
    EXPECT_EQ(-1, Ber::writeDate(&buffer, fndt_Date(2024, 1, 2)));
}

template <class Value>
std::string dateText(const Value& value) {
    // For a given Value only one branch is compiled, and the lambda takes its return type from it.
    // A type outside these six would return nothing, and written() would not compile with it.
    return written([&](std::streambuf* out) {
        if constexpr (std::is_same_v<Value, fndt_Date>) return Ber::writeDate(out, value);
        if constexpr (std::is_same_v<Value, fndt_Time>) return Ber::writeTime(out, value);
        if constexpr (std::is_same_v<Value, fndt_Datetime>) return Ber::writeDatetime(out, value);
        if constexpr (std::is_same_v<Value, fndt_DateTz>) return Ber::writeDateTz(out, value);
        if constexpr (std::is_same_v<Value, fndt_TimeTz>) return Ber::writeTimeTz(out, value);
        if constexpr (std::is_same_v<Value, fndt_DatetimeTz>)
            return Ber::writeDatetimeTz(out, value);
    });
}

// These overloads choose the reader by the type of the value, so expectRoundTrip() can be written
// once. A new date or time type needs one here and a branch in dateText().
int readDateValue(std::streambuf* in, fndt_Date* value, int* count) {
    return Ber::readDate(in, value, count);
}
int readDateValue(std::streambuf* in, fndt_Time* value, int* count) {
    return Ber::readTime(in, value, count);
}
int readDateValue(std::streambuf* in, fndt_Datetime* value, int* count) {
    return Ber::readDatetime(in, value, count);
}
int readDateValue(std::streambuf* in, fndt_DateTz* value, int* count) {
    return Ber::readDateTz(in, value, count);
}
int readDateValue(std::streambuf* in, fndt_TimeTz* value, int* count) {
    return Ber::readTimeTz(in, value, count);
}
int readDateValue(std::streambuf* in, fndt_DatetimeTz* value, int* count) {
    return Ber::readDatetimeTz(in, value, count);
}

template <class Value>
void expectRoundTrip(const Value& value, const std::string& text) {
    const std::string hex = dateText(value);
    // The encoding is a length octet followed by the plain text, so "2024-02-29" is preceded by
    // 0A. Casting the size to one char holds only for texts under 128 characters; the longest used
    // here has 29.
    EXPECT_EQ(hexOf(static_cast<char>(text.size()) + text), hex);
    Value read;
    const Read result = readFrom(
        hex, [&](std::streambuf* in, int* count) { return readDateValue(in, &read, count); });
    EXPECT_EQ(0, result.result) << text;
    EXPECT_EQ(static_cast<int>(text.size()) + 1, result.consumed);
    EXPECT_EQ(value, read) << text;
}

TEST(FndmBerUtil, DateAndTimeTexts) {
    // Years are padded to four digits and times always carry milliseconds. Offsets are in minutes,
    // so -330 becomes -05:30 and 899 becomes +14:59, the largest offset tried that is written.
    expectRoundTrip(fndt_Date(2024, 2, 29), "2024-02-29");
    expectRoundTrip(fndt_Date(99, 1, 1), "0099-01-01");
    expectRoundTrip(fndt_Time(24, 0), "24:00:00.000");
    expectRoundTrip(fndt_Time(12, 30, 0, 123), "12:30:00.123");
    expectRoundTrip(fndt_Datetime(9999, 12, 31, 23, 59, 59, 999), "9999-12-31T23:59:59.999");
    expectRoundTrip(fndt_DateTz(fndt_Date(1752, 9, 14), 60), "1752-09-14+01:00");
    expectRoundTrip(fndt_TimeTz(fndt_Time(10, 0), -330), "10:00:00.000-05:30");
    expectRoundTrip(fndt_DatetimeTz(fndt_Datetime(1, 1, 1), 899), "0001-01-01T00:00:00.000+14:59");

    // No reader takes an offset of fifteen hours back, so none is written.
    fndsb_MemOutStreamBuf buffer;
    EXPECT_EQ(-1, Ber::writeTimeTz(&buffer, fndt_TimeTz(fndt_Time(1, 0), 900)));
    // INT_MIN has no positive counterpart in an int, so it tests the range check at a value whose
    // sign cannot simply be dropped.
    EXPECT_EQ(-1, Ber::writeDatetimeTz(&buffer, fndt_DatetimeTz(fndt_Datetime(), INT_MIN)));
    EXPECT_EQ(-1, Ber::writeDate(&buffer, fndt_Date::fromSerial(0)));
    EXPECT_EQ(0, buffer.length());
}

TEST(FndmBerUtil, MalformedDateTextsFail) {
    // The count tells at which stage a text was refused. 11 is the length octet plus ten
    // characters, so the text was read and then found invalid; 1 or 2 means that the length alone
    // was enough.
    const struct {
        std::string octets;
        int consumed;
    } cases[] = {
        {octetsOf("0A") + "2024-02-30", 11},
        {octetsOf("0A") + "0000-01-01", 11},  // the calendar's assertion is never reached
        {octetsOf("0A") + "1752-09-05", 11},
        {octetsOf("0B") + "10000-01-01", 12},
        {octetsOf("0A") + "2024-01-0", 1},  // short
        {octetsOf("00"), 1},
        {octetsOf("80") + "2024-01-01" + octetsOf("00 00"), 1},
        // Longer than any valid text: refused before it is read.
        {octetsOf("41") + std::string(65, '1'), 1},
        {octetsOf("81 80") + std::string(128, '1'), 2},
    };
    for (const auto& c : cases) {
        // A valid date put in beforehand must still be there after the failure.
        fndt_Date date(2000, 1, 1);
        const Read read = readOctets(c.octets, [&](std::streambuf* in, int* count) {
            return Ber::readDate(in, &date, count);
        });
        EXPECT_EQ(-1, read.result) << hexOf(c.octets);
        EXPECT_EQ(c.consumed, read.consumed) << hexOf(c.octets);
        EXPECT_EQ(fndt_Date(2000, 1, 1), date);
    }
}

// One element of every kind the readers take, each with its reader.
struct Element {
    // A complete, valid element, so that any prefix of it is a truncated one.
    std::string octets;
    Reader read;
    int left = 0;  // octets behind the element that the reader needs but leaves
};

std::vector<Element> sampleElements() {
    // Static, so the readers can use them without a capture and they outlive the returned list.
    // The price is that all calls share them: they are only places to store results, and no test
    // may rely on what they hold.
    static int tagClass, constructed, tag, length, int32;
    static std::int64_t int64;
    static bool boolean;
    static double real;
    static std::string text;
    static fndt_Datetime datetime;
    static fndt_TimeTz timeTz;
    // Lengths with needless leading zeros, such as 83 00 00 03, are valid here and give the
    // truncation test more octets to cut within. The last entry reads only a length of 2 but needs
    // those two octets to be present, hence its left of 2.
    return {
        {octetsOf("BF 87 FF FF FF 7F"),
         [](std::streambuf* in, int* n) {
             return Ber::readIdentifier(in, &tagClass, &constructed, &tag, n);
         }},
        {octetsOf("83 00 00 03 01 02 03"),
         [](std::streambuf* in, int* n) { return Ber::readString(in, &text, n); }},
        {octetsOf("00 00"),
         [](std::streambuf* in, int* n) { return Ber::getEndOfContents(in, n); }},
        {octetsOf("04 80 00 00 00"),
         [](std::streambuf* in, int* n) { return Ber::getInteger(in, &int32, n); }},
        {octetsOf("08 80 00 00 00 00 00 00 01"),
         [](std::streambuf* in, int* n) { return Ber::getInteger64(in, &int64, n); }},
        {octetsOf("01 FF"),
         [](std::streambuf* in, int* n) { return Ber::getBoolean(in, &boolean, n); }},
        {octetsOf("0A 81 03 CB 1F FF FF FF FF FF FF"),
         [](std::streambuf* in, int* n) { return Ber::readReal(in, &real, n); }},
        {octetsOf("06 83 02 FF FF 00 01"),
         [](std::streambuf* in, int* n) { return Ber::readReal(in, &real, n); }},
        {octetsOf("17") + "2024-01-02T03:04:05.678",
         [](std::streambuf* in, int* n) { return Ber::readDatetime(in, &datetime, n); }},
        {octetsOf("12") + "10:00:00.000-05:30",
         [](std::streambuf* in, int* n) { return Ber::readTimeTz(in, &timeTz, n); }},
        {octetsOf("83 00 00 02 00 00"),
         [](std::streambuf* in, int* n) { return Ber::readLengthOctets(in, &length, n); }, 2},
    };
}

TEST(FndmBerUtil, TruncationAtEveryOctetFails) {
    for (const Element& element : sampleElements()) {
        const int size = static_cast<int>(element.octets.size());
        // The whole element has to pass first; otherwise the failures below could come from a bad
        // sample instead of the cut.
        const Read whole = readOctets(element.octets, element.read);
        EXPECT_EQ(0, whole.result) << hexOf(element.octets);
        EXPECT_EQ(size - element.left, whole.consumed) << hexOf(element.octets);
        for (int cut = 0; cut < size; ++cut) {
            const Read part =
                readOctets(element.octets.substr(0, static_cast<std::size_t>(cut)), element.read);
            EXPECT_EQ(-1, part.result) << hexOf(element.octets) << " cut at " << cut;
            // A reader may stop before the cut, for instance once the length is seen to be too
            // large, but it cannot count octets that are not there.
            EXPECT_LE(part.consumed, cut);
        }
    }
}

// Octets off the network: every reader over random bytes, in turn, until one
// fails; the count must always match the stream's position.
TEST(FndmBerUtil, RandomBytesNeverCrash) {
    const std::vector<Element> elements = sampleElements();
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may turn the same engine output into other numbers elsewhere.
    std::mt19937 random(690);
    std::uniform_int_distribution<int> octet(0, 255);
    std::uniform_int_distribution<int> size(0, 48);
    for (int i = 0; i < 4000; ++i) {
        std::string octets(static_cast<std::size_t>(size(random)), '\0');
        for (char& c : octets) {
            // Small values and the markers most of the time, so lengths fit the input.
            const int value = octet(random);
            // The lower half is folded onto 0 to 11, so 100 becomes 4, while 0x80 and above stay
            // as they are and can serve as long-form lengths or real headers.
            c = static_cast<char>(value < 128 ? value % 12 : value);
        }
        BerInput input(octets);
        int consumed = 0;
        // Starting at i gives each reader its turn at the first octet. The loop has no bound of
        // its own: it ends because these readers fail on empty input, and there are at most 48
        // octets to use up.
        for (std::size_t k = static_cast<std::size_t>(i);; ++k) {
            const Element& element = elements[k % elements.size()];
            const int result = element.read(input.stream(), &consumed);
            // consumed runs on over all the readers of one round, so a miscount in a successful
            // read is caught before the next one starts.
            ASSERT_EQ(input.position(), consumed);
            if (result != 0) break;
        }
    }
}

}  // namespace
}  // namespace OstraneLP
