#pragma once

namespace kqoapi {

struct bMonitor;

// Bit of the SOCKS states for a peer whose connect request went to the SOCKS server and whose
// answer is awaited; the greeting states are the earlier ones.
inline constexpr unsigned kPeerSocksConnectSent = 0x00002000;

// Moves a peer through the SOCKS server's answers once its greeting is out: reads what the
// socket has, takes the method choice (no authentication) and asks the server to connect to
// the peer's address and port, then takes the server's answer and sends the hello. Call it when
// the socket of a peer in a SOCKS state is readable. 0 while waiting or after a step; -1905 when
// the server refuses or answers nonsense (the peer is dropped, its socket closed).
int SocksContinue(bMonitor* context, int slot, int mode);

}  // namespace kqoapi
