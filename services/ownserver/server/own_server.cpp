#include "services/ownserver/server/own_server.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "services/market/calendar.h"
#include "services/ownserver/protocol/nibble_writer.h"
#include "services/ownserver/protocol/request_line.h"
#include "services/ownserver/protocol/text_replies.h"
#include "services/serving/client_turns.h"

namespace ownserver {
namespace {

constexpr int kPassMs = 10;
constexpr size_t kReadChunk = 64 * 1024;
// A client's bytes read and not yet served stay below this: beyond it the
// server reads no more from it until its lines are served.
constexpr size_t kMostPendingBytes = 64u << 10;
// One client's slice of a pass: this many lines, or the first line whose
// replies pass this many bytes, so a busy client cannot starve the others.
constexpr int kLinesPerPass = 32;
constexpr size_t kSliceBytes = 64u << 10;
// Time of a pass spent on requests before the loop turns to accepting,
// reading and writing again. One answer in progress is always finished.
constexpr std::chrono::milliseconds kServeBudget{20};
constexpr size_t kOverLongTextBytes = 100000;
// Connections the system holds for the loop between two passes: a burst of
// them finds room rather than waiting a second to try again.
constexpr int kListenBacklog = 128;

serving::Logon LogonOf(const ClientSession& client) {
    if (client.loggedOn) return serving::Logon::Done;
    // Lines before a logon are served with it, so any whole line counts.
    return client.reader.HoldsLine() ? serving::Logon::Waiting : serving::Logon::NotSent;
}

std::string BlockText(const std::vector<uint8_t>& block) {
    return {block.begin(), block.end()};
}

// One record (12.5 on 12/12/2025) as the faulty blocks carry it.
std::vector<uint8_t> SampleRecord() {
    NibbleWriter writer;
    writer.Stamp(20251212, 0, 0);
    writer.Value(12.5, true);
    return writer.Bytes();
}

}  // namespace

OwnServer::OwnServer(ServerConfig config, std::unique_ptr<market::MarketData> marketData,
                     market::MarketClock clock, size_t blockBytes)
    : m_config(std::move(config)),
      m_market(std::move(marketData)),
      m_clock(std::move(clock)),
      m_answers(*m_market, blockBytes),
      m_lists(*m_market, m_config.sendSectors),
      m_web(WebPages(*m_market, m_config.latestVersion)) {
    m_log.SetFile(m_config.requestLogFile);
}

bool OwnServer::Listen() {
    std::lock_guard lock(m_mutex);
    if (!m_listener.Listen(m_config.host, m_config.port, kListenBacklog)) return false;
    m_port = m_listener.Port();
    const uint16_t webPort = m_config.port == 0 ? 0 : m_config.httpPort;
    if (!m_web.Listen(m_config.host, webPort)) {
        std::fprintf(stderr, "ownserver: cannot listen for web pages on %s:%u\n",
                     m_config.host.c_str(), webPort);
    }
    ++m_generation;
    return true;
}

uint16_t OwnServer::WebPort() const {
    std::lock_guard lock(m_mutex);
    return m_web.IsListening() ? m_web.Port() : 0;
}

std::string OwnServer::UpgradeUrl() const {
    std::lock_guard lock(m_mutex);
    return UpgradeUrlLocked();
}

std::string OwnServer::UpgradeUrlLocked() const {
    if (!m_config.upgradeUrl.empty() || !m_web.IsListening()) return m_config.upgradeUrl;
    const std::string host = m_config.host == "0.0.0.0" ? "127.0.0.1" : m_config.host;
    return "http://" + host + ":" + std::to_string(m_web.Port()) + "/upgrade/Fetchwell";
}

size_t OwnServer::LoggedOnClients() const {
    std::lock_guard lock(m_mutex);
    size_t count = 0;
    for (const auto& client : m_clients) count += client->loggedOn && !client->closing;
    return count;
}

size_t OwnServer::Connections() const {
    std::lock_guard lock(m_mutex);
    return serving::OpenClients(m_clients);
}

void OwnServer::Run() {
    std::unique_lock lock(m_mutex);
    m_nextBreadthMs = m_clock.steadyMs() + kBreadthIntervalMs;
    bool moreLines = false;
    while (!m_stopRequested) {
        platform::PollSet poll;
        BuildPoll(poll);
        m_web.AddToPoll(poll);
        const uint64_t generation = m_generation;
        lock.unlock();
        const int ready = poll.Wait(moreLines ? 0 : kPassMs);
        lock.lock();
        if (ready > 0 && generation == m_generation) ServeReadiness(poll);
        m_web.Serve(poll, m_clock.steadyMs(), m_clock.utcSeconds());
        CloseSilentClients(m_clock.steadyMs());
        ServeLogons();
        moreLines = ServeRequests();
        SendBreadthWhenDue();
        FlushAndPrune(m_clock.steadyMs());
    }
    CloseAll();
}

void OwnServer::BuildPoll(platform::PollSet& poll) const {
    poll.Add(m_listener.Handle(), m_listener.Accepting() && RoomForNewcomer(), false);
    for (const auto& client : m_clients) {
        const bool wantRead = !client->closing && !client->sentAll &&
                              client->Queued() <= kMostQueuedBytes &&
                              client->reader.PendingBytes() < kMostPendingBytes;
        poll.Add(client->socket.Handle(), wantRead, client->Queued() > 0);
    }
}

void OwnServer::ServeReadiness(const platform::PollSet& poll) {
    for (size_t i = 0; i < m_clients.size(); ++i)
        if (poll.IsReadable(i + 1) || poll.HasFailed(i + 1)) ReadClient(*m_clients[i]);
    if (m_listener.IsValid() && poll.IsReadable(0)) AcceptClients();
}

void OwnServer::AcceptClients() {
    // Whom a newcomer displaces depends on what the others have sent, also
    // since the pass's wait: a logon that came just now keeps its place.
    for (auto& client : m_clients)
        if (LogonOf(*client) == serving::Logon::NotSent) ReadClient(*client);
    // A connection nobody can make room for waits in the listener's backlog
    // (its system holds it) until a place frees or a client stops reading.
    while (RoomForNewcomer()) {
        platform::TcpSocket socket = m_listener.Accept();
        if (!socket.IsValid()) return;
        serving::MakeRoomForNewcomer(m_clients, m_config.maxClients, DisplacingNow(), LogonOf);
        socket.SetNoDelay(true);
        auto client = std::make_unique<ClientSession>();
        client->id = m_nextClientId++;
        client->socket = std::move(socket);
        client->connectedMs = client->heardMs = m_clock.steadyMs();
        m_clients.push_back(std::move(client));
        // Its logon is often there already: read now, served this pass.
        ReadClient(*m_clients.back());
    }
}

bool OwnServer::RoomForNewcomer() const {
    return serving::RoomForNewcomer(m_clients, m_config.maxClients, DisplacingNow(), LogonOf);
}

serving::Displacing OwnServer::DisplacingNow() const {
    return {m_clock.steadyMs(), m_config.logonGraceMs};
}

void OwnServer::CloseSilentClients(int64_t nowMs) {
    for (auto& client : m_clients) {
        if (client->loggedOn || client->closing) continue;
        if (nowMs - client->connectedMs >= m_config.logonTimeoutMs ||
            nowMs - client->heardMs >= m_config.idleTimeoutMs)
            client->closing = true;
    }
}

void OwnServer::ReadClient(ClientSession& client) {
    uint8_t buffer[kReadChunk];
    while (!client.closing && !client.sentAll && client.reader.PendingBytes() < kMostPendingBytes) {
        const platform::IoResult result = client.socket.Read(buffer, sizeof buffer);
        if (result.status == platform::IoStatus::WouldBlock) return;
        if (result.status != platform::IoStatus::Ok) {
            // Its end (or a reset, which comes after all it sent): the lines
            // taken still count and are served in their turns before it goes.
            client.sentAll = true;
            return;
        }
        client.heardMs = m_clock.steadyMs();
        if (!client.reader.Append(std::span(buffer, result.bytes))) {
            std::fprintf(stderr, "ownserver: connection %d sent a line over %zu bytes; closing\n",
                         client.id, kMostLineBytes);
            client.closing = true;
            return;
        }
    }
}

void OwnServer::ServeLogons() {
    for (auto& client : m_clients) {
        if (client->loggedOn) continue;
        for (int served = 0; served < kLinesPerPass && !client->loggedOn && !client->closing;
             ++served) {
            const auto line = client->NextLine();
            if (!line) break;
            HandleLine(*client, *line);
        }
        // An accepted logon goes out at once, not after the pass's other work.
        if (client->loggedOn && !client->unreachable && !client->Flush()) client->MarkUnreachable();
    }
}

bool OwnServer::ServeRequests() {
    return serving::ServeInTurns(
        m_clients, [this](ClientSession& client) { return client.loggedOn && ServeSlice(client); },
        kServeBudget);
}

bool OwnServer::ServeSlice(ClientSession& client) {
    const size_t queuedBefore = client.Queued();
    for (int served = 0; !client.closing && client.Queued() <= kMostQueuedBytes; ++served) {
        if (served == kLinesPerPass || client.Queued() - queuedBefore >= kSliceBytes) return true;
        const auto line = client.NextLine();
        if (!line) return false;
        HandleLine(client, *line);
    }
    return false;
}

void OwnServer::HandleLine(ClientSession& client, const std::string& line) {
    const auto request = SplitRequestLine(line);
    const bool answered = request && Answer(client, request->verb, request->payload);
    m_log.Add({client.id, line, answered});
}

bool OwnServer::Answer(ClientSession& client, const std::string& verb, const std::string& payload) {
    if (verb == "LOU") {
        client.closing = true;
        return false;
    }
    // Nothing reaches an unreachable client: its lines are only logged.
    if (m_withholding || client.unreachable) return false;
    if (verb == "LIN") {
        Logon(client, payload);
        return true;
    }
    // Until a logon is accepted, requests are only logged.
    if (!client.loggedOn) return false;
    if (verb == "DBR") {
        const auto request = ParseDataRequest(payload);
        if (!request) return false;
        std::vector<Reply> replies = m_answers.Answer(*request, m_clock.utcSeconds());
        if (m_cutAfterBlocks > 0 && replies.size() > m_cutAfterBlocks) {
            replies.resize(std::exchange(m_cutAfterBlocks, 0));
            client.closing = true;
            m_listener.Close();
        }
        for (const Reply& reply : replies) QueueReply(client, reply);
        return true;
    }
    if (verb == "DAR") {
        const auto request = ParseListRequest(payload);
        if (!request) return false;
        for (const Reply& reply : m_lists.Answer(*request, m_clock.utcSeconds()))
            QueueReply(client, reply);
        return true;
    }
    return false;
}

void OwnServer::Logon(ClientSession& client, const std::string& payload) {
    const auto logon = ParseLogonRequest(payload);
    const auto account = logon ? m_config.users.find(logon->user) : m_config.users.end();
    if (account == m_config.users.end() || account->second != logon->password) {
        client.loggedOn = false;
        QueueReply(client, {"LRE", LogonRefusedBody(logon ? "Invalid user name or password"
                                                          : "Malformed logon request")});
        client.closing = true;
        return;
    }
    client.loggedOn = true;
    const int64_t utcSeconds = m_clock.utcSeconds();
    const market::LocalMoment now = market::ToLocalMoment(utcSeconds);
    QueueReply(client,
               {"LRE", LogonAcceptedBody({logon->user, client.id, now.date, now.secondsOfDay,
                                          m_config.latestVersion, m_config.oldestVersion,
                                          UpgradeUrlLocked(), m_config.statusText})});
    if (!m_config.message.empty()) QueueReply(client, {"XBD", ServerMessageBody(m_config.message)});
    QueueReply(client, {"XZD", BreadthBody(m_answers.MarketBreadth(utcSeconds))});
}

void OwnServer::QueueReply(ClientSession& client, const Reply& reply) {
    client.Queue(ReplyHead(reply.code, client.id, ++client.replies));
    client.Queue(reply.body);
}

void OwnServer::Push(const Reply& reply) {
    for (auto& client : m_clients)
        if (client->loggedOn && !client->closing && client->Queued() <= kMostQueuedBytes)
            QueueReply(*client, reply);
}

void OwnServer::SendBreadthWhenDue() {
    const int64_t now = m_clock.steadyMs();
    if (now < m_nextBreadthMs) return;
    m_nextBreadthMs = now + kBreadthIntervalMs;
    const int64_t utcSeconds = m_clock.utcSeconds();
    // The market moves on between reports, as it does for a feed's watchers.
    m_market->AdvanceTo(now, utcSeconds, m_market->Securities());
    Push({"XZD", BreadthBody(m_answers.MarketBreadth(utcSeconds))});
}

void OwnServer::FlushAndPrune(int64_t nowMs) {
    for (auto& client : m_clients) {
        // A client that hangs up with replies unread resets the connection,
        // and a write may find out before a read does; the lines it sent
        // before it went are still in the socket, and are read and handled
        // all the same.
        if (!client->unreachable && !client->Flush()) client->MarkUnreachable();
        if (client->Queued() <= kMostQueuedBytes)
            client->fullSinceMs.reset();
        else if (!client->fullSinceMs)
            client->fullSinceMs = nowMs;
        if (client->Finished()) client->closing = true;
    }
    std::erase_if(m_clients, [](const auto& client) { return client->closing; });
}

void OwnServer::CloseAll() {
    for (auto& client : m_clients) client->Flush();
    m_clients.clear();
    m_listener.Close();
    m_web.Close();
    ++m_generation;
}

void OwnServer::PushForcedLogout() {
    std::lock_guard lock(m_mutex);
    Push({"FLOU", "\r"});
}

void OwnServer::PushForcedExit() {
    std::lock_guard lock(m_mutex);
    Push({"FEX", "\r"});
}

void OwnServer::PushMessage(std::string_view text) {
    std::lock_guard lock(m_mutex);
    Push({"XBD", ServerMessageBody(text)});
}

void OwnServer::PushStatus(std::string_view text) {
    std::lock_guard lock(m_mutex);
    Push({"XSTAT", StatusBody(text)});
}

void OwnServer::PushBreadth() {
    std::lock_guard lock(m_mutex);
    Push({"XZD", BreadthBody(m_answers.MarketBreadth(m_clock.utcSeconds()))});
}

void OwnServer::WithholdReplies(bool on) {
    std::lock_guard lock(m_mutex);
    m_withholding = on;
}

void OwnServer::SendFaultyReply(FaultyReply fault, int64_t key) {
    std::lock_guard lock(m_mutex);
    const auto id = static_cast<uint32_t>(key) & 0xFFFFFF;
    const std::vector<uint8_t> record = SampleRecord();
    for (auto& client : m_clients) {
        if (!client->loggedOn || client->closing) continue;
        switch (fault) {
            case FaultyReply::MalformedText:
                client->Queue(std::string(40, 'Z') + "," + std::string(40, '9') +
                              ",x|not,numbers,at,all\r");
                break;
            case FaultyReply::OverLongText:
                QueueReply(*client,
                           {"XBD", ServerMessageBody(std::string(kOverLongTextBytes, 'A'))});
                break;
            case FaultyReply::TruncatedBlock: {
                const std::string block =
                    BlockText(FramedBlock(id, kBlockHasData | kBlockIsLast, 1, record));
                QueueReply(*client, {"DSB", block.substr(0, 2 + kBlockHeadBytes)});
                client->closing = true;
                break;
            }
            case FaultyReply::CountsPastLength:
                QueueReply(
                    *client,
                    {"DSB", BlockText(FramedBlock(id, kBlockHasData | kBlockIsLast, 100, record))});
                break;
        }
    }
}

void OwnServer::CutNextAnswer(size_t blocks) {
    std::lock_guard lock(m_mutex);
    m_cutAfterBlocks = blocks;
}

void OwnServer::DropConnections() {
    std::lock_guard lock(m_mutex);
    m_clients.clear();
    ++m_generation;
}

void OwnServer::Stop() {
    std::lock_guard lock(m_mutex);
    // No longer listening before any client hears of the stop: a client that
    // reconnects at once must be refused, not parked in the old listener's
    // backlog and reset with it.
    m_listener.Close();
    m_clients.clear();
    ++m_generation;
}

bool OwnServer::Restart() {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    return m_listener.Listen(m_config.host, m_port, kListenBacklog);
}

}  // namespace ownserver
