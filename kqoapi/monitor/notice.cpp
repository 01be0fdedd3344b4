/*
 * Turns a notice code into a message for one peer and sends it at once. The code indexes a table
 * that holds two forms of each notice, and the peer's version picks between them. A form of type 0
 * isn't sent, and the old report form is only noted in the library's global state. Any other form
 * is laid out by BuildNotice as header, optional address and body in one buffer, which goes to
 * SendImmediately.
 */
#include "kqoapi/monitor/notice.h"

#include <cstring>
#include <vector>

#include "kqoapi/monitor/immediate_send.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

// The text is the default description, used when the caller passes none.
struct NoticeKind {
    std::int32_t type;  // 0: the peer's version has no such notice
    std::int32_t serviceCode;
    const char* text;
};

struct NoticeEntry {
    std::int32_t code;
    NoticeKind current;  // peers from 1.7.4.0 on
    NoticeKind old;
};

constexpr NoticeKind kNone{0, 0, ""};
// Older peers know these codes only as a report that is never sent.
constexpr NoticeKind kOldReport{986, -2, ""};

constexpr NoticeKind Current(const char* text) {
    return {956, 9, text};
}

// Rows are found by position, so they must stay in ascending code order without gaps: -2198 is row
// -2198 + 2200 = 2. Codes -2170 and -2168 have type 0 in both columns, so they aren't sent to a
// peer of either kind.
constexpr NoticeEntry kNotices[] = {
    {-2200, Current("Request table overflow"), {962, 9, "Request Table failed"}},
    {-2199, Current("Request timed out"), kOldReport},
    {-2198, kNone, {962, 9, "!!! Time-out"}},
    {-2197, {957, 9, "Database server is down"}, {962, -9, "System Down"}},
    {-2196, {957, 9, "Not authorized client"}, {962, -1, "!!! UNAUTHORIZED !!!"}},
    {-2195, {957, 9, "No route for packet"}, {962, 9, "Unknown svc code"}},
    {-2194, Current("Bad tkrmon pipe read"), kNone},
    {-2193, Current("tkrmon sequence error"), kNone},
    {-2192, Current("tkrmon pipe exception"), kNone},
    {-2191, Current("Listen socket exception"), kNone},
    {-2190, Current("Peer table overflow"), kNone},
    {-2189, Current("Routing status change"), kNone},
    {-2188, Current("Lockout table overflow"), kNone},
    {-2187, Current("Corrupted receive buffer"), kOldReport},
    {-2186, Current("Corrupted send buffer"), kOldReport},
    {-2185, Current("Bad packet for msg queue"), kOldReport},
    {-2184, Current("Bad packet for msg queue"), kOldReport},
    {-2183, Current("Bad packet for msg queue"), kOldReport},
    {-2182, Current("User is on hold"), kOldReport},
    {-2181, Current("User is off hold"), kOldReport},
    {-2180, Current("Server table overflow"), kOldReport},
    {-2179, Current("Canceled subscription"), kNone},
    {-2178, Current("Send buffer overflow"), kOldReport},
    {-2177, Current("Receive buffer overflow"), kOldReport},
    {-2176, Current("Bad tail"), kOldReport},
    {-2175, Current("Rcv buff overflow warning"), kNone},
    {-2174, Current("Snd buff overflow warning"), kNone},
    {-2173, Current("Rcv buff back to norm"), kNone},
    {-2172, Current("Snd buff back to norm"), kNone},
    {-2171, Current("SSL Channel Status"), kNone},
    {-2170, {0, 0, "Missing"}, kNone},
    {-2169, {954, 9, "Admin Notification"}, kNone},
    {-2168, {0, 0, "RT Meter Control"}, kNone},
    {-2167, {1053, 6145, "Watch Event Report"}, kNone},
    {-2166, {1060, 9, "Upstream Session Down"}, kNone},
    {-2165, {1061, 9, "Downstream Session Down"}, kNone},
    {-2164, {1064, 9, "Upstream Session Back UP"}, kNone},
    {-2163, {954, 9, "Admin Notification"}, kNone},
    {-2162, Current("too many requests"), kNone},
    {-2161, Current("normal # requests"), kNone},
};
// Catches a missing or surplus row (-2161 + 2200 + 1 = 40), but not rows in the wrong order.
static_assert(std::size(kNotices) == kLastNoticeCode - kFirstNoticeCode + 1);

bool KnowsCurrentNotices(std::int32_t version) {
    return version >= PeerVersion(1, 7, 4, 0) && version < PeerVersion(127, 0, 0, 0);
}

std::vector<unsigned char> BuildNotice(const bMonitor& context, const bPeer& peer,
                                       const NoticeKind& kind, std::int32_t requestId,
                                       std::int32_t code, const char* text, const void* body,
                                       long bodyLength, bool withAddress) {
    MsgHeader header = NewMsgHeader();
    header.type = kind.type;
    header.serviceCode = kind.serviceCode;
    header.requestId = requestId < 0 ? kLibraryRequestId : requestId;
    header.dstAddr = peer.address;
    header.dstPort = peer.port;
    header.srcAddr = context.address;
    header.srcPort = context.port;
    // Many notices share type 956 and service code 9, so the code travels in the header to tell
    // them apart.
    header.identity[0] = code;
    SetDescription(header, text != nullptr ? text : kind.text);

    // Notice bodies aren't converted on the way out: their numbers go in network order.
    std::vector<unsigned char> message(kMsgHeaderSize);
    // Four bytes of address and four of port, so the body then starts 8 bytes after the header.
    if (withAddress) {
        message.resize(message.size() + 8);
        std::memcpy(message.data() + kMsgHeaderSize, &context.address, 4);
        WriteNetworkWord(message.data() + kMsgHeaderSize + 4, context.port);
    }
    if (body != nullptr && bodyLength > 0) {
        const auto* bytes = static_cast<const unsigned char*>(body);
        message.insert(message.end(), bytes, bytes + bodyLength);
    }
    // The header is stored last because its length covers everything appended above: with the
    // address and a 10-byte body it is kMsgHeaderSize + 18.
    header.length = static_cast<std::int32_t>(message.size());
    StoreMsgHeader(message.data(), header);
    return message;
}

}  // namespace

int bMonitorNotice(bMonitor* context, int peerIndex, std::int32_t requestId, std::int32_t code,
                   const char* text, const void* body, long bodyLength, bool withAddress) {
    // This check also guards the table index below.
    if (code < kFirstNoticeCode || code > kLastNoticeCode) return -1909;
    const bPeer* peer = context->Peer(peerIndex);
    if (peer == nullptr || peer->socket == -1) return -1999;
    const NoticeEntry& entry = kNotices[code - kFirstNoticeCode];
    const bool current = KnowsCurrentNotices(peer->peerVersion);
    const NoticeKind& kind = current ? entry.current : entry.old;
    if (kind.type == 0) return 1;
    // For an older peer such a code, for example -2182, is recorded and reported as 1, just like a
    // notice the peer's version lacks. A current peer gets the same code as type 956, "User is on
    // hold".
    if (!current && kind.type == kOldReport.type) {
        Global().lastSuppressedNotice = code;
        return 1;
    }
    const std::vector<unsigned char> built =
        BuildNotice(*context, *peer, kind, requestId, code, text, body, bodyLength, withAddress);
    // No size is passed along; the message carries its own in header.length.
    return SendImmediately(context, peerIndex, built.data());
}

}  // namespace kqoapi
