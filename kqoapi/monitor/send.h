#pragma once

namespace kqoapi {

struct bMonitor;

// Queue numbers of bMonitorSend: 0 writes at once (notices); 1 and 2 are ordinary (2 for
// requests, hello, disconnect and resolver requests). Overflow notices name the number.
inline constexpr int kSendNowQueue = 0;
inline constexpr int kRequestQueue = 2;

// Converts a host-form message for the peer's version straight into its send queue, growing
// the queue within the peer's limit, and writes it out at once in blocking mode, for a message
// queue peer or on queue 0. Returns the message's host length, or -1942 (slot outside the table
// or without a socket), -1907 (no context), -1940 (null or malformed message, bad queue, a
// listening slot), -1915, -1939 (overflow: the message is lost and its owner told with notice
// -2178), -1917 (conversion; the peer is marked broken) or the error of the flush.
int bMonitorSend(bMonitor* context, const void* message, int slot, int queue, int ownerSlot,
                 int ownerRequestId);

// Queues octets that already are in their wire form (new-format messages) behind what the peer
// has queued and writes everything out in blocking mode, so queued classic messages go first
// and the octets leave whole or the peer is dropped: a message is never left torn on the stream.
// Returns 0, or -1942 (no context, slot outside the table or without a socket), -1940 (a
// listening slot or a negative length), -1915, -1939 (the queue can't take them: nothing is
// queued) or the error of the flush (-1938 time-out, -1986 wait or write failed, -1983).
int bMonitorSendUnconverted(bMonitor* context, int slot, const unsigned char* octets, long length);

// Writes a peer's pending bytes: all of them in blocking mode, else as many as the socket
// takes. 0; -1981 for a slot without a socket; -1983 for a hard send error (the peer is marked
// broken: the rest of a message that was partly written can never follow); in blocking mode
// -1938 when the socket stays unwritable for the blocking-send time-out and -1986 when waiting
// or writing fails, both dropping the peer for the same reason.
int bMonitorFlushPeer(bMonitor* context, int slot);

// Makes this library's socket writer the way notices reach their peers.
void InstallSocketWriter();

}  // namespace kqoapi
