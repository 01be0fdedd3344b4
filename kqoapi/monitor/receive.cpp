/*
 * Moves waiting bytes from one peer's socket into its receive buffer, in passes that ask how much
 * is waiting, make space, read, and update the peer's counters. An oversized message is read into
 * scratch memory and dropped instead. That state lives in the peer's skipBytes and partialCount,
 * so skipping can spread over several calls. It has to finish before normal reading resumes,
 * because the rest of the old message comes first on the stream. A closed or failed connection
 * drops the peer, and the code then returns without using the slot again.
 */
#include "kqoapi/monitor/receive.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/buffer_level.h"
#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/discard.h"
#include "kqoapi/monitor/histogram.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_buffer_kind.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/monitor/request_owner.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/net/winsock_errors.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi {
namespace {

constexpr long kMostPerCall = 65536;
constexpr long kSkipChunk = 512;
constexpr int kQuietPolls = 10;
constexpr std::uint32_t kHistogramTrace = 0x40000;
constexpr std::uint32_t kQuietServerTrace = 0x4000000;
// An interrupted call counts as nothing to read yet, so it ends the pass instead of dropping the
// peer.
bool WouldBlock(int error) {
    const int wsa = WinsockErrorFromErrno(error);
    return wsa == kWsaEwouldblock || wsa == kWsaEintr;
}

// Collects the first words of a skipped message until its request id is known.
void KeepSkippedHeader(bMonitor* context, int slot, const unsigned char* bytes, long count) {
    bPeer& peer = context->Peers()[slot];
    // Once the header is complete, the rest of the message passes through here without effect, so
    // the loss is reported once.
    if (peer.partialCount >= kSkippedHeaderBytes || peer.messageBuffer == nullptr) return;
    const long take = std::min(count, kSkippedHeaderBytes - peer.partialCount);
    unsigned char* kept = SkippedHeader(context, slot);
    std::memcpy(kept + peer.partialCount, bytes, static_cast<std::size_t>(take));
    peer.partialCount += take;
    if (peer.partialCount < kSkippedHeaderBytes) return;
    TellReceiveOverflow(context, slot, ReadNetworkWord(kept + 8), !IsPlainClient(peer.flags));
}

// 1 when the whole oversized message has gone by, 0 while more is to come, or -1930.
int ContinueSkipping(bMonitor* context, int slot) {
    bPeer& peer = context->Peers()[slot];
    unsigned char scratch[kSkipChunk];
    while (peer.skipBytes > 0) {
        int error = 0;
        // The read is capped by what is left to skip, so it can't eat into the next message: 700
        // bytes go as at most 512 and then 188.
        const long n = platform::ReceiveOnSocket(
            peer.socket, scratch, static_cast<std::size_t>(std::min(peer.skipBytes, kSkipChunk)),
            &error);
        if (n < 0 && WouldBlock(error)) return 0;
        if (n <= 0) return DropPeerWith(context, slot, -1930);
        peer.bytesReceived += n;
        peer.lastReceiveTime = NowSeconds();
        KeepSkippedHeader(context, slot, scratch, n);
        peer.skipBytes -= n;
    }
    return 1;
}

// Creates the buffer on first use. After -1915 the pointer is still null, so the next call tries
// again.
int PrepareBuffer(bMonitor* context, int slot) {
    bPeer& peer = context->Peers()[slot];
    if (peer.receiveBuffer == nullptr) {
        peer.receiveBuffer = BufferCreate(nullptr, context->defaultBufferSize);
        if (peer.receiveBuffer == nullptr) return -1915;
        if (TraceEnabled(0x02 | 0x04)) bMonitorPrintPeerLine(context, slot);
    }
    peer.receiveBuffer->active = 1;
    return 0;
}

// Counts from the write position, so bytes already consumed at the front still take up space until
// the rest is moved down.
long FreeSpace(const BufferRecord& buffer) {
    return buffer.capacity - (buffer.write - buffer.start);
}

// Grows the buffer, or moves its pending bytes to the front, for `wanted` more bytes.
void MakeSpace(bMonitor* context, int slot, long wanted) {
    bPeer& peer = context->Peers()[slot];
    BufferRecord& buffer = *peer.receiveBuffer;
    if (FreeSpace(buffer) >= wanted) return;
    // Consumed bytes drop out of this sum. With capacity 8192, read at 6000, write at 8000 and
    // 1000 wanted, only 192 are free, yet 3000 are needed, which the present capacity can hold.
    // The peer's limit can leave less than `wanted`, so the caller measures the space again.
    const long needed = std::min(BufferPending(buffer) + wanted, PeerQueueLimit(peer));
    const long capacity = buffer.capacity;
    BufferGrow(PeerBufferKind(peer), &buffer, needed);
    if (context->port != kClientOnlyPort && buffer.capacity != capacity) {
        bMonitorCheckBufferLevel(context, slot, kReceiveQueue);
    }
}

void AfterRead(bMonitor* context, int slot, long bytes) {
    bPeer& peer = context->Peers()[slot];
    BufferRecord& buffer = *peer.receiveBuffer;
    peer.emptyReads = 0;
    if (TraceEnabled(kHistogramTrace)) {
        CountReceivedBytes(ReceivedBytesHistogram(), bytes, NowSeconds());
    }
    peer.bytesReceived += bytes;
    buffer.write += bytes;
    peer.lastReceiveTime = NowSeconds();
    // Shrinks only when less than a third is in use: of 9000 bytes, 2999 pending lead to a shrink
    // and 3000 don't.
    if (BufferPending(buffer) * 3 >= buffer.capacity) return;
    const long capacity = buffer.capacity;
    BufferShrink(&buffer);
    if (context->port != kClientOnlyPort && buffer.capacity != capacity) {
        bMonitorCheckBufferLevel(context, slot, kReceiveQueue);
    }
}

}  // namespace

int bMonitorReceive(bMonitor* context, int slot) {
    bPeer* peer = context != nullptr ? context->Peer(slot) : nullptr;
    if (peer == nullptr || peer->socket == -1) return -1930;
    SetCurrentContext(context);
    if (peer->skipBytes > 0) {
        const int skipped = ContinueSkipping(context, slot);
        if (skipped <= 0) return skipped;
    }
    const int prepared = PrepareBuffer(context, slot);
    if (prepared != 0) return prepared;

    const bool clientOnly = context->port == kClientOnlyPort;
    long total = 0;
    // Tested before each read, so it decides whether another read starts; the size of one read is
    // bounded by the buffer's free space.
    while (total < kMostPerCall) {
        long available = 0;
        // A failing query goes on to the read, which reports the failure.
        if (platform::SocketBytesAvailable(peer->socket, &available) != 0) available = 1;
        // An idle connection and one closed by the other side can both report nothing. Only a read
        // tells them apart: it would block, or it returns 0.
        const bool probing = available == 0;
        if (probing && clientOnly) {
            if (total != 0) return static_cast<int>(total);
            available = 1;
        }
        MakeSpace(context, slot, available);
        if (available == 0) {
            if (total != 0) return static_cast<int>(total);
            // AfterRead sets the count back to 0, so once ten polls in a row were empty, each
            // further empty one does the read.
            if (++peer->emptyReads <= kQuietPolls) return 0;
            if ((peer->flags & kPeerServer) != 0 && TraceEnabled(kQuietServerTrace)) {
                bMonitorPrintPeerLine(context, slot);
            }
        }
        BufferRecord& buffer = *peer->receiveBuffer;
        const long space = FreeSpace(buffer);
        // With bytes waiting, no more can be taken and the current message is discarded. A probe
        // just gives up, as nothing is known to be waiting.
        if (space <= 0) {
            return probing ? static_cast<int>(total) : DiscardCurrentMessage(context, slot);
        }
        int error = 0;
        const long n = platform::ReceiveOnSocket(peer->socket, buffer.write,
                                                 static_cast<std::size_t>(space), &error);
        if (n < 0 && WouldBlock(error)) break;
        if (n <= 0) return DropPeerWith(context, slot, -1930);
        AfterRead(context, slot, n);
        total += n;
        // All that was reported is in. After a short read, or a probe that did find bytes, the
        // loop asks again.
        if (!probing && n >= available) break;
    }
    return static_cast<int>(total);
}

}  // namespace kqoapi
