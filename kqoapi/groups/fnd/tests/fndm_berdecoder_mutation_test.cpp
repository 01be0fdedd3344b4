/*
 * Damages valid encodings at random and checks that the decoder ends in an orderly way whatever it
 * is given. Seeds are made in pairs, one as our encoder writes it and one with definite lengths. A
 * mutated copy of a seed is then decoded as six record types, not just the one it came from.
 * Success is allowed, since a changed octet may still leave a valid encoding; what must hold is
 * the status range, the depth and the bound on held data.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_berdecoder.h"
#include "kqoapi/groups/fnd/fndm_berencoder.h"
#include "kqoapi/groups/fnd/fndm_berutil.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"
#include "kqoapi/groups/fnd/tests/ber_random_records.h"
#include "kqoapi/groups/fnd/tests/ber_record_text.h"
#include "kqoapi/groups/fnd/tests/ber_test_records.h"
#include "kqoapi/vwap/vwap_records.h"

namespace OstraneLP {
namespace {

using Ber = fndm_BerUtil;

// One element again with every indefinite length made definite, as other
// peers write them.
bool rewriteDefinite(std::streambuf* in, fndsb_MemOutStreamBuf* out) {
    // The consumed count is required by the readers but not used here; the stream itself keeps the
    // place.
    int consumed = 0, tagClass = 0, constructed = 0, tag = 0, length = 0;
    if (Ber::readIdentifier(in, &tagClass, &constructed, &tag, &consumed) != 0 ||
        Ber::readLengthOctets(in, &length, &consumed) != 0 ||
        Ber::writeIdentifier(out, tagClass, constructed, tag) != 0) {
        return false;
    }
    // A definite element is copied octet for octet, so an indefinite one nested inside it would
    // stay as it is. A short read makes the rewrite fail.
    if (length != Ber::INDEFINITE_LENGTH) {
        std::string octets(static_cast<std::size_t>(length), '\0');
        return in->sgetn(octets.data(), length) == length &&
               Ber::putLengthAndOctets(out, octets.data(), length) == 0;
    }
    // The length is written before the contents but known only after them, so they are collected
    // in their own buffer. For 30 80 80 01 55 00 00 the buffer gets 80 01 55 and the output
    // becomes 30 03 80 01 55.
    fndsb_MemOutStreamBuf contents;
    // sgetc peeks without consuming, so the zero that ends the loop is still there for
    // getEndOfContents.
    while (in->sgetc() != 0) {
        if (!rewriteDefinite(in, &contents)) return false;
    }
    return Ber::getEndOfContents(in, &consumed) == 0 &&
           Ber::putLengthAndOctets(out, contents.data(), contents.length()) == 0;
}

template <class Record>
void addSeeds(std::vector<std::string>* seeds, std::mt19937_64& random, int count) {
    for (int i = 0; i < count; ++i) {
        Record record;
        bertest::fillRandom(&record, random);
        fndsb_MemOutStreamBuf indefinite;
        fndm_BerEncoder encoder(&indefinite);
        // ASSERT leaves only this function, not the test that called it.
        ASSERT_EQ(0, encoder.encode(record));
        seeds->emplace_back(indefinite.data(), indefinite.length());
        BerInput input(seeds->back());
        fndsb_MemOutStreamBuf definite;
        ASSERT_TRUE(rewriteDefinite(input.stream(), &definite));
        seeds->emplace_back(definite.data(), definite.length());
    }
}

void mutate(std::string* octets, std::mt19937_64& random) {
    static constexpr char kTelling[] = {'\x00', '\x80', '\xFF', '\x84', '\x7F', '\x30', '\xA0'};
    // Between one and four changes. The loop also ends once the string is empty, because the
    // position is taken modulo its size.
    const int mutations = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < mutations && !octets->empty(); ++i) {
        const std::size_t at = random() % octets->size();
        switch (random() % 6) {
            case 0:
                (*octets)[at] = static_cast<char>((*octets)[at] ^ (1 << (random() % 8)));
                break;
            case 1:
                (*octets)[at] = kTelling[random() % sizeof kTelling];
                break;
            case 2:
                octets->insert(at, 1, static_cast<char>(random()));
                break;
            case 3:
                octets->erase(at, 1);
                break;
            case 4:
                octets->resize(at);
                break;
            default:
                // Repeats up to seven octets in place; substr cuts the run at the end of the
                // string, and a count of zero changes nothing.
                octets->insert(at, octets->substr(at, random() % 8));
                break;
        }
    }
}

template <class Record>
void decodeMutant(const std::string& octets) {
    BerInput input(octets);
    fndm_BerDecoder decoder;
    Record record;
    const int status = decoder.decode(input.stream(), &record);
    ASSERT_TRUE(status == 0 || status == -1);
    // The depth must return to zero on the failure path as well as after success.
    EXPECT_EQ(0, decoder.currentDepth());
    // Nothing allocated beyond what the input holds.
    EXPECT_LE(bertest::heldSize(record), static_cast<long>(octets.size())) << hexOf(octets);
}

TEST(FndmBerDecoderMutation, MutatedEncodingsFailCleanly) {
    std::mt19937_64 random(4711);
    std::vector<std::string> seeds;
    addSeeds<vwap::SubscriptionRequest>(&seeds, random, 8);
    addSeeds<vwap::DesubscriptionRequest>(&seeds, random, 8);
    addSeeds<vwap::SubscriptionResponse>(&seeds, random, 8);
    addSeeds<vwap::DesubscriptionResponse>(&seeds, random, 8);
    addSeeds<bertest::Mixed>(&seeds, random, 8);
    addSeeds<bertest::Tree>(&seeds, random, 4);
    for (int i = 0; i < 4000; ++i) {
        // A copy, so that damage does not build up in the seeds.
        std::string octets = seeds[random() % seeds.size()];
        mutate(&octets, random);
        decodeMutant<vwap::SubscriptionRequest>(octets);
        decodeMutant<vwap::DesubscriptionRequest>(octets);
        decodeMutant<vwap::SubscriptionResponse>(octets);
        decodeMutant<vwap::DesubscriptionResponse>(octets);
        decodeMutant<bertest::Mixed>(octets);
        decodeMutant<bertest::Tree>(octets);
        // An ASSERT in decodeMutant returns only from there, so the loop itself has to stop after
        // the first bad input.
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace OstraneLP
