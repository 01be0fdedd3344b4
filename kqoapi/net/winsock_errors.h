#pragma once

namespace kqoapi {

// The Winsock error numbers the library's logic and trace lines speak of. The socket layer
// reports errno values; they are translated here so that decisions such as "10035 means try
// again" keep their meaning.
inline constexpr int kWsaEintr = 10004;
inline constexpr int kWsaEwouldblock = 10035;
inline constexpr int kWsaEconnreset = 10054;
inline constexpr int kWsaSyscallFailure = 10107;

// The Winsock number of an errno value; errno values without a counterpart give
// kWsaSyscallFailure, which every caller treats as a hard error.
int WinsockErrorFromErrno(int errnoValue);

// The errno value of a Winsock number; 0 when it has none.
int ErrnoFromWinsockError(int winsockError);

}  // namespace kqoapi
