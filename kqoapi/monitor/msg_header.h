#pragma once

#include <cstddef>
#include <cstdint>

namespace kqoapi {

// The header in front of every classic message, in host form (host byte order). The full wire
// form has the same layout with its numbers in network order.
struct MsgHeader {
    std::int32_t type;
    std::int32_t length;  // whole message, header included
    std::int32_t requestId;
    std::uint32_t flags;
    std::uint32_t dstAddr;  // IPv4, network order: its bytes travel as they are
    std::int32_t dstPort;
    std::int32_t spare;
    std::uint32_t srcAddr;  // IPv4, network order: its bytes travel as they are
    std::int32_t srcPort;
    // identity[0] is also the trailer offset of a request, the status of a reply and the code
    // of a notice.
    std::int32_t identity[4];
    std::int32_t serviceCode;
    char description[32];  // NUL-padded ASCII
};

inline constexpr long kMsgHeaderSize = 88;
// The type and length words: the least of a message that tells its own length.
inline constexpr long kLengthEnd = 8;
static_assert(sizeof(MsgHeader) == kMsgHeaderSize);
static_assert(offsetof(MsgHeader, identity) == 36 && offsetof(MsgHeader, description) == 56);

inline constexpr std::uint32_t kCompactHeaderFlag = 0x100;
// Bits a sender may have set for its own use; never kept on receipt.
inline constexpr std::uint32_t kSenderOnlyFlags = 0x1800;
// Request id of messages the library originates, and of unsolicited data.
inline constexpr std::int32_t kLibraryRequestId = static_cast<std::int32_t>(0xC0000000);
inline constexpr std::int32_t kTypeTopBit = static_cast<std::int32_t>(0x80000000);

enum MessageType : std::int32_t {
    kTypeRequest = 950,
    kTypeHello = 951,
    kTypeGrant = 952,
    kTypeReply = 962,
    kTypeIdentityNote = 963,
    kTypeInvalid = 984,  // handed up in place of a message that can't be a message
    kTypeRequestBlock = 1214,
    kTypeReplyBlock = 1215,
};

// A header with every field at its initial value.
MsgHeader NewMsgHeader();

// Copies the header of a host-form message out of or into its first 88 bytes.
MsgHeader LoadMsgHeader(const void* message);
void StoreMsgHeader(void* message, const MsgHeader& header);

// Copies text into the description, cut to 31 characters and NUL-padded.
void SetDescription(MsgHeader& header, const char* text);

// A first byte with any of its low 7 bits set starts a new-format message.
inline bool IsNewFormat(unsigned char firstByte) {
    return (firstByte & 0x7F) != 0;
}

// identity[0] of a reply in -299..-200 is an error status; such a body is never converted.
inline bool IsErrorStatus(std::int32_t identity0) {
    return identity0 >= -299 && identity0 <= -200;
}

// True for messages whose nonzero identity[0] is the byte offset of a request trailer.
bool CarriesTrailerOffset(std::int32_t type, std::int32_t peerVersion);

// Hello and grant always travel with the full header.
inline bool AlwaysFullHeader(std::int32_t type) {
    return type == kTypeHello || type == kTypeGrant;
}

// Size of the compact wire header of a message: 24, or 28 and 60 for type 950.
long CompactHeaderSize(std::int32_t type, std::int32_t serviceCode);

}  // namespace kqoapi
