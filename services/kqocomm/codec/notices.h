#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/replies.h"

namespace kqocomm {

// Messages the service sends of its own accord, outside any reply.
constexpr int32_t kTypeTextNotice = 954;
constexpr int32_t kTypeCommNotice = 956;
constexpr int32_t kTypeServerNotice = 957;
constexpr int32_t kTypeHandshakeAgain = 984;
constexpr int32_t kTypeMeterControl = 1066;
// Notices travel as status messages: clients read them as reply kind 9.
constexpr int32_t kNoticeKind = 9;

// Notice codes the service has texts for.
constexpr int32_t kNoticeAdmin = -2169;
constexpr int32_t kNoticeRoutingChange = -2189;
constexpr int32_t kNoticeUserOnHold = -2182;
constexpr int32_t kNoticeSendOverflow = -2178;
constexpr int32_t kNoticeMeterControl = -2168;

struct Notice {
    int32_t type = kTypeTextNotice;
    // The notice code (the header's identity[0]).
    int32_t code = kNoticeAdmin;
    // A text notice with a request id of its own asks the client for a client-information
    // answer (a type-950 request of code 17 carrying this id).
    int32_t requestId = kUnsolicitedRequestId;
    // Type 954: the text behind the two words; empty: the code's own text.
    std::string text;
    // Types 956 and 957: the words behind the service's address and port: {address, port,
    // queue} for -2178, {k, then k entries of four words} for -2189, none for -2182.
    std::vector<int32_t> words;
};

// The text of a notice code ("User is on hold"), or "Notice <code>" for one without.
std::string NoticeText(int32_t code);

// The words a notice of this code carries when none are given: a routing status change
// (-2189) names one peer, the service itself, up ({1, address, port, 1, process id}); a send
// buffer overflow (-2178) the service's address, port and queue 2; others none.
std::vector<int32_t> DefaultNoticeWords(int32_t code, std::array<uint8_t, 4> address, int32_t port,
                                        int32_t processId);

// The message of a notice: types 954, 956 and 957 as kind 9 with the code as status, the body
// starting with the service's address and port; 954 then its text and a 16-byte record the
// client sends back ({processId, code, 0, 0}); 1066 (meter control, code -2168 whatever the
// notice's) with the words {1, 0}; 984 (handshake again) without a body.
Reply NoticeMessage(const Notice& notice, std::array<uint8_t, 4> address, int32_t port,
                    int32_t processId);

}  // namespace kqocomm
