#include "services/kqocomm/server/comm_service.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/net/poll_set.h"
#include "platform/base/process/current_process.h"
#include "services/kqocomm/codec/entitlement_requests.h"
#include "services/kqocomm/codec/handshake.h"
#include "services/kqocomm/codec/requests.h"
#include "services/serving/client_turns.h"

namespace kqocomm {
namespace {

constexpr int kPassMs = 10;
constexpr size_t kReadChunk = 64 * 1024;
// Reading stops for a pass after this much, so one busy client cannot starve the others.
constexpr size_t kReadPerPass = 1u << 20;
// A client's bytes read and not yet served (or the one message that is
// longer). Reading goes on while a client that does not read is not served:
// what reached the service is handled even if the client hangs up, while
// bytes it wrote that wait in its own socket are thrown away when it closes
// over replies it did not read.
constexpr size_t kMostUnservedBytes = 2u << 20;
// A client is served no further while this much is queued for it: its
// requests wait, not replies in memory.
constexpr size_t kMostQueuedWhileServing = 256u << 10;
// One client's slice of a pass: this many messages, or the first whose
// replies pass this many bytes, so a busy client cannot starve the others.
constexpr int kMessagesPerSlice = 32;
constexpr size_t kSliceBytes = 64u << 10;
// What a client's socket holds of its replies. Kept fixed: a system that
// gives sockets megabytes would hide that a client does not read, and then
// it would never count as behind.
constexpr int kSocketSendBuffer = 256 << 10;
// Time of a pass spent on requests before the loop turns to accepting,
// reading and writing again. One answer in progress is always finished.
constexpr std::chrono::milliseconds kServeBudget{20};
constexpr std::array<uint8_t, 4> kServiceAddress{127, 0, 0, 1};
// Connections the system holds for the loop between two passes: a burst of
// them finds room rather than waiting a second to try again.
constexpr int kListenBacklog = 128;
constexpr int32_t kTypeParameters = 993;
// Parameters of message 993 and the words each takes besides its name.
constexpr int32_t kParameterTickRate = 1;
constexpr int32_t kParameterTickBacklog = 2;

serving::Logon HelloOf(const ClientConnection& client) {
    if (client.greeted) return serving::Logon::Done;
    const size_t next = client.reader.NextLength();
    return next > 0 && client.reader.Buffered() >= next ? serving::Logon::Waiting
                                                        : serving::Logon::NotSent;
}

bool Servable(const ClientConnection& client) {
    return !client.closeAfterFlush && client.Queued() <= kMostQueuedWhileServing;
}

bool RoomToRead(const ClientConnection& client) {
    return !client.closeAfterFlush && !client.sentAll &&
           client.reader.Buffered() < std::max(kMostUnservedBytes, client.reader.NextLength());
}

// Called after a flush: bytes left queued are bytes its socket would not
// take. A client that asks much and never reads is behind this way after its
// first few slices, long before it is too far behind to be served, so a
// newcomer at the limit can take its place at once.
void NoteWhetherBehind(ClientConnection& client, int64_t nowMs) {
    if (client.Queued() == 0)
        client.fullSinceMs.reset();
    else if (!client.fullSinceMs)
        client.fullSinceMs = nowMs;
}

}  // namespace

CommService::CommService(ServiceConfig config, std::unique_ptr<market::MarketData> marketData,
                         ServiceClock clock)
    : m_config(std::move(config)),
      m_market(std::move(marketData)),
      m_clock(std::move(clock)),
      m_answers(*m_market, m_clock, m_config.compression),
      m_processId(platform::CurrentProcessId()) {
    m_log.SetFile(m_config.requestLogFile);
}

bool CommService::Listen() {
    if (!m_listener.Listen(m_config.host, m_config.port, kListenBacklog)) return false;
    m_port = static_cast<int32_t>(m_listener.Port());
    return true;
}

void CommService::Run() {
    m_exitRequested = false;
    // Unlimited tick rates are for load tests: the loop then never waits.
    const int passMs = m_config.ticksPerSecond > 0 ? kPassMs : 0;
    while (!m_stop && !m_exitRequested) RunPass(passMs);
    // Refusing before the clients hear of the end: one that reconnects at
    // once is not parked in the closing listener's backlog.
    m_listener.Close();
    for (auto& client : m_clients) client->Flush();
    m_clients.clear();
}

std::future<void> CommService::Post(std::function<void()> command) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ready = done->get_future();
    std::lock_guard lock(m_commandsMutex);
    m_commands.push_back([command = std::move(command), done] {
        command();
        done->set_value();
    });
    return ready;
}

std::future<void> CommService::SendNotice(const Notice& notice) {
    return Post([this, notice] {
        for (auto& client : m_clients)
            if (client->greeted) SendNotice(*client, notice);
    });
}

std::future<void> CommService::InjectFault(FaultKind kind, int stallMs) {
    return Post([this, kind, stallMs] { CommitOnEveryClient(kind, stallMs); });
}

void CommService::RunCommands() {
    std::vector<std::function<void()>> commands;
    {
        std::lock_guard lock(m_commandsMutex);
        commands.swap(m_commands);
    }
    for (const auto& command : commands) command();
    if (m_faultRequested.exchange(false))
        CommitOnEveryClient(m_config.fault.kind, m_config.fault.stallMs);
}

void CommService::RunPass(int timeoutMs) {
    RunCommands();
    int64_t nowMs = m_clock.steadyMs();
    platform::PollSet poll;
    poll.Add(m_listener.Handle(), m_listener.Accepting() && RoomForNewcomer(), false);
    // A client stalled, or one the pass would neither read nor write (one that
    // has sent all it will, say), is left out of the wait altogether (an
    // invalid handle keeps the entries in step): a socket that can only
    // report its hang-up would end every wait at once.
    for (const auto& client : m_clients) {
        const bool read = RoomToRead(*client);
        const bool write = client->Queued() > 0;
        const bool watched = !client->Stalled(nowMs) && (read || write);
        poll.Add(watched ? client->socket.Handle() : platform::kNoSocket, read, write);
    }
    if (poll.Wait(m_moreToServe ? 0 : timeoutMs) < 0) return;
    nowMs = m_clock.steadyMs();
    for (size_t i = 0; i < m_clients.size(); ++i) {
        ClientConnection& client = *m_clients[i];
        if (client.Stalled(nowMs)) continue;
        if (poll.IsReadable(i + 1) || poll.HasFailed(i + 1)) ReadClient(client);
    }
    if (poll.IsReadable(0)) AcceptClients();
    TendClientsWithoutHello(nowMs);
    ServeHandshakes();
    m_moreToServe = ServeRequests(nowMs);
    CheckScheduledFaults(nowMs);
    StreamTicks();
    for (auto& client : m_clients) {
        FlushTicks(*client);
        FlushClient(*client, nowMs);
        NoteWhetherBehind(*client, nowMs);
        if (client->Finished()) client->closing = true;
    }
    std::erase_if(m_clients, [](const auto& client) { return client->closing; });
}

void CommService::FlushClient(ClientConnection& client, int64_t nowMs) {
    if (client.Stalled(nowMs) || client.unreachable) return;
    if (!client.Flush()) {
        // A client that hangs up with replies unread resets the connection,
        // and the write finds out before any read does; what it sent before
        // it went is still in the socket, and is read and handled all the
        // same, unless it was being dropped on purpose.
        client.WriteFailed();
        return;
    }
    // A client dropped on purpose leaves once it has read all that was queued for it, or
    // once it has had long enough.
    if (!client.closeAfterFlush || (client.Queued() > 0 && nowMs < client.closeDeadlineMs)) return;
    // What it sent meanwhile is read first: closing over unread bytes would reset the
    // connection, and the client could lose the cut message before it reads it.
    uint8_t buffer[kReadChunk];
    while (client.socket.Read(buffer, sizeof buffer).status == platform::IoStatus::Ok) {
    }
    client.closing = true;
}

void CommService::AcceptClients() {
    // Whom a newcomer displaces depends on what the others have sent, also
    // since the pass's wait: a hello that came just now keeps its place.
    for (auto& client : m_clients)
        if (HelloOf(*client) == serving::Logon::NotSent) ReadClient(*client);
    // A connection nobody can make room for waits in the listener's backlog
    // (its system holds it) until a place frees or a client stops reading.
    while (RoomForNewcomer()) {
        platform::TcpSocket socket = m_listener.Accept();
        if (!socket.IsValid()) return;
        serving::MakeRoomForNewcomer(m_clients, m_config.maxClients, DisplacingNow(), HelloOf);
        socket.SetNoDelay(true);
        socket.SetSendBuffer(kSocketSendBuffer);
        auto client = std::make_unique<ClientConnection>();
        client->id = m_nextClientId++;
        const uint32_t address = socket.PeerAddressBytes();
        for (int i = 0; i < 4; ++i) client->address[i] = static_cast<uint8_t>(address >> (8 * i));
        client->port = socket.PeerPort();
        client->socket = std::move(socket);
        client->connectedMs = m_clock.steadyMs();
        client->tickBacklogBytes = m_config.tickBacklogBytes;
        m_clients.push_back(std::move(client));
        // Its hello is often there already: read now, served this pass.
        ReadClient(*m_clients.back());
    }
}

bool CommService::RoomForNewcomer() const {
    return serving::RoomForNewcomer(m_clients, m_config.maxClients, DisplacingNow(), HelloOf);
}

serving::Displacing CommService::DisplacingNow() const {
    // A silent client may be one that connects asynchronously: it speaks
    // only when asked, so its grace runs until it has had time to answer.
    return {m_clock.steadyMs(), HelloGraceMs(m_config)};
}

void CommService::ReadClient(ClientConnection& client) {
    uint8_t buffer[kReadChunk];
    for (size_t total = 0; total < kReadPerPass && !client.closing && RoomToRead(client);) {
        const platform::IoResult result = client.socket.Read(buffer, sizeof buffer);
        if (result.status == platform::IoStatus::WouldBlock) break;
        if (result.status != platform::IoStatus::Ok) {
            // Its end (or a reset, which comes after all it sent): what is
            // framed still counts and is served in its turns before it goes.
            client.sentAll = true;
            break;
        }
        total += result.bytes;
        client.reader.Append(std::span(buffer, result.bytes));
    }
}

void CommService::ServeHandshakes() {
    for (auto& client : m_clients) {
        if (client->greeted || client->closing) continue;
        ServeFrame(*client);
        // A grant goes out at once, not after the pass's other work.
        if (client->greeted && !client->unreachable && !client->Flush()) client->WriteFailed();
    }
}

bool CommService::ServeRequests(int64_t nowMs) {
    return serving::ServeInTurns(
        m_clients,
        [&](ClientConnection& client) { return client.greeted && ServeSlice(client, nowMs); },
        kServeBudget);
}

bool CommService::ServeSlice(ClientConnection& client, int64_t nowMs) {
    const size_t queuedBefore = client.Queued();
    for (int served = 0; !client.closing && Servable(client) && !client.Stalled(nowMs); ++served) {
        if (served == kMessagesPerSlice || client.Queued() - queuedBefore >= kSliceBytes)
            return true;
        if (!ServeFrame(client)) return false;
    }
    return false;
}

bool CommService::ServeFrame(ClientConnection& client) {
    std::vector<uint8_t> frame;
    const FrameReader::Result framed = client.reader.Next(client.version, &frame);
    if (framed == FrameReader::Result::Frame) {
        HandleFrame(client, frame);
        return true;
    }
    if (framed == FrameReader::Result::Invalid) {
        std::fprintf(stderr, "kqocomm: client %d sent a message that cannot be framed; closing\n",
                     client.id);
        client.closing = true;
    }
    // A message cut short by its end never completes.
    if (client.sentAll) client.handledAll = true;
    return false;
}

void CommService::HandleFrame(ClientConnection& client, const std::vector<uint8_t>& frame) {
    if (IsNewFormat(frame)) return HandleNewFormat(client, frame);
    Message message;
    if (DecodeMessage(frame, client.version, &message) != DecodeStatus::Ok) {
        std::fprintf(stderr, "kqocomm: client %d sent an invalid message; closing\n", client.id);
        client.closing = true;
        return;
    }
    const auto body = RequestBody(message);
    m_log.Add({client.id, message.header.type, message.header.serviceCode, message.header.requestId,
               message.header.DescriptionText(), std::vector<uint8_t>(body.begin(), body.end())});
    if (!client.greeted) return HandleHello(client, message);
    switch (message.header.type) {
        case kTypeRequest:
            return HandleRequest(client, message);
        case kTypeDisconnect:
            client.closing = true;
            return;
        case kTypeHello:
            return HandleHello(client, message);  // a client handshaking again
        case kTypeExit:
            m_exitRequested = true;
            return;
        case kTypeParameters:
            return HandleParameters(client, message);
        default:
            return;  // echo (955), reports (986) and the like: logged only
    }
}

void CommService::HandleHello(ClientConnection& client, const Message& message) {
    Hello hello;
    if (!ParseHello(message, &hello)) {
        std::fprintf(stderr, "kqocomm: client %d did not start with a hello; closing\n", client.id);
        client.closing = true;
        return;
    }
    client.greeted = true;
    client.version = hello.version;
    GrantOptions grant;
    grant.versionText = m_config.versionText;
    grant.identity = m_config.identityGrant;
    grant.processId = m_processId;
    grant.servicePort = m_port;
    grant.clientAddress = client.address;
    grant.clientPort = client.port;
    client.Queue(EncodeGrant(grant));
    client.faultBaseMs = m_clock.steadyMs();
    client.messagesSinceFaultBase = 0;
    for (const Notice& notice : m_config.notices) SendNotice(client, notice);
}

void CommService::HandleRequest(ClientConnection& client, const Message& message) {
    const int32_t code = message.header.serviceCode;
    const int32_t requestId = message.header.requestId;
    if (code == kCodeClientInfo) return;  // a report about the client, logged only
    // Its answer could never reach it: the request is logged, and that is all.
    if (client.unreachable) return;
    if (m_config.refuseConnections)
        return Send(client, ReplyHeader(requestId, code, kStatusConnectionRefused), {});
    if (m_config.refusedCodes.count(code) > 0) return Send(client, Refusal(requestId));
    if (m_config.noDataCodes.count(code) > 0)
        return Send(client, ReplyHeader(requestId, code, kStatusNoData), {});
    switch (code) {
        case kCodeTickMonitor:
        case kCodeTickMonitorX:
        case kCodeTypedMonitor:
        case kCodeTypedMonitorX:
        case kCodeEnhancedMonitor:
            return AnswerMonitor(client, message);
        case kCodeResumeMonitor:
            return ResumeMonitors(client, message);
        case kCodeStopMonitor:
        case kCodeStopAll:
        case kCodeStopEnhanced:
            return StopMonitors(client, message);
        default:
            break;
    }
    const std::optional<Reply> reply = m_answers.Answer(message);
    Send(client, reply ? *reply : Refusal(requestId));
}

void CommService::HandleParameters(ClientConnection& client, const Message& message) {
    const auto setting = ParseParameterSetting(message);
    // Each parameter takes one value besides its name.
    if (!setting || setting->values.size() != 1 || setting->values[0] < 0) {
        std::fprintf(stderr, "kqocomm: client %d sent a parameter this service does not take\n",
                     client.id);
        return;
    }
    const int32_t value = setting->values[0];
    if (setting->name == kParameterTickRate) {
        client.ownTickRate = value;
    } else if (setting->name == kParameterTickBacklog) {
        client.tickBacklogBytes = std::min(static_cast<size_t>(value), m_config.tickBacklogBytes);
    } else {
        std::fprintf(stderr, "kqocomm: client %d sent the unknown parameter %d\n", client.id,
                     setting->name);
    }
}

void CommService::Send(ClientConnection& client, MsgHeader header, std::span<const uint8_t> body) {
    // A client being dropped on purpose gets nothing after the cut.
    if (client.closeAfterFlush) return;
    if (kFullHeaderSize + body.size() > static_cast<size_t>(kMaxMessageLength)) {
        // Every answer keeps within a client's largest message; this is the net under them.
        std::fprintf(stderr, "kqocomm: a reply of %zu bytes to client %d was refused\n",
                     body.size(), client.id);
        header = Refusal(header.requestId).header;
        body = {};
    }
    header.dstAddr = client.address;
    header.dstPort = client.port;
    header.srcAddr = kServiceAddress;
    header.srcPort = m_port;
    const bool compact = m_config.compactHeaders && client.version >= kFirstCompactVersion;
    client.Queue(EncodeMessage(header, body, compact));
    CountMessageForFault(client);
}

void CommService::SendNotice(ClientConnection& client, const Notice& notice) {
    Notice sent = notice;
    if (sent.words.empty())
        sent.words = DefaultNoticeWords(sent.code, kServiceAddress, m_port, m_processId);
    Send(client, NoticeMessage(sent, kServiceAddress, m_port, m_processId));
}

}  // namespace kqocomm
