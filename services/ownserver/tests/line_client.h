#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/net/read_until.h"
#include "platform/base/net/tcp_socket.h"

namespace ownserver::test {

// One reply as the program's receiver splits it: the code, the two head
// fields (as one text) and the body (a block without its length, or the text
// up to the carriage return).
struct ReceivedReply {
    std::string code;
    std::string head;
    std::string body;
};

// A client that speaks the protocol with bytes of its own making.
class LineClient {
public:
    bool Connect(uint16_t port, int timeoutMs = 5000) {
        m_socket = platform::TcpSocket::ConnectLoopback(port, timeoutMs);
        return m_socket.IsValid();
    }

    // Sends "verb,5000/127.0.0.1,3990/127.0.0.1,payload" and CR.
    bool Request(std::string_view verb, std::string_view payload) {
        return SendRaw(std::string(verb) + ",5000/127.0.0.1,3990/127.0.0.1," +
                       std::string(payload) + "\r");
    }
    bool SendRaw(std::string_view bytes) {
        return m_socket.WriteAll(bytes.data(), bytes.size(), 5000);
    }
    bool LogOn(std::string_view user = "demo", std::string_view password = "demo") {
        return Request("LIN", std::string(user) + "," + std::string(password) + ",1.0.0,2,QFeed");
    }

    // The next reply; a code of "" when none came in time or the server closed.
    ReceivedReply Receive(int timeoutMs = 5000) {
        ReceivedReply reply;
        const size_t bar = Find('|', timeoutMs);
        if (bar == std::string::npos) return reply;
        const size_t comma = m_buffer.find(',');
        reply.code = m_buffer.substr(0, std::min(comma, bar));
        if (comma < bar) reply.head = m_buffer.substr(comma + 1, bar - comma - 1);
        if (IsBlockCode(reply.code)) {
            if (!Fill(bar + 3, timeoutMs)) return {};
            const size_t length = static_cast<uint8_t>(m_buffer[bar + 1]) << 8 |
                                  static_cast<uint8_t>(m_buffer[bar + 2]);
            if (!Fill(bar + 3 + length, timeoutMs)) return {};
            reply.body = m_buffer.substr(bar + 3, length);
            m_buffer.erase(0, bar + 3 + length);
            return reply;
        }
        const size_t cr = Find('\r', timeoutMs, bar);
        if (cr == std::string::npos) return {};
        reply.body = m_buffer.substr(bar + 1, cr - bar - 1);
        m_buffer.erase(0, cr + 1);
        return reply;
    }

    // Everything that arrives within the time, unparsed.
    std::string ReceiveRaw(size_t bytes, int timeoutMs = 5000) {
        Fill(bytes, timeoutMs);
        std::string out = m_buffer.substr(0, std::min(bytes, m_buffer.size()));
        m_buffer.erase(0, out.size());
        return out;
    }

    // True when the server has closed the connection.
    bool Closed(int timeoutMs = 5000) {
        Fill(SIZE_MAX, timeoutMs);
        return m_closed;
    }
    // True when nothing at all arrives within the time.
    bool Silent(int timeoutMs = 300) {
        Fill(1, timeoutMs);
        return m_buffer.empty();
    }

    platform::TcpSocket& Socket() { return m_socket; }

private:
    static bool IsBlockCode(const std::string& code) {
        static const std::set<std::string> codes = {"DSB",  "XID",  "XS2K", "XC2K",
                                                    "XG2K", "XSEA", "XSID", "XGID"};
        return codes.count(code) > 0;
    }

    size_t Find(char c, int timeoutMs, size_t from = 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const size_t at = m_buffer.find(c, from);
            if (at != std::string::npos) return at;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !Fill(m_buffer.size() + 1, static_cast<int>(left.count())))
                return std::string::npos;
        }
    }

    bool Fill(size_t wanted, int timeoutMs) {
        return platform::ReadUntil(m_socket, m_buffer, wanted, timeoutMs, &m_closed);
    }

    platform::TcpSocket m_socket;
    std::string m_buffer;
    bool m_closed = false;
};

}  // namespace ownserver::test
