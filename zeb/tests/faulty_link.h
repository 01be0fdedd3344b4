#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/wake_event.h"

namespace zeb::testing {

// A relay between the library and the stand-in service that fails on purpose, for the adapter's
// reliability tests. The library connects to the relay's port; each of its connections is relayed
// to the service on one of the relay's own. The service's messages are passed on whole, one at a
// time (each is its length word, bytes 4 to 7, long), so a fault always lands between two of them;
// what the library sends passes as it comes.
class FaultyLink {
    enum class Fault { Drop, Malformed, Stall, Resume, Handshake, HandshakeOnConnect };

public:
    FaultyLink() = default;
    ~FaultyLink() { Stop(); }
    FaultyLink(const FaultyLink&) = delete;
    FaultyLink& operator=(const FaultyLink&) = delete;

    // Listens on a free loopback port and relays to the service on servicePort; false when it
    // can't listen.
    bool Start(std::uint16_t servicePort);
    void Stop();
    std::uint16_t Port() const { return m_listener.Port(); }

    // The faults, each on the connection of the moment (the first two end it):
    // The library gets the first part of a message, then the end of the stream.
    void DropMidFrame() { Post(Fault::Drop); }
    // The library gets a message whose length word no message can have, and nothing more; the
    // relay waits for the library to give the connection up.
    void SendMalformed() { Post(Fault::Malformed); }
    // Nothing passes either way until Resume; both connections stay open.
    void Stall() { Post(Fault::Stall); }
    void Resume() { Post(Fault::Resume); }
    // The library gets a type-984 message (the service asking for the handshake again) between
    // two of the service's.
    void AskForHandshake() { Post(Fault::Handshake); }
    // Every new connection first gets a 984, before the service's grant.
    void AskForHandshakeOnConnect() { Post(Fault::HandshakeOnConnect); }

    // Connections the library made to the relay so far.
    int Connections() const;

private:
    // Faults are posted to the relay's thread, which applies them between two messages.
    void Post(Fault fault);
    void Run();
    void Accept();
    void Apply(Fault fault);
    // Passes on the service's whole messages, unless stalled.
    void PassMessages();
    bool ToLibrary(const std::vector<std::uint8_t>& bytes);
    void ClosePair();

    platform::TcpListener m_listener;
    platform::WakeEvent m_wake;
    std::thread m_thread;
    std::uint16_t m_servicePort = 0;

    mutable std::mutex m_mutex;
    std::deque<Fault> m_faults;
    bool m_stopping = false;
    int m_connections = 0;

    // The relay thread's own.
    platform::TcpSocket m_library;
    platform::TcpSocket m_service;
    std::vector<std::uint8_t> m_fromService;
    bool m_stalled = false;
    bool m_deaf = false;  // after a malformed message: nothing more for the library
    bool m_handshakeOnConnect = false;
};

}  // namespace zeb::testing
