#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_berutil.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"

namespace OstraneLP {
namespace {

namespace fs = std::filesystem;
using Ber = fndm_BerUtil;

// pyasn1 is the independent decoder (Debian's python3-pyasn1, installed by
// tools/install-deps.sh). CTest sets PM_SOURCE_DIR, and there it must be
// present; a run by hand without it skips.
fs::path scriptPath() {
    const char* source = std::getenv("PM_SOURCE_DIR");
    const fs::path folder = source != nullptr ? fs::path(source) / "kqoapi/groups/fnd/tests"
                                              : fs::path(__FILE__).parent_path();
    return folder / "fndm_berutil_crosscheck.py";
}

std::string pythonWithPyasn1() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import pyasn1' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return "";
}

std::string tlv(int tag, const fndsb_MemOutStreamBuf& contents) {
    fndsb_MemOutStreamBuf element;
    EXPECT_EQ(0, Ber::writeIdentifier(&element, 0, 0, tag));
    element.sputn(contents.data(), contents.length());
    return hexOf(element);
}

std::string withoutSpaces(std::string hex) {
    std::erase(hex, ' ');
    return hex;
}

std::string bitsHex(double value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, std::bit_cast<std::uint64_t>(value));
    return text;
}

struct Sample {
    bool isReal;
    std::int64_t integer;
    double real;
};

std::vector<Sample> samples() {
    std::mt19937_64 random(8825);
    std::vector<Sample> list;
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
    for (int i = 0; i < 2000; ++i) {
        // Magnitudes spread over every octet count.
        const std::int64_t value = static_cast<std::int64_t>(random()) >> (random() % 64);
        list.push_back({false, value, 0});
    }
    for (int i = 0; i < 2000; ++i) {
        std::uint64_t bits = random();
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFF;  // subnormal
        const double value = std::bit_cast<double>(bits);
        if (std::isnan(value) || value == 0.0) continue;  // pyasn1 has no NaN
        list.push_back({true, 0, value});
    }
    return list;
}

std::string inputLine(const Sample& sample) {
    fndsb_MemOutStreamBuf contents;
    if (sample.isReal) {
        EXPECT_EQ(0, Ber::writeReal(&contents, sample.real));
        return "R " + bitsHex(sample.real) + " " + withoutSpaces(tlv(9, contents));
    }
    EXPECT_EQ(0, Ber::writeInt64Contents(&contents, sample.integer));
    return "I " + std::to_string(sample.integer) + " " + withoutSpaces(tlv(2, contents));
}

// Reads pyasn1's TLV back with our readers.
void expectOurReadOf(const Sample& sample, const std::string& theirHex) {
    BerInput input = BerInput::fromHex(theirHex);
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
    const std::string python = pythonWithPyasn1();
    if (python.empty()) {
        if (std::getenv("PM_SOURCE_DIR") != nullptr) {
            FAIL() << "python3 with pyasn1 is missing: run tools/install-deps.sh";
        }
        GTEST_SKIP() << "python3 with pyasn1 is not installed";
    }
    const std::vector<Sample> list = samples();
    const fs::path folder =
        fs::temp_directory_path() / ("fndm_crosscheck_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    {
        std::ofstream in(folder / "in.txt");
        for (const Sample& sample : list) in << inputLine(sample) << '\n';
    }
    const std::string command = python + " '" + scriptPath().string() + "' < '" +
                                (folder / "in.txt").string() + "' > '" +
                                (folder / "out.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream out(folder / "out.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    fs::remove_all(folder);
    ASSERT_EQ(0, status) << command;
    ASSERT_EQ(list.size(), lines.size());

    for (std::size_t i = 0; i < list.size(); ++i) {
        const Sample& sample = list[i];
        SCOPED_TRACE(inputLine(sample));
        std::istringstream fields(lines[i]);
        std::string decoded, theirs;
        fields >> decoded >> theirs;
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
