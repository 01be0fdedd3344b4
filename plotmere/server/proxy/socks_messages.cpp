/*
 * Builds the SOCKS requests as byte vectors and sends nothing itself. The helpers append in wire
 * order, which differs by version: SOCKS4 puts the port before the address, SOCKS5 the address
 * before the port.
 */
#include "plotmere/server/proxy/socks_messages.h"

#include <cstring>

namespace socks {
namespace {

void AppendPort(Bytes& bytes, uint16_t port) {
    // High byte first whatever the machine's own byte order: port 1080, 0x0438, goes out as 0x04,
    // 0x38.
    bytes.push_back(static_cast<uint8_t>(port >> 8));
    bytes.push_back(static_cast<uint8_t>(port & 0xFF));
}

// The address is in network order already: its bytes go out as they lie.
void AppendAddress(Bytes& bytes, uint32_t address) {
    uint8_t octets[4];
    std::memcpy(octets, &address, sizeof octets);
    bytes.insert(bytes.end(), octets, octets + sizeof octets);
}

// The length goes out in a single byte, so the text must not exceed kFieldMax: 256 would be
// written as 0. Socks5Password checks this before calling.
void AppendField(Bytes& bytes, const std::string& text) {
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace

Bytes Socks4Connect(uint32_t address, uint16_t port) {
    Bytes bytes{kVersion4, kCommandConnect};
    AppendPort(bytes, port);
    AppendAddress(bytes, address);
    bytes.push_back(0);
    return bytes;
}

Bytes Socks5Greeting(bool authenticate) {
    if (authenticate) return {kVersion5, 2, kMethodPassword, kMethodNone};
    return {kVersion5, 1, kMethodNone};
}

std::optional<Bytes> Socks5Password(const std::string& user, const std::string& password) {
    if (user.size() > kFieldMax || password.size() > kFieldMax) return std::nullopt;
    Bytes bytes{kPasswordVersion};
    AppendField(bytes, user);
    AppendField(bytes, password);
    return bytes;
}

Bytes Socks5Connect(uint32_t address, uint16_t port) {
    Bytes bytes{kVersion5, kCommandConnect, 0, kAddressIPv4};
    AppendAddress(bytes, address);
    AppendPort(bytes, port);
    return bytes;
}

std::optional<size_t> Socks5AddressTailSize(uint8_t addressType) {
    if (addressType == kAddressIPv4) return 4 + 2;
    // 18 bytes, against 6 for IPv4; a domain falls through to none because its size stands in the
    // reply itself.
    if (addressType == kAddressIPv6) return 16 + 2;
    return std::nullopt;
}

}  // namespace socks
