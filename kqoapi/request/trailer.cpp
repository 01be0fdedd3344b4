/*
 * Appends identity data behind a request's body, as either the shared identity block or a single
 * record from the context. The header's identity[0] holds the trailer's offset, with 0 meaning
 * none, and header.length must already cover the body. Both appenders work on a local header copy
 * and store it last, so a refused message keeps its bytes and its header. The block appender
 * replaces an existing trailer, while the record appender extends it.
 */
#include "kqoapi/request/trailer.h"

#include <cstring>

#include "kqoapi/api/result_codes.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/request/identity_block.h"
#include "kqoapi/request/request_message.h"

namespace kqoapi {
namespace {

constexpr int kTooLarge = -3;
constexpr long kTrailerHeadSize = 8;
constexpr int kIdentityRecordWords = 10;
// A 4-byte entry head and ten 4-byte words, 44 bytes in all.
constexpr long kIdentityRecordEntrySize = 4 + 4 * kIdentityRecordWords;
constexpr int kTagRoute = 2;

bool LengthFits(const MsgHeader& header, const unsigned char* message) {
    return header.length >= kMsgHeaderSize && header.length <= MessageCapacity(message);
}

// The offset must lie behind the message header and leave room for the 8-byte trailer head before
// the message's end.
bool TrailerOffsetFits(const MsgHeader& header) {
    return header.identity[0] >= kMsgHeaderSize &&
           header.identity[0] <= header.length - kTrailerHeadSize;
}

// While the identity mode isn't positive the run-time value is not passed on, and the user and
// node numbers follow the registry, which the user may have changed since the connect.
void RefreshBlock() {
    const int mode = IdentityMode();
    // The first entry starts behind the 8-byte block head, and its value 4 bytes further on, at
    // byte 12.
    unsigned char* first = IdentityBlockBytes() + kTrailerHeadSize + 4;
    if (mode <= 0) {
        if (FirstIdentityTag() == kTagRuntime) WriteNetworkWord(first + 8, 0);
        if (unsigned char* user = FindIdentityEntry(kTagUserNumber)) {
            const auto number = static_cast<std::int32_t>(RegistryUserNumber());
            if (ReadNetworkWord(user) != number) WriteNetworkWord(user, number);
        }
    }
    unsigned char* node = FindIdentityEntry(kTagNodeNumber);
    // In a positive mode a node number already set is kept; in the other modes the registry's
    // number replaces it, unless that is 0.
    if (node == nullptr || (mode > 0 && ReadNetworkWord(node) != 0)) return;
    if (const std::uint32_t number = RegistryNodeNumber(); number != 0)
        WriteNetworkWord(node, static_cast<std::int32_t>(number));
}

void MarkIdentityInPositiveMode(MsgHeader& header) {
    // Only mode 1 changes the header, although RefreshBlock treats every positive mode alike.
    if (IdentityMode() != 1) return;
    const int tag = FirstIdentityTag();
    if (tag == kTagStamp || tag == kTagRuntime) {
        header.identity[1] = -1;
    } else if (tag == kTagRoute) {
        header.identity[1] = ReadNetworkWord(IdentityBlock() + kTrailerHeadSize + 4);
    }
}

}  // namespace

int AppendIdentityBlock(unsigned char* message) {
    MsgHeader header = LoadMsgHeader(message);
    if (!LengthFits(header, message)) return kInvalidMessage;
    if (header.identity[0] != 0) {
        if (!TrailerOffsetFits(header)) return kInvalidMessage;
        // Cutting the length back to the old trailer's offset drops that trailer, so appending
        // twice doesn't stack two blocks.
        header.length = header.identity[0];
        header.identity[0] = 0;
    }
    const long blockLength = IdentityBlockLength();
    if (header.length + blockLength > kMaxMessageSize) return kTooLarge;
    if (header.length + blockLength > MessageCapacity(message)) return kInvalidMessage;
    // The refresh overwrites values in place and changes no entry's size, so the length measured
    // above still holds for the copy.
    RefreshBlock();
    // The offset must be taken before the length grows. With a 112-byte message and a 56-byte
    // block, identity[0] becomes 112 and the length 168.
    header.identity[0] = header.length;
    std::memcpy(message + header.length, IdentityBlock(), static_cast<std::size_t>(blockLength));
    header.length += static_cast<std::int32_t>(blockLength);
    MarkIdentityInPositiveMode(header);
    StoreMsgHeader(message, header);
    return 0;
}

int AppendIdentityRecord(unsigned char* message, const bMonitor* context) {
    MsgHeader header = LoadMsgHeader(message);
    if (!LengthFits(header, message)) return kInvalidMessage;
    if (header.identity[0] != 0 && !TrailerOffsetFits(header)) return kInvalidMessage;
    const long head = header.identity[0] == 0 ? kTrailerHeadSize : 0;
    // Without a trailer a 112-byte message ends at 112 + 8 + 44 = 164; with one, only the 44 bytes
    // are added.
    const long end = header.length + head + kIdentityRecordEntrySize;
    if (end > kMaxMessageSize) return kTooLarge;
    if (end > MessageCapacity(message)) return kInvalidMessage;
    if (header.identity[0] == 0) {
        // A new trailer starts out empty, with length 4 and count 0, so the update below serves
        // new and existing trailers alike: here it gives 48 and 1.
        WriteNetworkWord(message + header.length, 4);
        WriteNetworkWord(message + header.length + 4, 0);
        header.identity[0] = header.length;
        header.length += kTrailerHeadSize;
    }
    unsigned char* entry = message + header.length;
    // Tag and length are 16-bit values in network order; both fit in the low byte, so the high
    // bytes are 0.
    entry[0] = 0;
    entry[1] = kTagIdentityRecord;
    entry[2] = 0;
    entry[3] = 4 * kIdentityRecordWords;
    for (int i = 0; i < kIdentityRecordWords; ++i) {
        WriteNetworkWord(entry + 4 + 4 * i, static_cast<std::int32_t>(context->identityRecord[i]));
    }
    // The head counts the entry too: a service reads only as many entries as the head names.
    unsigned char* trailer = message + header.identity[0];
    WriteNetworkWord(trailer, ReadNetworkWord(trailer) + kIdentityRecordEntrySize);
    WriteNetworkWord(trailer + 4, ReadNetworkWord(trailer + 4) + 1);
    header.length = static_cast<std::int32_t>(end);
    StoreMsgHeader(message, header);
    return 0;
}

int AppendTrailer(unsigned char* message, const bMonitor* context) {
    return context->identityBlock != 0 ? AppendIdentityBlock(message)
                                       : AppendIdentityRecord(message, context);
}

}  // namespace kqoapi
