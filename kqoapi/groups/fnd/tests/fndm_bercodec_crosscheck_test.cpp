#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_berdecoder.h"
#include "kqoapi/groups/fnd/fndm_berencoder.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"
#include "kqoapi/groups/fnd/tests/ber_random_records.h"
#include "kqoapi/groups/fnd/tests/ber_record_text.h"
#include "kqoapi/groups/fnd/tests/vwap_records.h"

namespace OstraneLP {
namespace {

namespace fs = std::filesystem;

// pyasn1 is the independent codec (Debian's python3-pyasn1, installed by
// tools/install-deps.sh). CTest sets PM_SOURCE_DIR, and there it must be
// present; a run by hand without it skips.
fs::path scriptPath() {
    const char* source = std::getenv("PM_SOURCE_DIR");
    const fs::path folder = source != nullptr ? fs::path(source) / "kqoapi/groups/fnd/tests"
                                              : fs::path(__FILE__).parent_path();
    return folder / "fndm_bercodec_crosscheck.py";
}

std::string pythonWithPyasn1() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import pyasn1' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return "";
}

std::string compactHex(const std::string& octets) {
    std::string hex = hexOf(octets);
    std::erase(hex, ' ');
    return hex;
}

// One record sent to pyasn1: its name, our encoding, what pyasn1 must print
// for it, and a check that decodes pyasn1's encoding with ours.
struct Sample {
    std::string name;
    std::string ours;
    std::string text;
    std::function<void(const std::string&)> decodeTheirs;
};

template <class Record>
Sample sampleOf(const char* name, const Record& record) {
    fndsb_MemOutStreamBuf buffer;
    fndm_BerEncoder encoder(&buffer);
    EXPECT_EQ(0, encoder.encode(record));
    Sample sample{name, std::string(buffer.data(), buffer.length()), bertest::canonicalText(record),
                  nullptr};
    sample.decodeTheirs = [record](const std::string& theirs) {
        BerInput input(theirs);
        fndm_BerDecoder decoder;
        Record decoded;
        ASSERT_EQ(0, decoder.decode(input.stream(), &decoded)) << hexOf(theirs);
        EXPECT_TRUE(decoded == record) << hexOf(theirs);
        EXPECT_EQ(static_cast<int>(theirs.size()), input.position());
    };
    return sample;
}

template <class Record>
void addRandom(std::vector<Sample>* samples, const char* name, std::mt19937_64& random) {
    for (int i = 0; i < 150; ++i) {
        Record record;
        bertest::fillRandom(&record, random);
        samples->push_back(sampleOf(name, record));
    }
}

TEST(FndmBerCodecCrossCheck, VwapRecordsAgreeWithPyasn1BothWays) {
    const std::string python = pythonWithPyasn1();
    if (python.empty()) {
        if (std::getenv("PM_SOURCE_DIR") != nullptr) {
            FAIL() << "python3 with pyasn1 is missing: run tools/install-deps.sh";
        }
        GTEST_SKIP() << "python3 with pyasn1 is not installed";
    }
    std::mt19937_64 random(20261212);
    std::vector<Sample> samples;
    addRandom<vwap::SubscriptionRequest>(&samples, "SubscriptionRequest", random);
    addRandom<vwap::DesubscriptionRequest>(&samples, "DesubscriptionRequest", random);
    addRandom<vwap::SubscriptionResponse>(&samples, "SubscriptionResponse", random);
    addRandom<vwap::DesubscriptionResponse>(&samples, "DesubscriptionResponse", random);

    const fs::path folder =
        fs::temp_directory_path() / ("fndm_bercodec_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    {
        std::ofstream in(folder / "in.txt");
        for (const Sample& sample : samples)
            in << sample.name << ' ' << compactHex(sample.ours) << '\n';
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
    ASSERT_EQ(samples.size(), lines.size());

    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& sample = samples[i];
        SCOPED_TRACE(sample.name + " " + compactHex(sample.ours));
        std::istringstream fields(lines[i]);
        std::string decoded, theirs;
        fields >> decoded >> theirs;
        ASSERT_NE("error", decoded) << theirs;
        EXPECT_EQ(sample.text, decoded);
        sample.decodeTheirs(octetsOf(theirs));
    }
}

}  // namespace
}  // namespace OstraneLP
