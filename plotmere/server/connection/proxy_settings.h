#pragma once

#include <cstdint>
#include <string>

// How the connection reaches the own server through a SOCKS proxy; kept with
// the login in the profile's "LOGIN" section.
struct ProxySettings {
    static constexpr int32_t kSocks4 = 4;
    static constexpr int32_t kSocks5 = 5;

    int32_t use = 0;
    int32_t type = kSocks4;  // 4 SOCKS4, anything else SOCKS5
    std::string host;
    int32_t port = 0;
    int32_t authenticate = 0;
    std::string user;
    std::string password;

    bool operator==(const ProxySettings&) const = default;
};
