/*
 * Parses a server list and deals out its entries, or the numbered default servers, one attempt at
 * a time. Both modes share m_position: with a list it is an index from 0, without one a server
 * number from 1, so SetHostList resets it when it switches over.
 */
#include "plotmere/server/connection/server_rotation.h"

#include <charconv>

namespace {

bool ParsePort(std::string_view text, uint16_t* port) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "80x" stops short of the end, and an empty text or a sign is
    // an error.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (value == 0 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

std::string DefaultServerHost(int32_t) {
    return "127.0.0.1";
}

std::vector<ServerAddress> ParseServerList(std::string_view text) {
    std::vector<ServerAddress> servers;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // Without this case npos + 1 would wrap to 0 and the last item would be read for ever.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (item.empty()) continue;
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            servers.push_back({std::string(item), kServerPort});
            servers.push_back({std::string(item), kFallbackServerPort});
            continue;
        }
        uint16_t port = 0;
        const std::string_view host = item.substr(0, colon);
        if (host.empty() || !ParsePort(item.substr(colon + 1), &port)) continue;
        servers.push_back({std::string(host), port});
    }
    return servers;
}

void ServerRotation::SetHostList(std::string_view text) {
    std::vector<ServerAddress> servers = ParseServerList(text);
    if (servers.empty()) return;
    m_list = std::move(servers);
    m_position = 0;
}

std::vector<ServerAddress> ServerRotation::NextAttempt() {
    if (HasList()) {
        // The position may stand one past the end after the last entry was dealt; the wrap happens
        // here, on the next call.
        if (m_position < 0 || static_cast<size_t>(m_position) >= m_list.size()) m_position = 0;
        return {m_list[static_cast<size_t>(m_position++)]};
    }
    const int32_t n = m_position;
    // Numbers run 1 to 8 and round again: after 8 comes 1, not 0.
    m_position = n >= kDefaultServerCount ? 1 : n + 1;
    const std::string host = DefaultServerHost(n);
    return {{host, kServerPort}, {host, kFallbackServerPort}};
}

size_t ServerRotation::AttemptsPerLogon() const {
    return HasList() ? m_list.size() : static_cast<size_t>(kDefaultServerCount);
}
