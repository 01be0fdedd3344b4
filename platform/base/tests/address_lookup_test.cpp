/*
 * Tests the parsing of dotted IPv4 text, the address of a connected socket's far end, service
 * ports looked up by name, and the kernel version. Addresses are compared as four bytes in memory,
 * first part first, so the expected values hold whatever the machine's byte order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/base/net/ipv4_text.h"
#include "platform/base/net/service_entry.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/system_version.h"

namespace platform {
namespace {

TEST(DottedIPv4, OnlyFourDecimalParts) {
    struct Case {
        const char* text;
        bool valid;
        std::uint8_t bytes[4];
    };
    const Case cases[] = {
        {"127.0.0.1", true, {127, 0, 0, 1}},
        {"10.1.2.254", true, {10, 1, 2, 254}},
        {"localhost", false, {}},
        {"1.2.3", false, {}},
        {"256.1.1.1", false, {}},
        {"1.2.3.4 ", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::uint32_t address = 0;
        EXPECT_EQ(ParseDottedIPv4(c.text, &address), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(std::memcmp(&address, c.bytes, 4), 0) << c.text;
        }
    }
}

TEST(SocketPeer, AddressAndPortOfTheFarEnd) {
    TcpListener listener;
    // Port 0 lets the system choose a free port, which Port() then tells the client.
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
    TcpSocket client = TcpSocket::ConnectLoopback(listener.Port(), 2000);
    ASSERT_TRUE(client.IsValid());
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    ASSERT_TRUE(SocketPeerIPv4(client.Handle(), &address, &port));
    const std::uint8_t loopback[4] = {127, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&address, loopback, 4), 0);
    EXPECT_EQ(port, listener.Port());
    // A listening socket has no far end, and -1 is no descriptor: both must be refused.
    EXPECT_FALSE(SocketPeerIPv4(listener.Handle(), &address, &port));
    EXPECT_FALSE(SocketPeerIPv4(-1, &address, &port));
}

TEST(ServiceEntry, KnownAndUnknownServices) {
    // An unknown name gives 0 with or without a services database, so this is checked before the
    // skip.
    EXPECT_EQ(LookUpServicePort("no-such-service-name", "tcp"), 0);
    if (!std::filesystem::exists("/etc/services")) GTEST_SKIP() << "no services database";
    EXPECT_EQ(LookUpServicePort("http", "tcp"), 80);
}

TEST(SystemVersion, KernelReleaseNumbers) {
    const SystemVersion version = GetSystemVersion();
    // A failed uname call or parse would leave 0 here, so this also shows that both worked.
    EXPECT_GT(version.major, 0);
    EXPECT_GE(version.minor, 0);
}

}  // namespace
}  // namespace platform
