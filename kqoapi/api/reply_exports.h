#pragma once

namespace kqoapi {
struct bMonitor;
}

// Taking the service's replies off the live peer: which reply kind waits, how large a reply
// record it needs, and reading it into the caller's record.
extern "C" {

// The reply kind of the next message; 0 when nothing is waiting; -1907 without a context or a
// live peer; -1930 when the read failed.
int kqo_typeof_nextmsg(kqoapi::bMonitor* context);
// Bytes the reply record must have for the next message; 0 when nothing is waiting or there is
// no live peer; -1907 without a context; -1930 when the read failed.
int kqo_sizeof_nextmsg(kqoapi::bMonitor* context);
// Takes the next message and decodes it into the caller's reply record of `bufferSize` bytes.
// The reply kind (possibly rewritten), 0 when nothing was taken, or a negative code: -1907 no
// context or live peer, -1930 read failed, -1931 no record or a record too small, -1917 a body
// too short, -1908 a kind this library can't decode yet.
int kqo_rcvdata(kqoapi::bMonitor* context, void* record, int bufferSize);
}
