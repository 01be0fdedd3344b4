#pragma once

namespace kqoapi {

struct bMonitor;

// A peer-flags message (type 983) whose service-code word has this bit carries fresh identity
// words for the context's identity record.
inline constexpr int kRefreshIdentityFlag = 0x4000000;

// Copies the five words of tail element 10 in the body of a peer-flags message of `length`
// bytes in host form into the context's identity record, behind its first word, so the
// requests that follow carry them. False, changing nothing, for a context without an identity
// record (one of the local connect exports), a message of 119 bytes or fewer, a status word
// other than 88 (the tail starts right behind the header), or a tail without a whole element
// 10.
bool RefreshIdentityRecord(bMonitor* context, const unsigned char* message, long length);

}  // namespace kqoapi
