/*
 * Compares the encoder's output with exact hex, so a changed length form, member order or tag is
 * noticed even if our own decoder would still accept it. Constructed elements appear with
 * indefinite length, 80 up to 00 00, and primitives with a definite one. The last test turns from
 * content to errors and lets the output buffer run out at every possible size.
 */
#include "kqoapi/groups/fnd/fndm_berencoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndsb_fixedmemoutstreambuf.h"
#include "kqoapi/groups/fnd/fndsb_memoutstreambuf.h"
#include "kqoapi/groups/fnd/tests/ber_encoded_hex.h"
#include "kqoapi/groups/fnd/tests/ber_octets.h"
#include "kqoapi/groups/fnd/tests/ber_test_records.h"
#include "kqoapi/vwap/vwap_records.h"

namespace OstraneLP {
namespace {

TEST(FndmBerEncoder, VwapExampleRequestIsExact) {
    const std::string topic =
        "\\KQO\\API.VWAP\\ABC US TICKER\\VWAP_TYPE=MARKET&VWAP_START_TIME=09:30?";
    // The expected text has 43 as the length octet of the topic, which is 67 in hex, so the topic
    // cannot change size without it.
    ASSERT_EQ(67u, topic.size());
    vwap::SubscriptionRequest request;
    request.resolveRequired = true;
    request.topicStringList.push_back(topic);
    // The list that was not filled still appears, as A0 80 00 00, and the false flag as 81 01 00;
    // neither is left out.
    EXPECT_EQ("30 80 A0 80 00 00 81 01 00 82 01 01 A3 80 0C 43 " + hexOf(topic) + " 00 00 00 00",
              bertest::encodedHex(request));
}

TEST(FndmBerEncoder, DesubscriptionCarriesMinimalHandles) {
    vwap::DesubscriptionRequest request;
    // Each handle takes the fewest octets that keep its sign. 2^32 + 2 needs five, and 128 becomes
    // 00 80 because 80 alone would mean -128.
    request.subscriptionHandle = {(std::int64_t{1} << 32) + 2, 0, -1, 128};
    EXPECT_EQ("30 80 A0 80 02 05 01 00 00 00 02 02 01 00 02 01 FF 02 02 00 80 00 00 00 00",
              bertest::encodedHex(request));
}

TEST(FndmBerEncoder, RecordInRecordIsItsTagAroundTheMembers) {
    vwap::SubscriptionResponse response;
    vwap::SubscriptionResult result;
    result.uts = "U";
    result.resultCode.result = static_cast<vwap::Result>(5);
    result.resultCode.sourceId = "S";
    result.subscriptionStreamId = 7;
    result.subscriptionHandle = -2;
    response.subscriptionResult.push_back(result);
    // The member's tag A1 stands in place of the 30 of a free-standing record, so no second
    // identifier follows it.
    EXPECT_EQ(
        "30 80 A0 80 "                    // the array of results
        "30 80 80 01 55 "                 // one result, its uts
        "A1 80 80 01 05 82 01 53 00 00 "  // resultCode: result 5, sourceId, no resultText
        "82 01 07 83 01 FE 00 00 "        // stream id and handle
        "00 00 00 00",
        bertest::encodedHex(response));
}

TEST(FndmBerEncoder, OtherMemberForms) {
    bertest::Mixed mixed;
    mixed.note = "n";
    mixed.octets = {'\x01', '\xFF'};
    mixed.decimalOctets = {'\x07', '\x80'};
    mixed.inner = bertest::Inner{3, {"h"}};
    mixed.flag = true;
    // Ids up to 30 fit into the identifier octet itself. For 40 the first octet is 9F and the id
    // follows as 28, its value in hex.
    EXPECT_EQ(
        "30 80 "
        "A0 80 80 01 6E 00 00 "                       // wrapped string; the absent one is left out
        "82 02 01 FF "                                // BASE64 octets as one primitive
        "A3 80 02 01 07 02 01 80 00 00 "              // DEC octets one INTEGER each
        "A4 80 80 01 03 A1 80 04 01 68 00 00 00 00 "  // HEX strings as OCTET STRING
        "9F 28 01 01 "                                // id 40 takes the long tag form
        "00 00",
        bertest::encodedHex(mixed));
}

TEST(FndmBerEncoder, EveryFailedPutFailsTheRecord) {
    vwap::SubscriptionResponse response;
    response.subscriptionResult.resize(2);
    response.subscriptionResult[1].resultCode.resultText = "text";
    // The hex text has separators, so it is turned back into octets before counting.
    const int full = static_cast<int>(octetsOf(bertest::encodedHex(response)).size());
    std::vector<char> area(full);
    // Every capacity from nothing to one octet short stops the encoder at a different put, and an
    // unchecked result would show as a wrong 0. Only the full size may succeed.
    for (int capacity = 0; capacity <= full; ++capacity) {
        fndsb_FixedMemOutStreamBuf buffer(area.data(), capacity);
        fndm_BerEncoder encoder(&buffer);
        EXPECT_EQ(capacity == full ? 0 : -1, encoder.encode(response)) << capacity;
    }
}

}  // namespace
}  // namespace OstraneLP
