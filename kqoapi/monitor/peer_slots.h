#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;
struct bPeer;

// Puts a slot back to free: addresses, port, socket and index -1, everything else 0.
void ResetPeerSlot(bPeer& peer);

// The slot of a socket; -1999 when none (message-queue peers are never found by socket).
int bMonitorFindPeer(const bMonitor* context, int socket);

// The slot a socket already has, else the first free one; -1998 when the table is full.
int bMonitorTakePeerSlot(bMonitor* context, int socket);

// Writes why a socket got no slot and tells every manager peer. The caller closes the socket.
void ReportPeerTableFull(bMonitor* context, int socket);

// Makes a taken slot ready for a new socket: times, serial number, buffers of the context's
// default size and the message buffer. -1915 when memory runs out; the slot then keeps what
// was made and the caller releases it.
int bMonitorInitPeer(bMonitor* context, int index, int socket);

// Frees the request blocks of a peer and takes them out of the context's request map.
void FreePeerRequests(bMonitor& context, bPeer& peer);

// Frees everything a slot holds and makes it free.
void bMonitorReleasePeer(bMonitor* context, int index);

}  // namespace kqoapi
