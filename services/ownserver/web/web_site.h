#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_listener.h"
#include "services/ownserver/server/client_session.h"
#include "services/ownserver/web/web_pages.h"

namespace ownserver {

// The own server's web side: an HTTP/1.0 listener whose every connection
// sends one request head, gets one answer with its Content-Length, and is
// closed. It runs inside the server's own loop, on its thread, so its pages
// read the market as the data answers do.
//
// Bounded as the data side is: a head over kMostHttpHeadBytes is answered
// 431, a head not complete within kHeadTimeoutMs 408, anything that is no
// request line 400; at most kMostWebClients connections, further ones are
// closed at once. Whatever a client sends after its head is not read.
class WebSite {
public:
    static constexpr size_t kMostWebClients = 64;
    static constexpr int64_t kHeadTimeoutMs = 10000;

    explicit WebSite(WebPages pages) : m_pages(std::move(pages)) {}

    bool Listen(const std::string& host, uint16_t port);
    uint16_t Port() const { return m_port; }
    bool IsListening() const { return m_listener.IsValid(); }

    // Adds the listener, then each connection, to the poll set; Serve reads
    // the same entries after the wait.
    void AddToPoll(platform::PollSet& poll);
    void Serve(const platform::PollSet& poll, int64_t steadyMs, int64_t utcSeconds);
    void Close();

private:
    struct WebClient {
        ClientSession session;
        std::string head;
        bool answered = false;
        int64_t deadlineMs = 0;
    };

    void Accept(int64_t steadyMs);
    void Read(WebClient& client, int64_t utcSeconds);
    void Respond(WebClient& client, const HttpAnswer& answer);

    WebPages m_pages;
    platform::TcpListener m_listener;
    std::vector<std::unique_ptr<WebClient>> m_clients;
    uint16_t m_port = 0;
    // The poll index of the listener in the last AddToPoll.
    size_t m_firstPollIndex = 0;
};

}  // namespace ownserver
