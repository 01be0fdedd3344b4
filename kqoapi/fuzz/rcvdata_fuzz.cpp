// kqo_sizeof_nextmsg, kqo_typeof_nextmsg and kqo_rcvdata on a peer whose receive buffer holds
// the bytes a service sent before it hung up: every reply decoder, the administrative messages
// and the new-format replies behind the exports. A record of the size sizing reported always
// takes the message; smaller records are refused or filled within their bounds.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/fuzz/fuzz_peer.h"
#include "kqoapi/reply/next_message.h"

using namespace kqoapi;

namespace {

// Records beyond this are not made: a random count may ask for gigabytes.
constexpr int kLargestRecord = 1 << 20;
constexpr int kMostMessages = 256;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::int32_t version = fuzz::PeerVersionOf(input);
    const uint8_t choice = input.Byte();
    const std::uint32_t flags = kPeerHandshakeDone |
                                fuzz::FlagIf((choice & 1) != 0, kPeerConnectIssued) |
                                fuzz::FlagIf((choice & 2) != 0, kPeerIdentity);
    const uint8_t sizes = input.Byte();  // per message, from the low bit up: exact or smaller
    fuzz::BufferedPeer peer(version, flags);
    if (!peer.Ready()) return 0;
    bMonitor* context = peer.Context();
    context->timeZoneFlags = 0;
    context->stopAll = (choice & 4) != 0;
    context->timeZoneOffset = (choice & 8) != 0 ? -18000 : 0;
    if (!peer.Receive(input.Rest())) return 0;

    for (int i = 0; i < kMostMessages; ++i) {
        const int kind = kqo_typeof_nextmsg(context);
        const int reported = kqo_sizeof_nextmsg(context);
        if (kind == 0 && reported == 0) break;
        const bool exact = (sizes >> (i % 8) & 1) == 0 && reported <= kLargestRecord;
        const int recordSize = exact
                                   ? std::max(reported, 16)
                                   : 16 + static_cast<int>(i * 37 % std::clamp(reported, 1, 4096));
        const auto record = std::make_unique<unsigned char[]>(static_cast<std::size_t>(recordSize));
        const int result = kqo_rcvdata(context, record.get(), recordSize);
        // A read answers with the kind, which a peer may make -1931 itself.
        if (exact && reported > 0 && kind != -1931) FUZZ_CHECK(result != -1931);
        if (result == -1907 || result == -1930) break;
    }
    // The reading side keeps a message it sized for its context; this one is going.
    ClearPending();
    return 0;
}
