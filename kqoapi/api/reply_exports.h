#pragma once

namespace kqoapi {
struct bMonitor;
}

// Taking the service's replies off the live peer: which reply kind waits, how large a reply
// record it needs, and reading it into the caller's record.
extern "C" {

// The reply kind of the next message (for new-format messages the kind kqo_rcvdata makes of
// them); 0 when nothing is waiting; -1907 without a context or a live peer; -1930 when the read
// failed; -1994 for a frame that can't be right, which is dropped.
int kqo_typeof_nextmsg(kqoapi::bMonitor* context);
// Bytes the reply record must have for the next message: always enough for what kqo_rcvdata
// decodes from it. 0 when nothing is waiting or there is no live peer; -1907 without a
// context; -1930 when the read failed; -1994 for a frame that can't be right, which is dropped.
int kqo_sizeof_nextmsg(kqoapi::bMonitor* context);
// Takes the next message and decodes it into the caller's reply record of `bufferSize` bytes.
// Pointers inside the record are offsets from its start. The reply kind (possibly rewritten:
// 9 for status records, 36 for the time-zone answer the application asked for, 39 for 87, -4
// for monitor data after kqo_stopall), 0 when nothing was taken or the library answered the
// message itself, or a negative code: -1907 no context or live peer, -1930 read failed, -1931
// no record or a record too small, -1917 counts or strings the message doesn't hold, -1925 a
// negative count in an entitlement reply, -1997 a compression that can't be undone, -3 when the
// service asked for the handshake again and the hello went out once more (status -6), -1994 a
// frame that can't be right (dropped, the peer marked broken) or a new-format message that is
// malformed. New-format messages come back as kinds 76 (custom VWAP subscription started), 77
// (stopped) and 78 (subscription data), or 9 with nothing written for a type not read here.
// Both sizing and reading first check whether the library's own time-zone question is due.
int kqo_rcvdata(kqoapi::bMonitor* context, void* record, int bufferSize);
}
