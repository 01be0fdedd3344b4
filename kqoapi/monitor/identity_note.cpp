/*
 * Builds a separate message for each open slot flagged as a server peer and passes it to
 * SendImmediately. The numbers come from Global().identityValues, so these have to be stored
 * before the call. A send that fails for one peer doesn't keep the loop from the next.
 */
#include "kqoapi/monitor/identity_note.h"

#include <cstdio>
#include <vector>

#include "kqoapi/monitor/immediate_send.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/net/dotted_address.h"

namespace kqoapi {

void bMonitorSendIdentityNote(bMonitor* context) {
    char note[32];
    std::snprintf(note, sizeof note, "Note from %s", DottedAddress(context->address));
    // highestPeer is itself a slot to visit, hence the <=, while peerCapacity is a count and stays
    // out of reach.
    for (int i = 0; i <= context->highestPeer && i < context->peerCapacity; ++i) {
        const bPeer& peer = context->Peers()[i];
        if (peer.socket == -1 || (peer.flags & kPeerServer) == 0) continue;
        MsgHeader header = NewMsgHeader();
        header.type = kTypeIdentityNote;
        // Sizes the buffer below as well, so it has to agree with the loop that writes four bytes
        // a value.
        header.length = kMsgHeaderSize + kIdentityValueCount * 4;
        header.requestId = kLibraryRequestId;
        header.srcAddr = context->address;
        header.srcPort = context->port;
        header.dstAddr = peer.address;
        header.dstPort = peer.port;
        header.serviceCode = 9;
        SetDescription(header, note);
        std::vector<unsigned char> message(static_cast<std::size_t>(header.length));
        StoreMsgHeader(message.data(), header);
        // The body of a 963 isn't converted on the way out: its numbers go in network order.
        for (int v = 0; v < kIdentityValueCount; ++v) {
            WriteNetworkWord(message.data() + kMsgHeaderSize + 4 * v,
                             static_cast<std::int32_t>(Global().identityValues[v]));
        }
        SendImmediately(context, i, message.data());
    }
}

}  // namespace kqoapi
