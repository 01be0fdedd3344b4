#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/net/read_until.h"
#include "platform/base/net/tcp_socket.h"
#include "services/kqocomm/tests/hex_bytes.h"

namespace kqocomm::test {

// A client that speaks the protocol with bytes of its own making.
class RawClient {
public:
    // A receive buffer of more than 0 bytes bounds what the service can
    // hand over before this client reads.
    bool Connect(uint16_t port, int timeoutMs = 5000, int receiveBufferBytes = 0) {
        m_socket = platform::TcpSocket::ConnectLoopback(port, timeoutMs, receiveBufferBytes);
        return m_socket.IsValid();
    }
    bool Send(const std::vector<uint8_t>& bytes) {
        return m_socket.WriteAll(bytes.data(), bytes.size(), 5000);
    }
    uint16_t LocalPort() const { return m_socket.LocalPort(); }

    // One whole message (its length word at 4 counts the wire bytes), or
    // empty on time-out or when the service closed the connection.
    std::vector<uint8_t> Receive(int timeoutMs = 5000) {
        if (!Fill(8, timeoutMs)) return {};
        const uint32_t length = uint32_t(m_buffer[4]) << 24 | uint32_t(m_buffer[5]) << 16 |
                                uint32_t(m_buffer[6]) << 8 | m_buffer[7];
        if (length < 8 || !Fill(length, timeoutMs)) return {};
        std::vector<uint8_t> message(m_buffer.begin(), m_buffer.begin() + length);
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + length);
        return message;
    }

    // The grant, past the request for a hello (984) that a client slow to send its hello may
    // get first.
    std::vector<uint8_t> ReceiveGrant(int timeoutMs = 5000) {
        std::vector<uint8_t> message = Receive(timeoutMs);
        while (message.size() >= 4 && message[2] == 0x03 && message[3] == 0xd8)
            message = Receive(timeoutMs);
        return message;
    }

    // Bytes received and not taken as a whole message: what came of a message cut short.
    const std::vector<uint8_t>& Pending() const { return m_buffer; }

    // Goes away as a client that fails does: the connection is reset, not closed.
    void Reset() {
        m_socket.SetLinger(true, 0);
        m_socket.Close();
    }

    // True when the service has closed the connection.
    bool Closed(int timeoutMs = 5000) {
        Fill(SIZE_MAX, timeoutMs);
        return m_closed;
    }

    // Hello as a client of version 1.17.0.0 sends it.
    static std::vector<uint8_t> Hello(uint16_t servicePort, uint16_t localPort,
                                      const std::string& text = "Version 1.17.0.0|0|0") {
        std::vector<uint8_t> hello =
            Hex("00 00 03 b7 00 00 00 70 00 00 00 00 00 00 00 00 7f 00 00 01");
        AppendWord(hello, servicePort);
        AppendWord(hello, 0);
        for (uint8_t b : Hex("7f 00 00 01")) hello.push_back(b);
        AppendWord(hello, localPort);
        hello.resize(52, 0);
        AppendWord(hello, 0xFFFFFFFF);
        hello.insert(hello.end(), text.begin(), text.end());
        hello.resize(88, 0);
        for (uint32_t word : {0u, 4242u, 0u, 0u, 0u, 0u}) AppendWord(hello, word);
        return hello;
    }

    // A type-950 request with a compact header (28 bytes, or 60 with the
    // description, which services 3, 7, 8, 28, 30 and 46 always carry) and an
    // empty trailer behind the body.
    static std::vector<uint8_t> Request(int32_t code, int32_t requestId,
                                        const std::vector<uint8_t>& body,
                                        const std::string& description = "") {
        const bool keeps = code == 3 || code == 7 || code == 8 || code == 28 || code == 30 ||
                           code == 46 || !description.empty();
        const size_t header = keeps ? 60 : 28;
        std::vector<uint8_t> out;
        AppendWord(out, 950);
        AppendWord(out, uint32_t(header + body.size() + 8));
        AppendWord(out, uint32_t(requestId));
        AppendWord(out, 0x100);
        AppendWord(out, uint32_t(header + body.size()));  // trailer offset, compact
        AppendWord(out, uint32_t(code));
        AppendWord(out, 0);
        if (keeps) {
            std::string slot = description;
            slot.resize(32, '\0');
            out.insert(out.end(), slot.begin(), slot.end());
        }
        out.insert(out.end(), body.begin(), body.end());
        for (uint8_t b : Hex("00 00 00 04 00 00 00 00")) out.push_back(b);
        return out;
    }

    // A bodiless administrative message in the full form.
    static std::vector<uint8_t> Admin(int32_t type, int32_t code) {
        std::vector<uint8_t> out;
        AppendWord(out, uint32_t(type));
        AppendWord(out, 88);
        out.resize(52, 0);
        AppendWord(out, uint32_t(code));
        out.resize(88, 0);
        return out;
    }

private:
    bool Fill(size_t wanted, int timeoutMs) {
        return platform::ReadUntil(m_socket, m_buffer, wanted, timeoutMs, &m_closed);
    }

    platform::TcpSocket m_socket;
    std::vector<uint8_t> m_buffer;
    bool m_closed = false;
};

}  // namespace kqocomm::test
