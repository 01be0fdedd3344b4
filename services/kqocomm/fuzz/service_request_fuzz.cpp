// What the stand-in communication service reads from a client: a classic message of any header
// form from a peer of any version, through every request parser, and a second-format frame
// through the subscription parsers and their topics. A message that decodes is a fixed point of
// encoding: encoded, decoded and encoded again it gives the same bytes.

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "services/kqocomm/codec/entitlement_requests.h"
#include "services/kqocomm/codec/handshake.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/new_format_frame.h"
#include "services/kqocomm/codec/reference_requests.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/vwap_messages.h"
#include "services/kqocomm/server/vwap_topic.h"

using namespace kqocomm;

namespace {

constexpr int32_t kPeerVersions[] = {0, PackVersion(1, 7, 6, 0), kFirstCompactVersion,
                                     PackVersion(1, 10, 0, 0), PackVersion(2, 1, 0, 0)};

void ParseEveryRequest(const Message& message) {
    const std::span<const uint8_t> body = RequestBody(message);
    FUZZ_CHECK(body.size() <= message.body.size());
    Hello hello;
    (void)ParseHello(message, &hello);
    (void)ParseHeaderRequest(message);
    (void)ParseMonitorRequest(message);
    (void)ParseResumeRequest(message);
    (void)ParseStopRequest(message);
    (void)ParseHistoryRequest(message);
    (void)ParsePointsRequest(message);
    (void)ParseTimeSeriesRequest(message);
    (void)ParseTicksRequest(message);
    (void)ParseDataRequest(message);
    (void)ParseSeveralDataRequest(message);
    (void)ParseLookupRequest(message);
    (void)ParseRawTickRequest(message);
    (void)ParseValuesRequest(message);
    (void)ParseSecurityEntitlementsRequest(message);
    (void)ParseFeatureRequest(message);
    (void)ParseParameterSetting(message);
}

void Classic(std::span<const uint8_t> wire, int32_t version) {
    Message message;
    if (DecodeMessage(wire, version, &message) != DecodeStatus::Ok) return;
    ParseEveryRequest(message);

    const std::vector<uint8_t> once = EncodeMessage(message.header, message.body, message.compact);
    Message back;
    FUZZ_CHECK(DecodeMessage(once, version, &back) == DecodeStatus::Ok);
    FUZZ_CHECK(back.body == message.body);
    FUZZ_CHECK(EncodeMessage(back.header, back.body, back.compact) == once);
}

void SecondFormat(std::span<const uint8_t> wire) {
    NewFormatFrame frame;
    if (!ParseNewFormatFrame(wire, &frame)) return;
    if (const auto topics = ParseSubscriptionTopics(frame.payload)) {
        for (const std::string& topic : *topics) (void)ParseVwapTopic(topic);
    }
    (void)ParseDesubscriptionHandles(frame.payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int32_t version = kPeerVersions[input.Below(std::size(kPeerVersions))];
    const std::vector<uint8_t> wire = input.RestVector();
    if (IsNewFormat(wire)) {
        SecondFormat(wire);
    } else {
        Classic(wire, version);
    }
    return 0;
}
