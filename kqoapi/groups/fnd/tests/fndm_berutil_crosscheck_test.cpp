/*
 * Checks fndm_BerUtil's integer and real encodings against pyasn1 in both directions. samples()
 * builds a fixed list, inputLine() turns each value into a text line with our encoding of it, and
 * a Python script answers line by line with the value it decoded and its own encoding. The test
 * pairs answers with samples by index, so the order must survive the trip, and expectOurReadOf()
 * feeds pyasn1's octets to our readers. Without Python and pyasn1 the test skips, or fails where
 * they are required.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_berutil.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"
#include "kqoapi/groups/fnd/tests/pyasn1_script.h"

namespace OstraneLP {
namespace {

using Ber = fndm_BerUtil;

// The contents passed in already start with their length octets, so only the identifier goes in
// front: 02 before 02 00 80 gives the whole element for 128.
std::string tlv(int tag, const fndsb_MemOutStreamBuf& contents) {
    fndsb_MemOutStreamBuf element;
    EXPECT_EQ(0, Ber::writeIdentifier(&element, 0, 0, tag));
    element.sputn(contents.data(), contents.length());
    return hexOf(element);
}

// hexOf() separates octets with spaces, and spaces also separate the fields of an input line, so
// the octets must be joined to stay one field.
std::string withoutSpaces(std::string hex) {
    std::erase(hex, ' ');
    return hex;
}

// Comparing bit patterns avoids any rounding through decimal text; 1.0 becomes 3ff0000000000000.
std::string bitsHex(double value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, std::bit_cast<std::uint64_t>(value));
    return text;
}

// isReal tells which of the two values counts; the other is left at zero.
struct BerutilCrosscheckSample {
    bool isReal;
    std::int64_t integer;
    double real;
};

std::vector<BerutilCrosscheckSample> samples() {
    std::mt19937_64 random(8825);
    std::vector<BerutilCrosscheckSample> list;
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{127}, std::int64_t{128},
          std::int64_t{-128}, std::int64_t{-129}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()}) {
        list.push_back({false, value, 0});
    }
    const double extremes[] = {0.0,
                               1.0,
                               -0.5,
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF}),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (const double value : extremes) list.push_back({true, 0, value});
    // The left side of >> is evaluated first, so value and shift are drawn from the seeded
    // generator in a fixed order, and the signed shift keeps the sign.
    for (int i = 0; i < 2000; ++i) {
        // Magnitudes spread over every octet count.
        const std::int64_t value = static_cast<std::int64_t>(random()) >> (random() % 64);
        list.push_back({false, value, 0});
    }
    for (int i = 0; i < 2000; ++i) {
        std::uint64_t bits = random();
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFF;  // subnormal
        const double value = std::bit_cast<double>(bits);
        // Zeros go too: -0.0 is encoded like 0.0, so its sign bit would not come back.
        if (std::isnan(value) || value == 0.0) continue;  // pyasn1 has no NaN
        list.push_back({true, 0, value});
    }
    return list;
}

// For 128 the line is "I 128 02020080", for 1.0 it is "R 3ff0000000000000 0903800001".
std::string inputLine(const BerutilCrosscheckSample& sample) {
    fndsb_MemOutStreamBuf contents;
    if (sample.isReal) {
        EXPECT_EQ(0, Ber::writeReal(&contents, sample.real));
        return "R " + bitsHex(sample.real) + " " + withoutSpaces(tlv(9, contents));
    }
    EXPECT_EQ(0, Ber::writeInt64Contents(&contents, sample.integer));
    return "I " + std::to_string(sample.integer) + " " + withoutSpaces(tlv(2, contents));
}

// Reads pyasn1's TLV back with our readers.
void expectOurReadOf(const BerutilCrosscheckSample& sample, const std::string& theirHex) {
    BerInput input = BerInput::fromHex(theirHex);
    // One count runs through the identifier and the contents, so at the end it must equal the
    // whole element's size.
    int consumed = 0;
    int tagClass = 0, constructed = 0, tag = 0;
    ASSERT_EQ(0, Ber::readIdentifier(input.stream(), &tagClass, &constructed, &tag, &consumed));
    EXPECT_EQ(sample.isReal ? 9 : 2, tag);
    if (sample.isReal) {
        double value = 0;
        ASSERT_EQ(0, Ber::readReal(input.stream(), &value, &consumed)) << theirHex;
        EXPECT_EQ(bitsHex(sample.real), bitsHex(value)) << theirHex;
    } else {
        std::int64_t value = 0;
        ASSERT_EQ(0, Ber::getInteger64(input.stream(), &value, &consumed)) << theirHex;
        EXPECT_EQ(sample.integer, value) << theirHex;
    }
    EXPECT_EQ(static_cast<int>(octetsOf(theirHex).size()), consumed) << theirHex;
}

TEST(FndmBerUtilCrossCheck, IntegersAndRealsAgreeWithPyasn1) {
    const std::string python = bertest::pythonWithPyasn1();
    if (python.empty()) {
        if (bertest::pyasn1Required()) {
            FAIL() << "python3 with pyasn1 is missing: run tools/install-deps.sh";
        }
        GTEST_SKIP() << "python3 with pyasn1 is not installed";
    }
    const std::vector<BerutilCrosscheckSample> list = samples();
    std::vector<std::string> input;
    for (const BerutilCrosscheckSample& sample : list) input.push_back(inputLine(sample));
    std::vector<std::string> lines;
    std::string command;
    const int status =
        bertest::runPyasn1Script(python, "fndm_berutil_crosscheck.py", input, &lines, &command);
    ASSERT_EQ(0, status) << command;
    // lines[i] is indexed up to list.size() below, so a missing answer must stop the test here.
    ASSERT_EQ(list.size(), lines.size());

    for (std::size_t i = 0; i < list.size(); ++i) {
        const BerutilCrosscheckSample& sample = list[i];
        SCOPED_TRACE(inputLine(sample));
        std::istringstream fields(lines[i]);
        std::string decoded, theirs;
        fields >> decoded >> theirs;
        // An answer starting with "error" has no value to compare, so the test stops and shows the
        // second field.
        ASSERT_NE("error", decoded) << theirs;
        EXPECT_EQ(sample.isReal ? bitsHex(sample.real) : std::to_string(sample.integer), decoded);
        // pyasn1 writes -2^(8k-1) with a redundant FF octet in front, which
        // X.690 forbids; for the most negative value that makes nine
        // contents octets, which no 64-bit reader takes.
        if (!sample.isReal && sample.integer == std::numeric_limits<std::int64_t>::min()) {
            EXPECT_EQ("0209ff8000000000000000", theirs);
            continue;
        }
        expectOurReadOf(sample, theirs);
    }
}

}  // namespace
}  // namespace OstraneLP
