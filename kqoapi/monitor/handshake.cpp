/*
 * Opens the conversation with a peer whose socket is already connected: a hello goes out, incoming
 * messages are read until a grant turns up, and the grant's contents then make the slot usable.
 * The three public functions belong in that order on one slot, and the buffer filled by the wait
 * is what the finish expects. Progress is kept in the peer's flags. Once the arguments have passed
 * their checks, a failure drops the peer, so a caller has to connect again before retrying.
 */
#include "kqoapi/monitor/handshake.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/framing.h"
#include "kqoapi/monitor/identity_note.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/receive.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/monitor/socket_masks.h"
#include "kqoapi/monitor/version_text.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/net/dotted_address.h"
#include "kqoapi/net/local_address.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/process/current_process.h"

namespace kqoapi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kHandshakeTrace = 0x04;
constexpr std::int32_t kIdentityService = 17;
constexpr std::int32_t kSslVersion = PeerVersion(1, 9, 1, 0);

// Fills all 112 bytes: the header up to 87, slot, process id and mode at 88, 92 and 96, and three
// identity words from 100 to 111. The receiver can tell the slot from the body, while the
// addresses and ports travel in the header.
void BuildHello(const bMonitor* context, int slot, int mode, unsigned char* hello) {
    const bPeer& peer = context->Peers()[slot];
    const std::int64_t local = GetIPaddr();
    MsgHeader header = NewMsgHeader();
    header.type = kTypeHello;
    header.length = kHelloSize;
    header.requestId = 0;
    header.flags = 0;
    header.dstAddr = peer.address;
    header.dstPort = peer.port;
    header.spare = 0;
    // A negative lookup result goes out as 0, because cast to unsigned it would look like a real
    // address.
    header.srcAddr = local < 0 ? 0 : static_cast<std::uint32_t>(local);
    header.srcPort = peer.localPort;
    header.serviceCode = -1;
    char version[sizeof header.description];
    std::snprintf(version, sizeof version, "Version %i.%i.%i.%i|%li|%li", 1, 17, 0, 0, 0L, 0L);
    SetDescription(header, version);
    std::memset(hello, 0, kHelloSize);
    StoreMsgHeader(hello, header);
    WriteHostWord(hello + 88, slot);
    WriteHostWord(hello + 92, platform::CurrentProcessId());
    WriteHostWord(hello + 96, mode);
    // The identity tail travels as bytes: stored in network order here.
    for (int i = 0; i < 3; ++i) WriteNetworkWord(hello + 100 + 4 * i, context->identity[1 + i]);
}

// Waits until the socket has something to read or the deadline (plus a second) passes.
bool AwaitReadable(int socket, Clock::time_point deadline) {
    // Right after the start of a 6 s time-out this gives about 7000 ms. At 1.5 s past the deadline
    // it is -500, and the wait below is cut to 0, so the poll only looks at what is already there.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count() +
        1000;
    platform::PollSet poll;
    const std::size_t entry = poll.Add(socket, true, false);
    if (poll.Wait(static_cast<int>(left > 0 ? left : 0)) <= 0) return false;
    // A hang-up with bytes still to read is read first; the read reports the close.
    return poll.IsReadable(entry);
}

// Takes every complete message until a grant; its host size in *grantSize (0 when none came)
// and the size of the last message taken in *lastSize. False when taking fails.
bool TakeUntilGrant(bMonitor* context, int slot, void* buffer, long bufferSize, long* grantSize,
                    long* lastSize) {
    // Several messages may have arrived in one read, so the loop goes on until the buffer holds no
    // complete one. Messages behind a grant stay buffered for later readers.
    for (;;) {
        const long size = bMonitorNextMessageSize(context, slot);
        if (size == 0) return true;
        if (size < 0) return false;
        std::vector<unsigned char> larger;
        void* into = buffer;
        long room = bufferSize;
        // A message too big for the caller's buffer goes into a temporary one. Taking it into the
        // small buffer would give -1931 and leave it in front, where it would block a grant queued
        // behind it.
        if (size > bufferSize) {
            larger.resize(static_cast<std::size_t>(size));
            into = larger.data();
            room = size;
        }
        const long taken = bMonitorTakeMessage(context, slot, into, room);
        if (taken < 0) return false;
        if (taken == 0) return true;
        ++context->grantsReceived;
        *lastSize = taken;
        if (LoadMsgHeader(into).type != kTypeGrant) continue;
        // Only the part that fits is handed back, while the size reported is that of the whole
        // message.
        if (into != buffer) std::memcpy(buffer, into, static_cast<std::size_t>(bufferSize));
        *grantSize = taken;
        return true;
    }
}

// A body word of the grant, or `otherwise` when the grant is too short to hold it.
std::int32_t BodyWord(const MsgHeader& header, const unsigned char* grant, long offset,
                      std::int32_t otherwise) {
    // The word has to lie wholly inside the message: offset 104 needs a length of at least 108.
    return header.length >= offset + 4 ? ReadHostWord(grant + offset) : otherwise;
}

std::int32_t Within(std::int32_t value, std::int32_t low, std::int32_t high,
                    std::int32_t otherwise) {
    return value >= low && value <= high ? value : otherwise;
}

// Puts the grant's numbers into process-wide state, where bMonitorSendIdentityNote picks them up.
// Out-of-range values become -1, stored unsigned: a first word of 5000 is above 4095 and is kept
// as 4294967295. The fourth value falls back to 0 instead, and the last is taken without a range.
void StoreIdentityValues(const MsgHeader& header, const unsigned char* grant) {
    // Words a short grant doesn't have count as out of range.
    std::uint32_t* values = Global().identityValues;
    values[0] = static_cast<std::uint32_t>(Within(BodyWord(header, grant, 88, -1), 0, 4095, -1));
    values[1] = static_cast<std::uint32_t>(Within(BodyWord(header, grant, 92, -1), 0, 65535, -1));
    values[2] = static_cast<std::uint32_t>(Within(header.identity[1], 0, 999999, -1));
    values[3] = static_cast<std::uint32_t>(Within(header.identity[2], 0, 15, 0));
    values[4] = static_cast<std::uint32_t>(Within(BodyWord(header, grant, 100, -1), 0, 999, -1));
    values[5] = static_cast<std::uint32_t>(Within(BodyWord(header, grant, 104, -1), 0, 999, -1));
    values[6] = static_cast<std::uint32_t>(header.identity[3]);
}

}  // namespace

int bMonitorInitHandshake(bMonitor* context, int slot, int mode) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1) return -1905;
    unsigned char hello[kHelloSize];
    BuildHello(context, slot, mode, hello);
    const int sent = bMonitorSend(context, hello, slot, kRequestQueue, -1, -1);
    // A result of 0 counts as failure too; the flags move on only when something was sent.
    if (sent <= 0) {
        if (TraceEnabled(kHandshakeTrace)) {
            bTrace2("bMonitorInitHandshake: !!! ERROR handshaking with peer %li (RC=%li) \n",
                    static_cast<long>(slot), static_cast<long>(sent));
            bMonitorPrintPeerHeading(nullptr);
            bMonitorPrintPeerLine(context, slot);
        }
        // A failed flush has dropped the peer already.
        if (context->Peers()[slot].socket != -1) bMonitorCleanSocketException(context, slot);
        return -1905;
    }
    // Trades the connect mark for the hello mark, which bMonitorWaitGrant clears again once the
    // grant is in.
    peer->flags = (peer->flags & ~kPeerConnectIssued) | kPeerHelloSent;
    return 0;
}

// Alternates between waiting for bytes and taking whole messages, since a read may bring only part
// of a grant or other messages before it. Those other messages are taken and discarded.
int bMonitorWaitGrant(bMonitor* context, int slot, void* buffer, long bufferSize) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1 || buffer == nullptr || bufferSize < kMsgHeaderSize) {
        return -1905;
    }
    // Fixed once before the loop, so messages of other types can't prolong the wait.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(Connection().grantTimeoutMs);
    for (;;) {
        if (!AwaitReadable(peer->socket, deadline)) return DropPeerWith(context, slot, -1905);
        const int received = bMonitorReceive(context, slot);
        // A failed read has dropped the peer already.
        if (received < 0) return peer->socket == -1 ? -1905 : DropPeerWith(context, slot, -1905);
        long grantSize = 0;
        long lastSize = 0;
        if (!TakeUntilGrant(context, slot, buffer, bufferSize, &grantSize, &lastSize)) {
            return DropPeerWith(context, slot, -1905);
        }
        if (grantSize > 0) {
            peer->flags &= ~kPeerHelloSent;
            return 0;
        }
        // Checked after the messages have been taken, so a grant arriving in the extra second of
        // the last wait is still accepted.
        if (Clock::now() < deadline) continue;
        bTrace2("bMonitorWaitGrant: Wrong message (%li bytes) received via socket %li \n", lastSize,
                static_cast<long>(peer->socket));
        return DropPeerWith(context, slot, -1905);
    }
}

// The memory at `grant` must hold the bytes its header's length claims, at least as far as the
// last body word read here, which ends at byte 107. Shorter grants are fine as long as their
// length says so.
int bMonitorHandshakeFinish(bMonitor* context, int slot, const void* grant) {
    bPeer* peer = context->Peer(slot);
    if (peer == nullptr || peer->socket == -1 || grant == nullptr) return -1905;
    const auto* bytes = static_cast<const unsigned char*>(grant);
    const MsgHeader header = LoadMsgHeader(bytes);
    peer->remotePid = BodyWord(header, bytes, 92, -1);
    peer->flags |= kPeerHandshakeDone;
    peer->index = slot;
    // One byte longer than the header's field and zeroed, so the text is terminated even when the
    // field is full.
    char description[sizeof header.description + 1] = {};
    std::memcpy(description, header.description, sizeof header.description);
    peer->peerVersion = bMonitorVersionFromText(description);
    if (peer->peerVersion < kSslVersion) {
        bTrace2(
            "bMonitorHandshakeFinish: Server %s:%d on peer %d does not support SSL - switching "
            "to MAC.\n",
            DottedAddress(peer->address), static_cast<int>(peer->port), slot);
    }
    // The service code decides the slot's role. An identity peer gets no request table, and its
    // values must be stored before the note is sent, because the note reads them from the global
    // state. The note reaches the peers already flagged as servers.
    if (header.serviceCode == kIdentityService) {
        peer->flags |= kPeerIdentity;
        context->identityPeer = slot;
        StoreIdentityValues(header, bytes);
        bMonitorSendIdentityNote(context);
    } else {
        peer->flags = (peer->flags | kPeerServer) & ~kPeerHelloSent;
        // A grant again (the handshake repeated, or a peer's stray one) keeps the table of the
        // requests already outstanding: a new one would lose them, and leak the old.
        if (peer->requestTable == nullptr) {
            peer->requestTable = HashMapCreate(kPeerRequestTableBuckets);
        }
        if (peer->requestTable == nullptr) {
            bTrace2("Unable to allocate request hash table for new server peer %i.\n", slot);
            bMonitorCleanSocketException(context, slot);
            return -1915;
        }
    }
    if (peer->socket == -1) {
        bTrace2("bMonitorHandshakeFinish: Tried to set socket -1 in Global.SelectMask.\n");
    } else {
        AddToSelectMask(peer->socket);
    }
    if (TraceEnabled(kHandshakeTrace)) bMonitorPrintPeerTable(context);
    // Done last, so a note sent above still ran with the old setting. A context on kClientOnlyPort
    // keeps it.
    if (context->port != kClientOnlyPort) peer->blockingSend = 0;
    return 0;
}

}  // namespace kqoapi
