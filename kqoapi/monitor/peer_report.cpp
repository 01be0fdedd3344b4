/*
 * Writes the state of a context's peers to the trace as text. FormatPeerLine builds one row from
 * the column helpers, and both the table of all peers and the detailed report of one peer reuse it
 * under the same heading. The detailed report adds the nonzero counters per service code and the
 * serial numbers seen in the peer's request table. Peer fields are only read, but walking the
 * request table moves that table's own iteration position.
 */
#include "kqoapi/monitor/peer_report.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kqoapi/api/time_print.h"
#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/net/dotted_address.h"
#include "kqoapi/net/local_address.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/local_time.h"

namespace kqoapi {
namespace {

constexpr std::uint32_t kUnsetAddress = 0xFFFFFFFF;
// The Quiet column is five characters wide, and this is the first value with six digits.
constexpr long kQuietCap = 100000;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text longer than the buffer is cut to kOutBufferSize - 1 characters, so a long row loses its end
// rather than overrunning.
std::string Format(const char* format, ...) {
    char text[kOutBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Special peers are named rather than addressed; a later name in the list wins.
const char* PeerLabel(const bPeer& peer) {
    // Null tells AddressColumn to show the address itself. The loopback name is only a starting
    // value that any flag below replaces.
    const char* label = peer.address == LoopbackAddress() ? "Local Peer" : nullptr;
    if ((peer.flags & kPeerListening) != 0) label = "Listen";
    if ((peer.flags & kPeerTickPipe) != 0) label = "TickPipe";
    if ((peer.flags & kPeerMessageQueue) != 0) label = "MsgQueue";
    if ((peer.flags & kPeerFile) != 0) label = "File";
    if ((peer.flags & kPeerDbServer) != 0) label = "DBserver";
    if ((peer.flags & kPeerNotConnected) != 0) label = "Unknown";
    return label;
}

// Shows "first=connected" when the peer was given under another address than the one it connected
// to, otherwise the connected address alone. Two dotted addresses and the equals sign take at most
// 31 characters, which fits the 32 of the row. Each address is copied to its own string before the
// next is formatted.
std::string AddressColumn(const bPeer& peer) {
    if (const char* label = PeerLabel(peer)) return Format("%-16s", label);
    const std::string address = DottedAddress(peer.address);
    if (peer.originalAddress == kUnsetAddress || peer.originalAddress == peer.address ||
        peer.originalAddress == LoopbackAddress()) {
        return address;
    }
    const std::string original = DottedAddress(peer.originalAddress);
    return Format("%s=%s", original.c_str(), address.c_str());
}

std::string PortColumn(const bPeer& peer) {
    if ((peer.flags & (kPeerTickPipe | kPeerFile)) != 0) return " n/a";
    if ((peer.flags & kPeerManager) != 0) {
        static const char* const kManagers[] = {" Mgr", " SMgr", " SMgr Vltr"};
        // A manager shows its kind in place of a port; a kind outside 0 to 2 falls back to the
        // first name instead of reading past the array.
        return kManagers[peer.managerKind >= 0 && peer.managerKind <= 2 ? peer.managerKind : 0];
    }
    // An unset port is -1 and ends up here too.
    if (peer.port < 0 || peer.port > 0xFFFF) return "????";
    return Format("%5li", static_cast<long>(peer.port));
}

std::string PidColumn(const bPeer& peer) {
    if ((peer.flags & (kPeerTickPipe | kPeerMessageQueue | kPeerFile)) != 0) return "n/a";
    if (peer.remotePid < 0) return "????????";
    return Format("%8li", static_cast<long>(peer.remotePid));
}

long Sum(const long* counts) {
    long sum = 0;
    for (int i = 0; i < kServiceCodeCount; ++i) sum += counts[i];
    return sum;
}

// Multiplying before dividing keeps the percentage in whole numbers: 5120 pending of 20480 gives
// 25. Fractions are dropped, so a nearly empty buffer shows 0, as does one that doesn't exist.
long UsePercent(const BufferRecord* buffer, long limit) {
    if (buffer == nullptr || limit <= 0) return 0;
    return BufferPending(*buffer) * 100 / limit;
}

void PrintCounters(const char* title, const long* counts) {
    bTrace2("%s", title);
    for (int i = 0; i < kServiceCodeCount; ++i) {
        if (counts[i] != 0) {
            // Counters are stored from index 0, so the first service code is added back to get the
            // real one.
            bTrace2("SvcCode %3li: %8li \n", static_cast<long>(i + kFirstServiceCode), counts[i]);
        }
    }
}

void PrintSerialNumbers(const bPeer& peer) {
    HashMap* table = peer.requestTable;
    bTrace2("*** SERIAL NUMBERS(%li) ***\n", table != nullptr ? table->entryCount : 0L);
    if (table == nullptr) return;
    // HashMapNext goes on from a position kept in the table, so without the rewind a second report
    // could start where an earlier walk stopped.
    HashMapRewind(table);
    while (void* value = HashMapNext(table)) {
        const auto* sighting = static_cast<const SerialSighting*>(value);
        char seen[16];
        TimePrint(static_cast<long>(sighting->lastSeen), seen);
        // All top 8 bits set mark a route number rather than an IP address: 0xFF00002A prints as
        // route 42.
        if ((sighting->address & 0xFF000000) == 0xFF000000) {
            bTrace2("SerNum: %li, SOB Route: %i, LastSeen TS: %s\n",
                    static_cast<long>(sighting->serialNumber),
                    static_cast<int>(sighting->address & 0x00FFFFFF), seen);
            continue;
        }
        // Shifting yields the bytes from the highest down on any host, so 0x01020304 becomes 1, 2,
        // 3, 4 in memory, the network order in which DottedAddress is also given the peers'
        // addresses.
        const unsigned char bytes[4] = {static_cast<unsigned char>(sighting->address >> 24),
                                        static_cast<unsigned char>(sighting->address >> 16),
                                        static_cast<unsigned char>(sighting->address >> 8),
                                        static_cast<unsigned char>(sighting->address)};
        std::uint32_t networkOrder;
        std::memcpy(&networkOrder, bytes, sizeof networkOrder);
        bTrace2("SerNum: %li, Source IP: %s, LastSeen TS: %s\n",
                static_cast<long>(sighting->serialNumber), DottedAddress(networkOrder), seen);
    }
}

}  // namespace

// The heading is fixed text, so a change to the column widths in FormatPeerLine has to be made
// here as well.
void bMonitorPrintPeerHeading(const char* prefix) {
    bTrace2(
        "%sAddress                                SN    Port  Process   ID Connect   SendCnt  "
        "RecvCnt Quiet   Reqs/MaxAllow TickLost MDLost Out/In Mons  ASID     UUID ProductType "
        " CommServer\n",
        prefix != nullptr ? prefix : "");
}

// The index isn't checked here; callers must keep it from 0 to below peerCapacity.
std::string FormatPeerLine(const bMonitor* context, int peerIndex) {
    const bPeer& peer = context->Peers()[peerIndex];
    char connected[16];
    TimePrint(static_cast<long>(peer.connectTime), connected);
    const std::int64_t lastActive =
        peer.lastSendTime > peer.lastReceiveTime ? peer.lastSendTime : peer.lastReceiveTime;
    // Counts from the later of the last send and the last receive. A slot whose times are both 0
    // would otherwise show the whole clock value.
    long quiet = static_cast<long>(NowSeconds() - lastActive);
    if (quiet >= kQuietCap) quiet = 0;
    // Both Out/In percentages are measured against the size the buffers may grow to, not against
    // their present size.
    const long limit = BufferLimit((peer.flags & kPeerServer) != 0 ? BufferPeerKind::Server
                                                                   : BufferPeerKind::Client);
    // SendCnt is the sum of the send counters, while RecvCnt comes from messageCount. The
    // temporary strings behind the c_str() calls live until Format returns.
    return Format(
        "%-32s %9li  %5s %8s %5li %8s %8li %8li %5li %5d/%9d %8li %6li %3li/%2li %4li "
        "%5li %8li %s %s\n",
        AddressColumn(peer).c_str(), static_cast<long>(peer.serialNumber), PortColumn(peer).c_str(),
        PidColumn(peer).c_str(), static_cast<long>(peer.socket), connected, Sum(peer.sendCounts),
        peer.messageCount, quiet, static_cast<int>(peer.requestCount),
        static_cast<int>(peer.requestAllowance), peer.tickLost, peer.dataLost,
        UsePercent(peer.sendQueue, limit), UsePercent(peer.receiveBuffer, limit), peer.monitorCount,
        peer.asid, peer.uuid, peer.serverApi != 0 ? "ServerApi" : "DesktopApi",
        peer.commServer != 0 ? "CommServer" : "");
}

void bMonitorPrintPeerLine(const bMonitor* context, int peerIndex) {
    bTrace2("%s", FormatPeerLine(context, peerIndex).c_str());
}

void bMonitorPrintPeerTable(const bMonitor* context) {
    bTrace2("*** PEER CONNECTION TABLE (%li peers, %li max) at %p ***\n",
            static_cast<long>(context->livePeers), static_cast<long>(context->peerCapacity),
            static_cast<const void*>(context));
    // The prefix is as wide as the "%4li " index in front of each row, which keeps the columns
    // aligned.
    bMonitorPrintPeerHeading("#### ");
    for (int i = 0; i < context->peerCapacity; ++i) {
        const bPeer& peer = context->Peers()[i];
        // Slots without a connection are still listed when they carry a flag, as a peer that isn't
        // a socket may; only unconnected slots without flags are left out.
        const bool connected = peer.socket != -1 && peer.localPort != 0;
        if (!connected && peer.flags == 0) continue;
        bTrace2("%4li %s", static_cast<long>(i), FormatPeerLine(context, i).c_str());
    }
    bTrace2("*** PEER TABLE END *** \n");
}

void bMonitorPrintPeerData(const bMonitor* context, long peerIndex) {
    // The index must be checked before the slot is referenced below.
    if (peerIndex < 0 || peerIndex >= context->peerCapacity) {
        bTrace2("bMonitorPrintPeerData: Wrong peer %li. Should be 0<PeerNum<%li \n", peerIndex,
                static_cast<long>(context->peerCapacity));
        return;
    }
    const bPeer& peer = context->Peers()[peerIndex];
    bTrace2("\n*** START PEER %li REPORT***\n\n", peerIndex);
    bMonitorPrintPeerHeading(nullptr);
    bMonitorPrintPeerLine(context, static_cast<int>(peerIndex));
    PrintCounters("*** RECEIVE COUNTERS ***\n", peer.receiveCounts);
    PrintCounters("*** SEND COUNTERS ***\n", peer.sendCounts);
    if (peer.fellBehindSeconds > 0) {
        const std::string when = platform::FormatLocalTime(peer.fellBehindTime, "%Y/%m/%d %X");
        bTrace2("Peer fell %i seconds behind in sending on %s", peer.fellBehindSeconds,
                when.c_str());
    }
    bTrace2("*** REQUESTS FROM ***\n");
    bTrace2("*** REQUESTS TO ***\n");
    if (peer.requestTable != nullptr) bTrace2("*** REQUEST COUNTERS ***\n");
    PrintSerialNumbers(peer);
    bTrace2("\n*** END PEER %li REPORT***\n\n", peerIndex);
}

}  // namespace kqoapi
