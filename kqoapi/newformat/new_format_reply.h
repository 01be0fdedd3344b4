#pragma once

namespace kqoapi {

// New-format messages as kqo_rcvdata hands them out: subscription responses (1209 -> reply kind
// 76), desubscription responses (1211 -> 77) and subscription data (1213 -> 78).

// The reply kind the message will be read as: 76, 77, 78, or 9 for a type this library doesn't
// read (and for a message shorter than its type field).
int NewFormatReplyKind(const unsigned char* message, long length);

// Bytes the caller's reply record needs: 40 for 1209, 16 for 1211, for 1213 4 x length + 16 or
// what its records take when that is more, length + 16 for any other.
int NewFormatReplySize(const unsigned char* message, long length);

// Reads the header (validated before any use), checks that the message has one option word
// (its request id) and exactly the header's total length, and decodes the payload into the
// caller's reply record of bufferSize bytes. Returns 76, 77 or 78; 9 for a type this decoder
// doesn't handle (nothing written); -1931 when the record is too small; -1994 for a malformed
// message, a payload format other than the type's, or a payload that doesn't decode.
int decodeNewFormatReply(const unsigned char* message, long length, void* record, int bufferSize);

}  // namespace kqoapi
