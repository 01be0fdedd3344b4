/*
 * Logs on to the test server through SOCKS4 and SOCKS5 proxies and checks what the user is told
 * when that fails. UseProxy sets the proxy, then either LogOn runs the whole logon over the host
 * list or ConnectToServer makes a single attempt and returns its result code. Problems with the
 * proxy are queued on the connection as notices, each announced by a message to the event window,
 * and Notices collects them. Real proxy programs cover the ordinary cases and stubs the broken
 * replies. The last test follows the same notices into the logon dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"
#include "plotmere/server/logon/logon_dialog.h"
#include "plotmere/server/logon/proxy_profile.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/server/tests/socks_proxies.h"

namespace server_test {
namespace {

using Notice = CServerConnection::ProxyNotice;

constexpr uint32_t kErrorBox = platform::ui::kMbOk | platform::ui::kMbIconStop;

Notice ProxyError(const char* text) {
    return {text, "Proxy Error", kErrorBox};
}

// A SOCKS4 reply problem gets a plain box without the stop icon and under the program's caption,
// unlike ProxyError.
Notice Socks4Note(const char* text) {
    return {text, "Plotmere", platform::ui::kMbOk};
}

// The own server reached through a proxy: real SOCKS servers (Dante,
// microsocks) and stubs that misbehave, started by each test on loopback.
class ProxyConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetProgramVersion({1, 2, 3});
        m_connection->SetNotifyWindow(m_window.Handle());
        m_connection->SetHostList(m_server.HostList());
    }
    // Done while the window and the server the connection uses still exist.
    void TearDown() override { m_connection->Shutdown(); }

    void UseProxy(int32_t type, uint16_t port, int32_t authenticate = 0, std::string user = "",
                  std::string password = "") {
        // The leading 1 switches the proxy on; the address is always loopback.
        m_connection->SetProxy(
            {1, type, "127.0.0.1", port, authenticate, std::move(user), std::move(password)});
    }
    // Logs on and waits for the outcome: true when accepted.
    bool LogOn() {
        m_connection->Logon("demo", "demo");
        // Counts cover all events since the list was last cleared. A second logon in the same test
        // would end this wait at once unless the events are cleared first.
        EXPECT_TRUE(PumpUntil([&] {
            return m_window.CountOf(kConnectionLoggedOn) + m_window.CountOf(kConnectionNoServer) > 0;
        }));
        return m_connection->IsLoggedOn();
    }
    // Goes round the host list and the login, so a test sees the result of one attempt directly.
    int32_t ConnectToServer() { return m_connection->Connect("127.0.0.1", m_server.Port()); }
    // The notices posted so far, once their messages have come.
    std::vector<Notice> Notices() {
        // Waits out the limit on purpose, so that messages still on their way are counted.
        PumpUntil([] { return false; }, 50);
        std::vector<Notice> notices;
        while (std::optional<Notice> notice = m_connection->PopProxyNotice())
            notices.push_back(*notice);
        // One message for each notice.
        m_noticesTaken += notices.size();
        // The window counts from the start of the test, so the total taken so far is compared, not
        // just this batch. After one notice and then none, both sides are still 1.
        EXPECT_EQ(m_window.CountOf(kConnectionProxyNotice), m_noticesTaken);
        return notices;
    }
    std::string DanteBlocking(uint16_t port) {
        // Dante applies the first rule that matches, so the block has to stand before the general
        // pass.
        return "socks block { from: 0.0.0.0/0 to: 127.0.0.1/32 port = " + std::to_string(port) +
               " }\nsocks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n";
    }

    TestClock m_clock;
    EventWindow m_window;
    ServerRunner m_server;
    std::unique_ptr<CServerConnection> m_connection;
    size_t m_noticesTaken = 0;
};

TEST_F(ProxyConnectionTest, LogsOnThroughDanteBySocks4AndSocks5) {
    SocksProgram dante;
    // Blocks a port nobody uses, which leaves the way to the server open.
    ASSERT_TRUE(dante.StartDante(DanteBlocking(FreeLoopbackPort())));
    for (const int32_t type : {ProxySettings::kSocks4, ProxySettings::kSocks5}) {
        SCOPED_TRACE(type);
        UseProxy(type, dante.Port());
        ASSERT_TRUE(LogOn());
        EXPECT_TRUE(Notices().empty());
        // The server's peer is the proxy, not the program.
        EXPECT_EQ(VerbOf(m_server.Lines().back()), "LIN");
        // A fresh connection for the next protocol, set up as in SetUp. The events and the count
        // of notices taken must be reset together, or the check in Notices would no longer add up.
        m_connection->Shutdown();
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetProgramVersion({1, 2, 3});
        m_connection->SetNotifyWindow(m_window.Handle());
        m_connection->SetHostList(m_server.HostList());
        m_window.events.clear();
        m_noticesTaken = 0;
    }
}

TEST_F(ProxyConnectionTest, ASocks4RefusalIsExplainedOnceAndTheNextServerIsTried) {
    const uint16_t blocked = FreeLoopbackPort();
    SocksProgram dante;
    ASSERT_TRUE(dante.StartDante(DanteBlocking(blocked)));
    // The blocked address comes first, so the logon succeeds only if the refusal leads on to the
    // second.
    m_connection->SetHostList("127.0.0.1:" + std::to_string(blocked) + "," + m_server.HostList());
    UseProxy(ProxySettings::kSocks4, dante.Port());
    ASSERT_TRUE(LogOn());
    // Byte 1 of a SOCKS4 reply is the result code: 90 grants the request, 91 rejects it.
    EXPECT_EQ(Notices(), std::vector<Notice>{Socks4Note("SOCKS4: Byte[1] = 91 instead of 90")});
}

TEST_F(ProxyConnectionTest, ADestinationTheProxyRefusesFailsQuietly) {
    SocksProgram dante;
    ASSERT_TRUE(dante.StartDante(DanteBlocking(m_server.Port())));
    UseProxy(ProxySettings::kSocks5, dante.Port());
    // The proxy itself worked and only the destination was refused, so this is a plain failure and
    // not a proxy error. Over SOCKS4 the same refusal does leave a note.
    EXPECT_EQ(ConnectToServer(), CServerConnection::kConnectFailed);
    EXPECT_FALSE(m_connection->IsConnected());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ProxyConnectionTest, AProxyThatWantsAUserNameTheClientDoesNotOfferIsShown) {
    SocksProgram dante;
    ASSERT_TRUE(dante.StartDante(DanteBlocking(FreeLoopbackPort()), "username"));
    // The authenticate argument keeps its default of 0, so the client has no user name to offer.
    UseProxy(ProxySettings::kSocks5, dante.Port());
    EXPECT_EQ(ConnectToServer(), CServerConnection::kConnectProxyError);
    EXPECT_EQ(Notices(), std::vector<Notice>{ProxyError("Authentication is required.")});
}

TEST_F(ProxyConnectionTest, UserNameAndPasswordRightAndWrong) {
    SocksProgram microsocks;
    ASSERT_TRUE(microsocks.StartMicroSocks("pu", "secret"));
    UseProxy(ProxySettings::kSocks5, microsocks.Port(), 1, "pu", "wrong");
    EXPECT_EQ(ConnectToServer(), CServerConnection::kConnectProxyError);
    EXPECT_EQ(Notices(), std::vector<Notice>{ProxyError("Authorization failed.")});
    // The same connection is used again: a rejected password must not spoil the next attempt.
    UseProxy(ProxySettings::kSocks5, microsocks.Port(), 1, "pu", "secret");
    ASSERT_TRUE(LogOn());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ProxyConnectionTest, AProxyNotListeningStopsTheLogonWithOneBox) {
    // Two entries but one notice below: a dead proxy would fail for every host, so the search
    // stops at the first.
    m_connection->SetHostList(m_server.HostList() + "," + m_server.HostList());
    UseProxy(ProxySettings::kSocks4, FreeLoopbackPort());
    EXPECT_FALSE(LogOn());
    EXPECT_EQ(Notices(), std::vector<Notice>{ProxyError("No connection is available.")});
    // The order matters: the reason comes before the news that there is no server.
    EXPECT_EQ(m_window.Codes(),
              (std::vector<uint32_t>{kConnectionProxyNotice, kConnectionNoServer}));
    EXPECT_TRUE(m_server.Lines().empty());
}

// A proxy of the test's own that answers each step a byte at a time, then
// relays to the server it was asked for.
void ServeByteByByte(platform::TcpSocket& client, const std::atomic<bool>& stop) {
    // The first byte is the protocol version and decides how the rest is read.
    uint8_t version = 0;
    if (!ReadExactly(client, &version, 1)) return;
    // For SOCKS4 the remaining eight bytes are the command, two of port, four of address and the
    // zero that ends an empty user id.
    std::vector<uint8_t> request(version == 4 ? 8 : 2);
    if (!ReadExactly(client, request.data(), request.size())) return;
    uint16_t port = 0;
    if (version == 4) {
        // The port is sent high byte first: 0x1F and 0x90 give 0x1F90, which is 8080.
        port = static_cast<uint16_t>(request[1] << 8 | request[2]);
        if (!Dribble(client, {0, 90, request[1], request[2], 127, 0, 0, 1})) return;
    } else {
        std::vector<uint8_t> methods(request[1]);
        if (!ReadExactly(client, methods.data(), methods.size()) || !Dribble(client, {5, 0}))
            return;
        // Version, command, a reserved byte, address type, four bytes of IPv4 address and two of
        // port, so the port sits at 8 and 9.
        uint8_t connect[10];
        if (!ReadExactly(client, connect, sizeof connect)) return;
        port = static_cast<uint16_t>(connect[8] << 8 | connect[9]);
        if (!Dribble(client, {5, 0, 0, 1, 127, 0, 0, 1, connect[8], connect[9]})) return;
    }
    // The requested address is ignored; only the port is used, always on loopback.
    platform::TcpSocket server = platform::TcpSocket::ConnectLoopback(port, 2000);
    if (server.IsValid()) Relay(client, server, stop);
}

TEST_F(ProxyConnectionTest, RepliesThatComeAByteAtATimeAreReadWhole) {
    // TCP may deliver a reply in pieces, so the client has to keep reading until it has the full
    // length. A single read would see one byte here.
    StubProxy stub(ServeByteByByte);
    for (const int32_t type : {ProxySettings::kSocks4, ProxySettings::kSocks5}) {
        SCOPED_TRACE(type);
        UseProxy(type, stub.Port());
        ASSERT_TRUE(LogOn());
        EXPECT_TRUE(Notices().empty());
        m_connection->Shutdown();
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetNotifyWindow(m_window.Handle());
        m_connection->SetHostList(m_server.HostList());
        m_window.events.clear();
        m_noticesTaken = 0;
    }
}

TEST_F(ProxyConnectionTest, AProxyThatHangsUpEarlyIsNoConnection) {
    StubProxy stub([](platform::TcpSocket& client, const std::atomic<bool>&) {
        uint8_t request[9];
        // Three bytes are a whole SOCKS5 greeting with one method, but only the start of a
        // nine-byte SOCKS4 request.
        if (!ReadExactly(client, request, 3)) return;
        if (request[0] == 4) {
            // Takes the other six bytes before answering, because closing a socket with unread
            // data can reset the connection and lose the reply.
            ReadExactly(client, request + 3, 6);
            WriteBytes(client, {0, 90, 0});
        } else {
            // One byte of a two-byte reply, then the connection ends.
            WriteBytes(client, {5});
        }
    });
    UseProxy(ProxySettings::kSocks5, stub.Port());
    EXPECT_EQ(ConnectToServer(), CServerConnection::kConnectProxyError);
    EXPECT_EQ(Notices(), std::vector<Notice>{ProxyError("No connection is available.")});
    UseProxy(ProxySettings::kSocks4, stub.Port());
    EXPECT_EQ(ConnectToServer(), CServerConnection::kConnectProxyError);
    // SOCKS4 gives two notices: first how many bytes came, 3 of 8, then the general error that
    // SOCKS5 gives alone.
    EXPECT_EQ(Notices(), (std::vector<Notice>{Socks4Note("SOCKS4: Received 3 instead of 8 bytes"),
                                              ProxyError("No connection is available.")}));
}

// Message boxes answered with OK, and what they said.
class RecordingService final : public platform::ui::DialogService {
public:
    // Kept as notices, so boxes can be compared with ProxyError by text, caption and style.
    std::vector<Notice> shown;
    int32_t MessageBox(QWidget*, const std::string& text, const std::string& caption,
                       uint32_t style) override {
        shown.push_back({text, caption, style});
        return platform::ui::kIdOk;
    }
    int32_t RunModal(QDialog&) override { return platform::ui::kIdCancel; }
};

TEST_F(ProxyConnectionTest, TheLogonDialogShowsTheProxyErrorThenNoConnection) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("proxy_logon_" + std::to_string(std::random_device{}()));
    platform::ProfileStore profile((folder / "Quenlor.ini").string());
    // SOCKS5 on a port where nothing listens, so the logon fails at the proxy and never gets to
    // the server.
    StoreProxySettings(profile, {1, 5, "127.0.0.1", FreeLoopbackPort(), 0, "", ""});
    RecordingService service;
    platform::ui::SetDialogService(&service);
    dialogs::ScriptedFakeHost host([&](dialogs::FakeControls& c) {
        c.Click(dialogs::kIdOk);
        // OK being enabled again marks the end of the failed attempt; until then the status is not
        // final.
        ASSERT_TRUE(PumpUntil([&] { return c.IsEnabled(dialogs::kIdOk); }));
        EXPECT_EQ(c.GetText(CLogonDlg::kIdStatus), "No connection");
        c.Click(dialogs::kIdCancel);
    });
    dialogs::SetModalHost(&host);
    {
        // The inner scope destroys the dialog before the host and the service are taken away.
        CLogonDlg dialog(*m_connection, profile);
        EXPECT_EQ(dialog.DoModal(), dialogs::kIdCancel);
    }
    dialogs::SetModalHost(nullptr);
    platform::ui::SetDialogService(nullptr);
    std::filesystem::remove_all(folder);
    // Both boxes must appear, the proxy's reason first and the dialog's own message after it.
    EXPECT_EQ(service.shown,
              (std::vector<Notice>{ProxyError("No connection is available."),
                                   {"No connection to QPM available", "Plotmere",
                                    platform::ui::kMbIconStop}}));
}

}  // namespace
}  // namespace server_test
