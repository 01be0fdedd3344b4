// A peer's receive buffer filling in pieces of any size while the messages in it are sized,
// peeked at and taken, as the reply reader does. A message sized at n bytes is taken whole into
// a buffer of n bytes.

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/fuzz/fuzz_peer.h"
#include "kqoapi/monitor/framing.h"

using namespace kqoapi;

namespace {

// Takes every whole message; false once the peer can read no more.
bool TakeWholeMessages(fuzz::BufferedPeer& peer) {
    for (;;) {
        const long size = bMonitorNextMessageSize(peer.Context(), peer.Slot());
        std::int32_t code = 0, status = 0, first = 0;
        FUZZ_CHECK(bMonitorPeekMessage(peer.Context(), peer.Slot(), &code, &status, &first) ==
                   size);
        if (size == 0) return true;
        if (size < 0) {
            FUZZ_CHECK(size == -1921);
            bMonitorTakeMessage(peer.Context(), peer.Slot(), nullptr, 0);
            return false;
        }
        std::vector<unsigned char> message(static_cast<std::size_t>(size));
        const long taken = bMonitorTakeMessage(peer.Context(), peer.Slot(), message.data(), size);
        FUZZ_CHECK(taken != 0 && taken != -1931 && taken <= size);
        if (taken < 0) return taken == -1973;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::int32_t version = fuzz::PeerVersionOf(input);
    const uint8_t choice = input.Byte();
    const std::uint32_t flags = kPeerHandshakeDone | fuzz::FlagIf((choice & 1) != 0, kPeerOnHold) |
                                fuzz::FlagIf((choice & 2) != 0, kPeerServer) |
                                fuzz::FlagIf((choice & 4) != 0, kPeerIdentity);
    fuzz::BufferedPeer peer(version, flags);
    if (!peer.Ready()) return 0;
    // Pieces of 1 to 1024 bytes, the piece size before each.
    while (!input.Empty()) {
        const std::size_t high = input.Byte();
        const std::size_t piece = 1 + (high << 2 | (input.Byte() & 3));
        if (!peer.Receive(input.Bytes(piece)) || !TakeWholeMessages(peer)) break;
    }
    return 0;
}
