#pragma once

namespace kqoapi {

// Results the decoders and request builders give for a message they can't take.
inline constexpr int kBadBody = -1917;         // counts or strings the message doesn't hold
inline constexpr int kRecordTooSmall = -1931;  // the caller's record can't hold the reply
inline constexpr int kBodyTooLong = -1965;     // a request past the largest message
inline constexpr int kInvalidMessage = -1994;  // a frame or payload that can't be right

}  // namespace kqoapi
