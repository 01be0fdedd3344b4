#include <gtest/gtest.h>

#include <random>
#include <string>

#include "services/kqocomm/codec/new_format_frame.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/kqocomm/tests/service_fixture.h"

namespace kqocomm {
namespace {

using test::Hex;
using test::RawClient;

std::vector<uint8_t> SubscribePayload(const std::string& topic) {
    std::vector<uint8_t> payload = Hex("30 80 A3 80 0C");
    payload.push_back(static_cast<uint8_t>(topic.size()));
    payload.insert(payload.end(), topic.begin(), topic.end());
    for (uint8_t octet : Hex("00 00 00 00")) payload.push_back(octet);
    return payload;
}

class ServiceVwapTest : public test::ServiceTest {};

// The service's own bytes for a subscription on the replay: the response with stream 1 and the
// handle of client 1, then the first record, which already counts the replay's trade at 12:00.
TEST_F(ServiceVwapTest, SubscriptionBytes) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    RawClient client;
    ASSERT_FALSE(Greet(client).empty());
    const std::string topic = "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET?";
    ASSERT_TRUE(client.Send(
        EncodeNewFormatFrame(kTypeSubscribe, 77, kPayloadBer, SubscribePayload(topic))));
    std::vector<uint8_t> response = Hex("30 80 A0 80 30 80 80");
    response.push_back(static_cast<uint8_t>(topic.size()));
    response.insert(response.end(), topic.begin(), topic.end());
    for (uint8_t octet :
         Hex("A1 80 80 01 00 00 00 82 01 01 83 05 01 00 00 00 01 00 00 00 00 00 00"))
        response.push_back(octet);
    EXPECT_EQ(client.Receive(),
              EncodeNewFormatFrame(kTypeSubscriptionResponse, 77, kPayloadBer, response));
    EXPECT_EQ(client.Receive(),
              EncodeNewFormatFrame(kTypeSubscriptionData, 0, kPayloadRecords,
                                   Hex("00 00 00 01 00 00 00 01 "
                                       "00 00 00 01 00 00 00 01 00 00 A8 C0 00 0B 00 01 "
                                       "38 0C 00 6C 40 26 80 00 00 00 00 00 "
                                       "28 08 16 BF 00 00 00 64 28 08 16 C0 00 00 00 01")));
}

// Frames of the second format with damaged heads or payloads: a damaged head is passed over, a
// request whose payload doesn't read is answered as not understood, and the connection serves
// on.
TEST_F(ServiceVwapTest, DamagedRequestsAreAnsweredOrPassedOver) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    RawClient client;
    ASSERT_FALSE(Greet(client).empty());
    std::mt19937 random(1210);
    int answers = 0;
    for (int round = 0; round < 100; ++round) {
        std::vector<uint8_t> payload(random() % 40);
        for (uint8_t& octet : payload) octet = static_cast<uint8_t>(random());
        const uint16_t type = round % 2 == 0 ? kTypeSubscribe : kTypeDesubscribe;
        std::vector<uint8_t> frame =
            EncodeNewFormatFrame(type, static_cast<uint32_t>(round), kPayloadBer, payload);
        const bool damaged = round % 5 == 0;
        if (damaged) frame[11] = 4;  // header words below 5
        ASSERT_TRUE(client.Send(frame));
        if (damaged) continue;
        const std::vector<uint8_t> answer = client.Receive();
        ASSERT_GE(answer.size(), 24u) << round;
        EXPECT_EQ(answer[3], type == kTypeSubscribe ? 0xB9 : 0xBB) << round;  // 1209, 1211
        EXPECT_EQ(answer[23], static_cast<uint8_t>(round));
        ++answers;
    }
    EXPECT_EQ(answers, 80);
    // Not understood: one result, code 1.
    ASSERT_TRUE(client.Send(EncodeNewFormatFrame(kTypeDesubscribe, 5, kPayloadBer, Hex("30 80"))));
    EXPECT_EQ(client.Receive(),
              EncodeNewFormatFrame(kTypeDesubscriptionResponse, 5, kPayloadBer,
                                   Hex("30 80 A0 80 30 80 A0 80 80 01 01 81 16 52 65 71 75 65 73 "
                                       "74 20 6E 6F 74 20 75 6E 64 65 72 73 74 6F 6F 64 00 00 81 "
                                       "01 00 00 00 00 00 00 00")));
}

}  // namespace
}  // namespace kqocomm
