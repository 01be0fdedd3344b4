#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

inline constexpr std::int32_t kTypeResolverRequest = 972;
inline constexpr long kResolverNameLimit = 256;
// Resolver requests for a SOCKS server's name carry the slot with this bit.
inline constexpr std::int32_t kSocksResolveFlag = 0x40000000;

// Starts a connect through the configured SOCKS server: straight to its address when known,
// else after asking the resolver peer for its name. 0, or -1905 with the peer dropped.
int StartSocks(bMonitor* context, int slot, std::uint32_t address, int port);

// Connects a slot's socket to the SOCKS server at its known address and sends the greeting as
// soon as the connection allows. 0, or -1905 with the peer dropped.
int SocksConnect(bMonitor* context, int slot);

// Sends what is still unsent of the greeting 05 01 00. 0, or -1905 with the peer dropped.
int SocksSendGreeting(bMonitor* context, int slot);

// Asks the resolver peer for the address of a host name (type 972). 0, -1996 for a null
// context or name, -1967 for a name of 256 characters or more, -1907 without a resolver peer,
// -1915, or the send error.
int bMonitorResolverRequest(bMonitor* context, std::int32_t requestId, const char* name);

// Frees the process's resolver message, the carrier of names to look up; the next resolver
// request makes a new one.
void FreeResolverMessage();

}  // namespace kqoapi
