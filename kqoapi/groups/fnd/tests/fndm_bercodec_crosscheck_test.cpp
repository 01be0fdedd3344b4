/*
 * Encodes random VWAP records, passes the octets to a pyasn1 script and compares the results in
 * both directions. A sample goes out as one input line and comes back as one output line with two
 * fields: the text pyasn1 decoded and pyasn1's own encoding. The text must equal the record's
 * canonical text, and the encoding must decode to an equal record. Samples and output lines are
 * matched by index, so the script has to keep their order.
 */
#include <gtest/gtest.h>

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
#include "kqoapi/groups/fnd/tests/pyasn1_script.h"
#include "kqoapi/vwap/vwap_records.h"

namespace OstraneLP {
namespace {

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
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function; after a
    // failed encode the sample is still built.
    EXPECT_EQ(0, encoder.encode(record));
    Sample sample{name, std::string(buffer.data(), buffer.length()), bertest::canonicalText(record),
                  nullptr};
    // The record is captured by copy: the caller's loop variable is gone by the time this check
    // runs.
    sample.decodeTheirs = [record](const std::string& theirs) {
        BerInput input(theirs);
        fndm_BerDecoder decoder;
        Record decoded;
        ASSERT_EQ(0, decoder.decode(input.stream(), &decoded)) << hexOf(theirs);
        EXPECT_TRUE(decoded == record) << hexOf(theirs);
        // A decoder could stop before the closing octets and still have an equal record; the
        // position check catches that.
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
    const std::string python = bertest::pythonWithPyasn1();
    if (python.empty()) {
        if (bertest::pyasn1Required()) {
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

    std::vector<std::string> input;
    // The hex carries no spaces, so the input line splits into two fields, name and octets.
    for (const Sample& sample : samples)
        input.push_back(sample.name + ' ' + compactHex(sample.ours));
    std::vector<std::string> lines;
    std::string command;
    const int status =
        bertest::runPyasn1Script(python, "fndm_bercodec_crosscheck.py", input, &lines, &command);
    ASSERT_EQ(0, status) << command;
    // The loop below indexes lines by sample, so a missing or extra line has to end the test here.
    ASSERT_EQ(samples.size(), lines.size());

    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& sample = samples[i];
        SCOPED_TRACE(sample.name + " " + compactHex(sample.ours));
        std::istringstream fields(lines[i]);
        std::string decoded, theirs;
        // Extraction stops at white space, so the decoded text must hold none to match. After
        // "error" the second field is used as the failure message.
        fields >> decoded >> theirs;
        ASSERT_NE("error", decoded) << theirs;
        EXPECT_EQ(sample.text, decoded);
        sample.decodeTheirs(octetsOf(theirs));
    }
}

}  // namespace
}  // namespace OstraneLP
