#pragma once

#include <cstdint>

namespace kqoapi {

inline constexpr int kSocksServerCount = 2;
inline constexpr int kSocksNameSize = 64;
inline constexpr std::uint32_t kUnknownAddress = 0xFFFFFFFF;

struct SocksServer {
    std::uint32_t address = kUnknownAddress;  // network order
    char name[kSocksNameSize + 1] = {};
};

// Connection settings the library keeps for the process.
struct ConnectState {
    int connectTimeoutMs = 0;  // 0: 6000
    int grantTimeoutMs = 6000;
    int blockingSendTimeoutMs = 6000;
    std::uint16_t socksPort = 1080;
    SocksServer socks[kSocksServerCount];
    std::int64_t socksSwitchTime = 0;  // seconds
};

ConnectState& Connection();

// The wait for a connect to complete, in milliseconds.
int ConnectTimeoutMs();

// True when a SOCKS server is configured: a known first address or a first name.
bool SocksConfigured();

}  // namespace kqoapi
