/*
 * Serves the web connections from a poll loop. Each pass calls AddToPoll, waits, then calls Serve
 * with the same set, because Serve finds a client's entry by its place after the listener. Bytes
 * gather in a client's head until it is whole, too long or late; Respond then queues the one
 * answer, and the connection closes once that is sent.
 */
#include "services/ownserver/web/web_site.h"

#include <algorithm>

namespace ownserver {
namespace {

constexpr size_t kPageReadChunk = 4096;

HttpAnswer Refusal(int status, const char* text) {
    return {status, "text/plain; charset=ISO-8859-1", std::string(text) + "\n"};
}

}  // namespace

bool WebSite::Listen(const std::string& host, uint16_t port) {
    if (!m_listener.Listen(host, port)) return false;
    m_port = m_listener.Port();
    return true;
}

void WebSite::AddToPoll(platform::PollSet& poll) {
    m_firstPollIndex = poll.Add(m_listener.Handle(), m_listener.Accepting(), false);
    for (const auto& client : m_clients) {
        // Writing is asked for only while bytes are queued; an idle socket is nearly always
        // writable and would end every wait at once.
        poll.Add(client->session.socket.Handle(), !client->answered, client->session.Queued() > 0);
    }
}

void WebSite::Serve(const platform::PollSet& poll, int64_t steadyMs, int64_t utcSeconds) {
    for (size_t i = 0; i < m_clients.size(); ++i) {
        const size_t index = m_firstPollIndex + 1 + i;
        if (index >= poll.Size()) break;
        WebClient& client = *m_clients[i];
        // A failed socket is read too, so that Read meets the error and marks the client closing.
        if (!client.answered && (poll.IsReadable(index) || poll.HasFailed(index)))
            Read(client, utcSeconds);
    }
    // Accepting comes after the reads because new clients have no entry in this poll set.
    if (m_listener.IsValid() && m_firstPollIndex < poll.Size() && poll.IsReadable(m_firstPollIndex))
        Accept(steadyMs);
    for (auto& client : m_clients) {
        if (!client->answered && steadyMs >= client->deadlineMs)
            Respond(*client, Refusal(408, "Request Timeout"));
        if (!client->session.Flush()) client->session.closing = true;
        // Answered and sent: HTTP/1.0 closes.
        if (client->answered && client->session.Queued() == 0) client->session.closing = true;
    }
    // Erased last, since removing a client earlier would shift the places the poll indexes rest
    // on.
    std::erase_if(m_clients, [](const auto& client) { return client->session.closing; });
}

void WebSite::Accept(int64_t steadyMs) {
    for (;;) {
        platform::TcpSocket socket = m_listener.Accept();
        if (!socket.IsValid()) return;
        // At the limit the new socket is dropped as it leaves scope, and the loop goes on to drain
        // the other waiting connections.
        if (m_clients.size() >= kMostWebClients) continue;
        auto client = std::make_unique<WebClient>();
        client->session.socket = std::move(socket);
        client->deadlineMs = steadyMs + kHeadTimeoutMs;
        m_clients.push_back(std::move(client));
    }
}

void WebSite::Read(WebClient& client, int64_t utcSeconds) {
    char buffer[kPageReadChunk];
    while (!client.answered) {
        const platform::IoResult result = client.session.socket.Read(buffer, sizeof buffer);
        if (result.status == platform::IoStatus::WouldBlock) return;
        if (result.status != platform::IoStatus::Ok || result.bytes == 0) {
            client.session.closing = true;
            return;
        }
        // Only what may still end the head is kept.
        const size_t room =
            kMostHttpHeadBytes + 1 - std::min(client.head.size(), kMostHttpHeadBytes);
        // One byte over the limit is kept to tell a head that is too long from one still growing:
        // with 8000 bytes held, room is 193, and 8193 without an end bring the 431.
        client.head.append(buffer, std::min<size_t>(result.bytes, room));
        if (const auto end = FindHttpHeadEnd(client.head)) {
            const auto request = ParseHttpHead(std::string_view(client.head).substr(0, *end));
            Respond(client,
                    request ? m_pages.Answer(*request, utcSeconds) : Refusal(400, "Bad Request"));
        } else if (client.head.size() > kMostHttpHeadBytes) {
            Respond(client, Refusal(431, "Request Header Fields Too Large"));
        }
    }
}

void WebSite::Respond(WebClient& client, const HttpAnswer& answer) {
    // Ends Read's loop and keeps later passes from reading this client or timing it out.
    client.answered = true;
    client.head.clear();
    client.session.Queue(HttpResponseBytes(answer));
}

void WebSite::Close() {
    // One last try to send; whatever is still queued after it is dropped with the client.
    for (auto& client : m_clients) client->session.Flush();
    m_clients.clear();
    m_listener.Close();
}

}  // namespace ownserver
