#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ServerAddress {
    std::string host;
    uint16_t port = 0;
    bool operator==(const ServerAddress&) const = default;
};

// The own server's port, and the port tried next when it can't be reached.
inline constexpr uint16_t kServerPort = 3990;
inline constexpr uint16_t kFallbackServerPort = 80;
inline constexpr int32_t kDefaultServerCount = 8;

// The host of default server n (1 to 8). The stand-in server runs on this
// machine, so every default names it.
std::string DefaultServerHost(int32_t n);

// A command line's server list: comma-separated items, empty ones skipped;
// "host:port" adds that pair, a bare host adds (host, 3990) and (host, 80).
// An item whose port is not a number from 1 to 65535 is skipped.
std::vector<ServerAddress> ParseServerList(std::string_view text);

// Which server the connection tries next. Without a list from the command
// line it takes the eight default servers in turn, each on 3990 and then 80;
// with one, the list's entries in turn. Not thread-safe: its owner guards it.
class ServerRotation {
public:
    // A non-empty list replaces the default servers, starting with its first
    // entry; an empty one changes nothing.
    void SetHostList(std::string_view text);
    bool HasList() const { return !m_list.empty(); }
    const std::vector<ServerAddress>& List() const { return m_list; }
    // The list's index, or the default server's number n, tried next.
    int32_t Position() const { return m_position; }

    // The addresses of the next attempt, in order, each tried only when the
    // one before could not be reached: one list entry, or default server n on
    // 3990 and then 80. Moves on to the next server.
    std::vector<ServerAddress> NextAttempt();
    // Attempts a logon makes before it gives up: one for each list entry, or
    // one for each default server.
    size_t AttemptsPerLogon() const;

private:
    std::vector<ServerAddress> m_list;
    int32_t m_position = 1;
};
