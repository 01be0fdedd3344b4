/*
 * Creates, copies and classifies message headers. The last two functions tell the marshalling code
 * which word is an offset and how many header bytes to write, so their answers must agree with the
 * layouts written there.
 */
#include "kqoapi/monitor/msg_header.h"

#include <cstring>

#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/service_properties.h"

namespace kqoapi {

MsgHeader NewMsgHeader() {
    // Fields not set below, flags and identity among them, stay zero.
    MsgHeader header{};
    header.type = -1;
    header.length = kMsgHeaderSize;
    header.requestId = -1;
    header.dstAddr = 0xFFFFFFFF;
    header.dstPort = -1;
    header.srcAddr = 0xFFFFFFFF;
    header.srcPort = -1;
    header.serviceCode = -1;
    return header;
}

MsgHeader LoadMsgHeader(const void* message) {
    MsgHeader header;
    // Copied as bytes, so the message may start at any alignment.
    std::memcpy(&header, message, sizeof header);
    return header;
}

void StoreMsgHeader(void* message, const MsgHeader& header) {
    std::memcpy(message, &header, sizeof header);
}

void SetDescription(MsgHeader& header, const char* text) {
    std::memset(header.description, 0, sizeof header.description);
    // A null text leaves the description all NUL.
    if (text == nullptr) return;
    std::strncpy(header.description, text, sizeof header.description - 1);
}

bool CarriesTrailerOffset(std::int32_t type, std::int32_t peerVersion) {
    switch (type) {
        case kTypeRequest:
        case kTypeRequestBlock:
        case kTypeReplyBlock:
            return true;
        case 1037:
        case 1038:
        case 1058:
        case 1059:
            // For these four types the word counts as an offset only with peers newer than
            // 1.9.8.255.
            return peerVersion > PeerVersion(1, 9, 8, 255);
        default:
            return false;
    }
}

long CompactHeaderSize(std::int32_t type, std::int32_t serviceCode) {
    if (type != kTypeRequest) return 24;
    // The 28 bytes make room for the second identity word; the description's 32 bring it to 60.
    return (ServiceProperties(serviceCode) & kServiceKeepsDescription) != 0 ? 60 : 28;
}

}  // namespace kqoapi
