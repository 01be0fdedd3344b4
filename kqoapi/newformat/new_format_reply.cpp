/*
 * Tells the kind of a received new-format message, the size of the reply record it needs, and
 * decodes it into that record. The kind comes from the type field alone, while decoding, and
 * sizing subscription data, read the header area through NewFormatMessage. The payload is then
 * found behind that area and handed to the decoder for the message type. No state is kept between
 * the calls, so each takes the whole message again.
 */
#include "kqoapi/newformat/new_format_reply.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "kqoapi/api/result_codes.h"
#include "kqoapi/groups/fnd/fndsb_fixedmeminstreambuf.h"
#include "kqoapi/newformat/new_format_message.h"
#include "kqoapi/reply/reply_record.h"
#include "kqoapi/vwap/subscription_data.h"
#include "kqoapi/vwap/subscription_replies.h"

namespace kqoapi {
namespace {

constexpr int kKindStarted = 76;
constexpr int kKindStopped = 77;
constexpr int kKindData = 78;
constexpr int kKindOther = 9;

int MessageType(const unsigned char* message, long length) {
    // A message under 4 octets yields 0, which ends in the default case of both switches below.
    return length >= 4 ? message[2] << 8 | message[3] : 0;
}

int CappedSize(std::int64_t size) {
    return static_cast<int>(std::min<std::int64_t>(size, INT_MAX));
}

// The header of a message whose length matches it, with one option word; false otherwise.
bool ReadHeader(const unsigned char* message, long length, NewFormatMessage* header) {
    // The stream takes its length as an int, so a longer message is refused before the cast.
    // Matching the total length against this bound also means that payloadLength fits the int it
    // is later cast to.
    if (message == nullptr || length < NewFormatHeader::k_SIZE || length > INT_MAX) return false;
    OstraneLP::fndsb_FixedMemInStreamBuf input(reinterpret_cast<const char*>(message),
                                               static_cast<int>(length));
    return header->read(&input) == 1 && header->optionCount() == 1 &&
           header->totalLength() == length;
}

}  // namespace

int NewFormatReplyKind(const unsigned char* message, long length) {
    // A kind of 76 to 78 doesn't promise that the message decodes, as nothing but the type field
    // is looked at.
    switch (MessageType(message, length)) {
        case k_SUBSCRIPTION_RESPONSE:
            return kKindStarted;
        case k_DESUBSCRIPTION_RESPONSE:
            return kKindStopped;
        case k_SUBSCRIPTION_DATA:
            return kKindData;
        default:
            return kKindOther;
    }
}

int NewFormatReplySize(const unsigned char* message, long length) {
    switch (MessageType(message, length)) {
        case k_SUBSCRIPTION_RESPONSE:
            return k_SUBSCRIPTION_REPLY_SIZE;
        case k_DESUBSCRIPTION_RESPONSE:
            return ReplyRecord::kHeadSize;
        case k_SUBSCRIPTION_DATA: {
            // Short fields can decode into more than four times their octets; the promise that
            // this size takes the whole reply holds for them too.
            std::int64_t size = 4 * std::int64_t{length} + ReplyRecord::kHeadSize;
            NewFormatMessage header;
            // An unreadable header leaves the estimate in place, 416 for a message of 100 octets;
            // decodeNewFormatReply rejects such a message itself.
            if (ReadHeader(message, length, &header)) {
                const int at = 4 * header.wordCount();
                size = std::max(size, SubscriptionDataSize(
                                          message + at, static_cast<int>(header.payloadLength())));
            }
            return CappedSize(size);
        }
        default:
            return CappedSize(std::int64_t{length} + ReplyRecord::kHeadSize);
    }
}

int decodeNewFormatReply(const unsigned char* message, long length, void* record, int bufferSize) {
    // The record is checked before the message, so a call that fails on both counts reports the
    // record.
    if (record == nullptr || bufferSize < ReplyRecord::kHeadSize) return kRecordTooSmall;
    NewFormatMessage header;
    if (!ReadHeader(message, length, &header)) return kInvalidMessage;
    ReplyRecord reply(static_cast<unsigned char*>(record), bufferSize);
    // The option word is unsigned on the wire; the cast gives back the signed id that
    // sendNewFormatRequest returned for the request.
    const auto requestId = static_cast<std::int32_t>(header.optionWord(0));
    const unsigned char* payload = message + 4 * header.wordCount();
    const auto payloadLength = static_cast<int>(header.payloadLength());
    const int format = header.payloadFormat();
    // An unknown type gives 9 only when the header is well formed; otherwise kInvalidMessage has
    // been returned above.
    switch (header.messageType()) {
        case k_SUBSCRIPTION_RESPONSE:
            if (format != k_PAYLOAD_BER) return kInvalidMessage;
            return DecodeSubscriptionResponse(payload, payloadLength, requestId, reply);
        case k_DESUBSCRIPTION_RESPONSE:
            if (format != k_PAYLOAD_BER) return kInvalidMessage;
            return DecodeDesubscriptionResponse(payload, payloadLength, requestId, reply);
        case k_SUBSCRIPTION_DATA:
            if (format != k_PAYLOAD_RECORDS) return kInvalidMessage;
            return DecodeSubscriptionData(payload, payloadLength, reply);
        default:
            return kKindOther;
    }
}

}  // namespace kqoapi
