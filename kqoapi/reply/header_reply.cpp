/*
 * Picks the decoder for a header reply by its kind and sets kind and count in the record. Kinds
 * 38, 39 and 87 go to the extended decoder, the others to the one for fixed 256-byte records.
 */
#include "kqoapi/reply/header_reply.h"

#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/header_reply_items.h"

namespace kqoapi {

int DecodeHeaderReply(const unsigned char* message, long length, std::int32_t tzOffset,
                      ReplyRecord& record) {
    const std::int32_t kind = LoadMsgHeader(message).serviceCode;
    const bool extended = kind == 38 || kind == 39 || kind == 87;
    // Kind 87 is passed on as 39 to the caller, but the item decoder below still gets the real
    // kind, because the records of 87 are laid out differently.
    const std::int32_t returned = kind == 87 ? 39 : kind;
    record.SetKind(returned);
    if (length < kMsgHeaderSize + 4) return returned;
    const unsigned char* body = message + kMsgHeaderSize;
    // The take turns the count of the classic kinds to host order; the extended ones keep it
    // as the wire carried it.
    const std::int32_t n = extended ? ReadNetworkWord(body) : ReadHostWord(body);
    // A negative count is not caught here; both item decoders refuse it.
    if (n == 0) return returned;
    // The length check above keeps this difference from going negative before it becomes unsigned.
    const auto rest = static_cast<std::size_t>(length - kMsgHeaderSize - 4);
    const int decoded = extended ? DecodeExtendedHeaderReplyItems(kind, body + 4, rest, n, tzOffset,
                                                                  record.Bytes(), record.Size())
                                 : DecodeHeaderReplyItems(body + 4, rest, n, tzOffset,
                                                          record.Bytes(), record.Size());
    if (decoded < 0) return decoded;
    record.SetCount(decoded);
    return returned;
}

}  // namespace kqoapi
