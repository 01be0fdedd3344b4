#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of the SOCKS requests the connection sends and the sizes of the
// replies it reads, with ports and addresses in network order.
namespace socks {

using Bytes = std::vector<uint8_t>;

inline constexpr uint8_t kVersion4 = 4;
inline constexpr uint8_t kVersion5 = 5;
inline constexpr uint8_t kCommandConnect = 1;
inline constexpr size_t kSocks4ReplySize = 8;
inline constexpr uint8_t kSocks4Granted = 90;

inline constexpr size_t kMethodReplySize = 2;
inline constexpr uint8_t kMethodNone = 0;
inline constexpr uint8_t kMethodPassword = 2;
inline constexpr uint8_t kMethodRefused = 255;
inline constexpr uint8_t kPasswordVersion = 1;
inline constexpr size_t kPasswordReplySize = 2;
inline constexpr size_t kFieldMax = 255;

// A SOCKS5 connect reply starts with version, reply code, a spare byte and
// the address type; the rest depends on that type.
inline constexpr size_t kConnectReplyHeadSize = 4;
inline constexpr uint8_t kReplySucceeded = 0;
inline constexpr uint8_t kAddressIPv4 = 1;
inline constexpr uint8_t kAddressDomain = 3;
inline constexpr uint8_t kAddressIPv6 = 4;

// 4, 1, port, address, 0: a connect with an empty user id.
Bytes Socks4Connect(uint32_t address, uint16_t port);
// 5, 1, 0 without authentication; 5, 2, 2, 0 with it.
Bytes Socks5Greeting(bool authenticate);
// 1, the user's length and bytes, the password's length and bytes; none
// when either is longer than its 255-byte field.
std::optional<Bytes> Socks5Password(const std::string& user, const std::string& password);
// 5, 1, 0, 1, address, port.
Bytes Socks5Connect(uint32_t address, uint16_t port);
// How many bytes follow the head of a connect reply with an IPv4 or IPv6
// address (the address and the port); none for another type. A domain's
// reply holds a length byte first, then that many bytes and the port.
std::optional<size_t> Socks5AddressTailSize(uint8_t addressType);

}  // namespace socks
