#include "services/kqocomm/server/comm_service.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include "platform/base/net/poll_set.h"
#include "services/kqocomm/codec/handshake.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/server/history_runs.h"
#include "services/market/calendar.h"

namespace kqocomm {
namespace {

constexpr int kPassMs = 10;
constexpr size_t kReadChunk = 64 * 1024;
// Reading stops for a pass after this much, so one busy client cannot starve the others.
constexpr size_t kReadPerPass = 1u << 20;
// Tick messages stay small enough for a client's first receive buffer.
constexpr size_t kTicksPerMessage = 1600;
// Replies stay below the largest message a client takes (2 MiB and a header):
// 12 bytes a history point, 48 a compact intraday bar.
constexpr size_t kMaxReplyPoints = 2u * 1024 * 1024 / 12 - 64;
constexpr size_t kMaxReplyBars = 2u * 1024 * 1024 / 48 - 64;
constexpr int64_t kMaxIntradayDays = 62;
constexpr size_t kMaxMonitorsPerClient = 100000;
// A client that sends without reading is read no further while this much is
// queued for it: its requests wait in its socket, not as replies in memory.
constexpr size_t kMostQueuedWhileReading = 8u << 20;
// Monitor ids stay below the bit that marks extended tick records.
constexpr int32_t kMonitorIdLimit = 0x08000000;

// A replay file may give any delay; one too long to reach is never due
// rather than an overflow.
int64_t DueTime(int64_t nowMs, int64_t delayMs) {
    const int64_t latest = std::numeric_limits<int64_t>::max();
    return delayMs > latest - nowMs ? latest : nowMs + delayMs;
}

}  // namespace

CommService::CommService(ServiceConfig config, std::unique_ptr<market::MarketData> marketData,
                         ServiceClock clock)
    : m_config(std::move(config)), m_market(std::move(marketData)), m_clock(std::move(clock)) {
    m_log.SetFile(m_config.requestLogFile);
}

bool CommService::Listen() {
    if (!m_listener.Listen(m_config.host, m_config.port)) return false;
    m_port = static_cast<int32_t>(m_listener.Port());
    return true;
}

void CommService::Run() {
    m_exitRequested = false;
    // Unlimited tick rates are for load tests: the loop then never waits.
    const int passMs = m_config.ticksPerSecond > 0 ? kPassMs : 0;
    while (!m_stop && !m_exitRequested) RunPass(passMs);
    for (auto& client : m_clients) client->Flush();
    m_clients.clear();
    m_listener.Close();
}

void CommService::RunPass(int timeoutMs) {
    platform::PollSet poll;
    poll.Add(m_listener.Handle(), true, false);
    for (const auto& client : m_clients)
        poll.Add(client->socket.Handle(), client->Queued() <= kMostQueuedWhileReading,
                 client->Queued() > 0);
    if (poll.Wait(timeoutMs) < 0) return;
    for (size_t i = 0; i < m_clients.size(); ++i) {
        ClientConnection& client = *m_clients[i];
        HandleFrames(client);  // those left over while its queue was full
        if (poll.IsReadable(i + 1) || poll.HasFailed(i + 1)) ReadClient(client);
    }
    if (poll.IsReadable(0)) AcceptClients();
    StreamTicks();
    for (auto& client : m_clients) {
        FlushTicks(*client);
        if (!client->Flush()) client->closing = true;
    }
    std::erase_if(m_clients, [](const auto& client) { return client->closing; });
}

void CommService::AcceptClients() {
    for (;;) {
        platform::TcpSocket socket = m_listener.Accept();
        if (!socket.IsValid()) return;
        socket.SetNoDelay(true);
        auto client = std::make_unique<ClientConnection>();
        client->id = m_nextClientId++;
        const uint32_t address = socket.PeerAddressBytes();
        for (int i = 0; i < 4; ++i) client->address[i] = static_cast<uint8_t>(address >> (8 * i));
        client->port = socket.PeerPort();
        client->socket = std::move(socket);
        m_clients.push_back(std::move(client));
    }
}

void CommService::ReadClient(ClientConnection& client) {
    uint8_t buffer[kReadChunk];
    for (size_t total = 0;
         total < kReadPerPass && !client.closing && client.Queued() <= kMostQueuedWhileReading;) {
        const platform::IoResult result = client.socket.Read(buffer, sizeof buffer);
        if (result.status == platform::IoStatus::WouldBlock) break;
        if (result.status != platform::IoStatus::Ok) {
            client.closing = true;
            break;
        }
        total += result.bytes;
        client.reader.Append(std::span(buffer, result.bytes));
        HandleFrames(client);
    }
}

void CommService::HandleFrames(ClientConnection& client) {
    std::vector<uint8_t> frame;
    FrameReader::Result framed = FrameReader::Result::NeedMore;
    while (!client.closing && client.Queued() <= kMostQueuedWhileReading &&
           (framed = client.reader.Next(client.version, &frame)) == FrameReader::Result::Frame)
        HandleFrame(client, frame);
    if (framed != FrameReader::Result::Invalid) return;
    std::fprintf(stderr, "kqocomm: client %d sent a message that cannot be framed; closing\n",
                 client.id);
    client.closing = true;
}

void CommService::HandleFrame(ClientConnection& client, const std::vector<uint8_t>& frame) {
    if (IsNewFormat(frame)) {
        // The second message format (subscriptions this service does not
        // offer) is logged and passed over; the connection stays.
        m_log.Add({client.id, -1, -1, -1, "new-format message", frame});
        return;
    }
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
        default:
            return;  // administrative messages this service has no use for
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
    // Clients only keep this word; the connection number stands in for a process id.
    grant.processId = client.id;
    grant.servicePort = m_port;
    grant.clientAddress = client.address;
    grant.clientPort = client.port;
    const std::vector<uint8_t> bytes = EncodeGrant(grant);
    client.Queue(bytes);
}

void CommService::HandleRequest(ClientConnection& client, const Message& message) {
    switch (message.header.serviceCode) {
        case kCodeHeaderX:
            return AnswerHeaders(client, message);
        case kCodeTickMonitor:
        case kCodeTickMonitorX:
            return AnswerMonitor(client, message);
        case kCodeStopMonitor:
        case kCodeStopAll:
            return StopMonitors(client, message);
        case kCodeFullHistory:
            return AnswerHistory(client, message);
        case kCodeTimeSeries:
            return AnswerTimeSeries(client, message);
        case kCodeClientInfo:
            return;  // a report about the client, logged only
        default:
            return RefuseUnknown(client, message);
    }
}

void CommService::Send(ClientConnection& client, MsgHeader header, std::span<const uint8_t> body) {
    header.dstAddr = client.address;
    header.dstPort = client.port;
    header.srcAddr = {127, 0, 0, 1};
    header.srcPort = m_port;
    const bool compact = m_config.compactHeaders && client.version >= kFirstCompactVersion;
    const std::vector<uint8_t> bytes = EncodeMessage(header, body, compact);
    client.Queue(bytes);
}

void CommService::RefuseUnknown(ClientConnection& client, const Message& message) {
    // Type 953 with service code -1 tells the client its request is not served.
    MsgHeader header;
    header.type = kTypeDisconnect;
    header.requestId = message.header.requestId;
    header.serviceCode = -1;
    Send(client, header, {});
}

void CommService::AnswerHeaders(ClientConnection& client, const Message& message) {
    const auto request = ParseHeaderRequest(message);
    if (!request) return RefuseUnknown(client, message);
    std::vector<QuoteSnapshot> quotes;
    for (const std::string& security : request->securities)
        quotes.push_back(m_market->Quote(security, m_clock.utcSeconds()));
    Send(client, ReplyHeader(message.header.requestId, kCodeHeaderX, kStatusOk),
         HeaderReplyBody(quotes));
}

int32_t CommService::NextMonitorId() {
    const int32_t id = m_nextMonitorId;
    m_nextMonitorId = m_nextMonitorId + 1 >= kMonitorIdLimit ? 1 : m_nextMonitorId + 1;
    return id;
}

void CommService::AnswerMonitor(ClientConnection& client, const Message& message) {
    const auto request = ParseMonitorRequest(message);
    // A client that never stops its monitors is refused more, not fed forever.
    if (!request || client.monitors.size() >= kMaxMonitorsPerClient)
        return RefuseUnknown(client, message);
    std::vector<int32_t> ids;
    const int64_t now = m_clock.steadyMs();
    for (const std::string& security : request->securities) {
        const int32_t id = NextMonitorId();
        ids.push_back(id);
        client.monitors[id] = security;
        for (const market::MarketTick& tick : m_market->TicksForNewMonitor(security))
            client.pending.emplace(
                DueTime(now, tick.delayMs),
                WireTick{id, tick.type, static_cast<float>(tick.price), tick.size, tick.timeOfDay});
    }
    Send(client, ReplyHeader(message.header.requestId, message.header.serviceCode, kStatusOk),
         MonitorReplyBody(ids));
}

void CommService::StopMonitors(ClientConnection& client, const Message& message) {
    if (message.header.serviceCode == kCodeStopAll) {
        client.monitors.clear();
        client.pending.clear();
        return;
    }
    const auto request = ParseStopRequest(message);
    if (!request) return;
    for (int32_t id : request->monitorIds) {
        client.monitors.erase(id);
        std::erase_if(client.pending, [id](const auto& due) { return due.second.monitorId == id; });
    }
}

void CommService::AnswerHistory(ClientConnection& client, const Message& message) {
    const auto request = ParseHistoryRequest(message);
    if (!request) return RefuseUnknown(client, message);
    std::vector<HistorySecurity> securities;
    bool anyPoint = false;
    bool anyUnknown = false;
    for (const std::string& security : request->securities) {
        if (!m_market->Knows(security)) {
            anyUnknown = true;
            HistorySecurity unknown;
            unknown.status = kResultUnknownSecurity;
            unknown.fields.resize(request->fieldIds.size());
            securities.push_back(std::move(unknown));
            continue;
        }
        const auto daily = m_market->DailyBars(security, request->startDate, request->endDate,
                                               m_clock.utcSeconds());
        const auto bars = market::FoldBars(daily, BarPeriodOf(request->periodicity));
        // Clients take no message above the largest one: the newest bars that fit are sent.
        const size_t fit =
            kMaxReplyPoints / (request->securities.size() * request->fieldIds.size());
        int32_t points = static_cast<int32_t>(fit);
        if (request->maxPoints > 0) points = std::min(points, request->maxPoints);
        securities.push_back(HistoryRuns(bars, request->fieldIds, points));
        anyPoint = anyPoint || !bars.empty();
    }
    const int32_t fields = static_cast<int32_t>(request->fieldIds.size());
    if (!anyPoint && !anyUnknown) {
        Send(client, ReplyHeader(message.header.requestId, kCodeFullHistory, kStatusNoData), {});
        return;
    }
    Send(client, ReplyHeader(message.header.requestId, kCodeFullHistory, kStatusOk),
         HistoryReplyBody(securities, fields));
}

void CommService::AnswerTimeSeries(ClientConnection& client, const Message& message) {
    const auto request = ParseTimeSeriesRequest(message);
    if (!request) return RefuseUnknown(client, message);
    const int64_t now = m_clock.utcSeconds();
    const market::LocalMoment local = market::ToLocalMoment(now);
    // Without parameters: today's one-minute bars so far.
    int32_t start = static_cast<int32_t>(now - local.secondsOfDay);
    int32_t end = static_cast<int32_t>(now + 1);
    int32_t minutes = 1;
    if (request->parameters) {
        start = (*request->parameters)[0];
        end = (*request->parameters)[1];
        minutes = std::max((*request->parameters)[2], 1);
    }
    const QuoteSnapshot quote = m_market->Quote(request->security, now);
    const int32_t requestId = message.header.requestId;
    if (!quote.known) {
        Send(client, ReplyHeader(requestId, kCodeTimeSeries, kStatusUnknownSecurity), {});
        return;
    }
    // Minute bars are made on demand: a range is cut to its newest days.
    start = static_cast<int32_t>(
        std::max<int64_t>(start, std::min<int64_t>(end, now) - kMaxIntradayDays * 86400));
    auto bars = market::FoldMinutes(m_market->MinuteBars(request->security, start, end, now),
                                    minutes, local.utcOffset);
    if (bars.size() > kMaxReplyBars) bars.erase(bars.begin(), bars.end() - kMaxReplyBars);
    if (bars.empty()) {
        Send(client, ReplyHeader(requestId, kCodeTimeSeries, kStatusNoData), {});
        return;
    }
    Send(client, ReplyHeader(requestId, kCodeTimeSeries, kStatusOk),
         TimeSeriesReplyBody(quote, bars, request->flags, local.utcOffset));
}

void CommService::StreamTicks() {
    const int64_t nowMs = m_clock.steadyMs();
    std::set<std::string> watchedSet;
    for (const auto& client : m_clients)
        for (const auto& [id, security] : client->monitors) watchedSet.insert(security);
    const std::vector<std::string> watched(watchedSet.begin(), watchedSet.end());
    const std::vector<market::MarketTick> ticks =
        m_market->AdvanceTo(nowMs, m_clock.utcSeconds(), watched);
    std::map<std::string_view, std::vector<const market::MarketTick*>> bySecurity;
    for (const market::MarketTick& tick : ticks) bySecurity[tick.security].push_back(&tick);
    for (auto& client : m_clients) {
        ReleaseReplayedTicks(*client, nowMs);
        if (bySecurity.empty()) continue;
        // A client that does not read loses live ticks, not the service its memory.
        const bool backlogged = client->Queued() > m_config.tickBacklogBytes;
        for (const auto& [id, security] : client->monitors) {
            const auto found = bySecurity.find(security);
            if (found == bySecurity.end()) continue;
            if (backlogged) {
                m_droppedTicks += found->second.size();
                continue;
            }
            for (const market::MarketTick* tick : found->second)
                AppendTickRecord(client->tickBody, {id, tick->type, static_cast<float>(tick->price),
                                                    tick->size, tick->timeOfDay});
        }
    }
}

void CommService::ReleaseReplayedTicks(ClientConnection& client, int64_t nowMs) {
    const auto end = client.pending.upper_bound(nowMs);
    for (auto due = client.pending.begin(); due != end; ++due)
        AppendTickRecord(client.tickBody, due->second);
    client.pending.erase(client.pending.begin(), end);
}

void CommService::FlushTicks(ClientConnection& client) {
    const size_t chunk = kTicksPerMessage * kTickRecordSize;
    const std::span<const uint8_t> all(client.tickBody);
    for (size_t offset = 0; offset < all.size(); offset += chunk)
        Send(client, ReplyHeader(kUnsolicitedRequestId, kCodeTicks, kStatusOk),
             all.subspan(offset, std::min(chunk, all.size() - offset)));
    client.tickBody.clear();
}

}  // namespace kqocomm
