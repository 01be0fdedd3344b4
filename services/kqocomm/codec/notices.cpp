/*
 * Builds the notices sent to a client as replies, with the notice code in the status word and a
 * text in the description. Two types have a fixed shape and return early; the others start their
 * body with address and port. The words of a notice are written as given: NoticeMessage does not
 * call DefaultNoticeWords, so whoever fills the notice has to.
 */
#include "services/kqocomm/codec/notices.h"

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

constexpr int32_t kRouteUp = 1;
// The queue a client's requests and replies go through, as overflow notices number it.
constexpr int32_t kRequestQueue = 2;

}  // namespace

std::string NoticeText(int32_t code) {
    switch (code) {
        case kNoticeAdmin:
            return "Admin Notification";
        case kNoticeRoutingChange:
            return "Routing status change";
        case kNoticeUserOnHold:
            return "User is on hold";
        case kNoticeSendOverflow:
            return "Send buffer overflow";
        default:
            return "Notice " + std::to_string(code);
    }
}

std::vector<int32_t> DefaultNoticeWords(int32_t code, std::array<uint8_t, 4> address, int32_t port,
                                        int32_t processId) {
    const auto addressWord = static_cast<int32_t>(GetU32(address.data()));
    if (code == kNoticeRoutingChange) return {1, addressWord, port, kRouteUp, processId};
    if (code == kNoticeSendOverflow) return {addressWord, port, kRequestQueue};
    return {};
}

Reply NoticeMessage(const Notice& notice, std::array<uint8_t, 4> address, int32_t port,
                    int32_t processId) {
    Reply reply;
    MsgHeader& header = reply.header;
    header.type = notice.type;
    header.requestId = notice.requestId;
    header.serviceCode = kNoticeKind;
    header.identity[0] = notice.code;
    WireWriter w(reply.body);
    switch (notice.type) {
        case kTypeHandshakeAgain:
            // Undoes the values set above; this type goes out with an empty body.
            header.requestId = 0;
            header.serviceCode = -1;
            header.identity[0] = 0;
            return reply;
        case kTypeMeterControl:
            // Replaces the code the notice came with, while its request id stays.
            header.identity[0] = kNoticeMeterControl;
            header.SetDescription("RT Meter Control");
            w.I32(1);
            w.I32(0);
            return reply;
        default:
            break;
    }
    const std::string text = notice.text.empty() ? NoticeText(notice.code) : notice.text;
    // The description holds only the first 32 bytes; a text notice repeats the text in its body.
    header.SetDescription(text);
    w.Bytes(address.data(), address.size());
    w.I32(port);
    if (notice.type != kTypeTextNotice) {
        for (int32_t word : notice.words) w.I32(word);
        return reply;
    }
    w.CText(text);
    // Text notices end with these four words and ignore notice.words.
    for (int32_t word : {processId, notice.code, 0, 0}) w.I32(word);
    return reply;
}

}  // namespace kqocomm
