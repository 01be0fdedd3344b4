#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/server/comm_service.h"

// Tick monitors, their stops and resumptions, and the live ticks they get.

namespace kqocomm {
namespace {

// Tick messages stay small enough for a client's first receive buffer.
constexpr size_t kTicksPerMessage = 1600;
constexpr size_t kMaxMonitorsPerClient = 100000;
// Monitor ids stay below the bit that marks extended tick records.
constexpr int32_t kMonitorIdLimit = 0x08000000;
// What a resumed monitor without a text of its own is called.
constexpr std::string_view kUnknownText = "Unknown sec.";
// Events a client's monitor may have in hand after it fell behind.
constexpr double kMostCredit = 1000;

// A replay file may give any delay; one too long to reach is never due
// rather than an overflow.
int64_t DueTime(int64_t nowMs, int64_t delayMs) {
    const int64_t latest = std::numeric_limits<int64_t>::max();
    return delayMs > latest - nowMs ? latest : nowMs + delayMs;
}

bool IsThinnedEvent(uint8_t type) {
    return type == market::kTickTrade || type == market::kTickBid || type == market::kTickAsk;
}

}  // namespace

int32_t CommService::NextMonitorId() {
    // Resumed monitors bring ids of their own: a new id never equals one in use.
    for (;;) {
        const int32_t id = m_nextMonitorId;
        m_nextMonitorId = m_nextMonitorId + 1 >= kMonitorIdLimit ? 1 : m_nextMonitorId + 1;
        if (!MonitorIdInUse(id)) return id;
    }
}

bool CommService::MonitorIdInUse(int32_t id) const {
    return std::any_of(m_clients.begin(), m_clients.end(),
                       [id](const auto& client) { return client->monitors.count(id) > 0; });
}

void CommService::AddMonitor(ClientConnection& client, int32_t id, const std::string& security) {
    client.monitors[id] = security;
    const int64_t now = m_clock.steadyMs();
    for (const market::MarketTick& tick : m_market->TicksForNewMonitor(security))
        client.pending.emplace(
            DueTime(now, tick.delayMs),
            WireTick{id, tick.type, static_cast<float>(tick.price), tick.size, tick.timeOfDay});
}

void CommService::RemoveMonitor(ClientConnection& client, int32_t id) {
    client.monitors.erase(id);
    client.credits.erase(id);
    std::erase_if(client.pending, [id](const auto& due) { return due.second.monitorId == id; });
}

void CommService::AnswerMonitor(ClientConnection& client, const Message& message) {
    const auto request = ParseMonitorRequest(message);
    // A client that never stops its monitors is refused more, not fed forever.
    if (!request || client.monitors.size() >= kMaxMonitorsPerClient)
        return Send(client, Refusal(message.header.requestId));
    std::vector<int32_t> ids;
    for (const std::string& security : request->securities) {
        ids.push_back(NextMonitorId());
        AddMonitor(client, ids.back(), security);
    }
    // Enhanced monitors tell per id how many fields the monitor took.
    const std::vector<int32_t> fieldCounts(ids.size(),
                                           static_cast<int32_t>(request->fieldIds.size()));
    Send(client, ReplyHeader(message.header.requestId, message.header.serviceCode, kStatusOk),
         MonitorReplyBody(ids, fieldCounts));
}

void CommService::ResumeMonitors(ClientConnection& client, const Message& message) {
    const auto request = ParseResumeRequest(message);
    if (!request) return Send(client, Refusal(message.header.requestId));
    std::vector<ResumedMonitor> resumed;
    for (size_t i = 0; i < request->monitorIds.size(); ++i) {
        const int32_t id = request->monitorIds[i];
        const std::string& text = request->texts[i];
        const auto held = client.monitors.find(id);
        if (held != client.monitors.end()) {
            resumed.push_back({id, held->second});
            continue;
        }
        // An id of another client's, one no monitor can have, or one without the text of its
        // security stays without ticks; the rest take up their security again.
        const bool takes = id > 0 && id < kMonitorIdLimit && !MonitorIdInUse(id) &&
                           text != kUnknownText && !text.empty() &&
                           client.monitors.size() < kMaxMonitorsPerClient;
        if (takes) AddMonitor(client, id, text);
        resumed.push_back({id, takes ? text : std::string(kUnknownText)});
    }
    Send(client, ReplyHeader(message.header.requestId, kCodeResumeMonitor, kStatusOk),
         ResumedMonitorReplyBody(resumed));
}

void CommService::StopMonitors(ClientConnection& client, const Message& message) {
    if (message.header.serviceCode == kCodeStopAll) {
        client.monitors.clear();
        client.credits.clear();
        client.pending.clear();
        return;
    }
    const auto request = ParseStopRequest(message);
    if (!request) return Send(client, Refusal(message.header.requestId));
    for (int32_t id : request->monitorIds) RemoveMonitor(client, id);
    // Plain stops are not answered; enhanced ones list the ids stopped.
    if (message.header.serviceCode == kCodeStopEnhanced)
        Send(client, ReplyHeader(message.header.requestId, kCodeStopEnhanced, kStatusOk),
             StoppedMonitorReplyBody(request->monitorIds));
}

std::optional<double> CommService::LiveRate() const {
    // The market keeps its own pace until a client asks for one of its own; then it runs as
    // fast as the configuration or the fastest such client says, 0 being no limit at all.
    std::optional<double> rate;
    for (const auto& client : m_clients) {
        if (!client->ownTickRate) continue;
        const double own = *client->ownTickRate;
        const double sofar = rate.value_or(m_config.ticksPerSecond);
        rate = sofar <= 0 || own <= 0 ? 0 : std::max(sofar, own);
    }
    // Once no client has a pace of its own any more, the configured one comes back.
    if (!rate && m_liveRate) rate = m_config.ticksPerSecond;
    return rate;
}

void CommService::StreamTicks() {
    const int64_t nowMs = m_clock.steadyMs();
    if (const std::optional<double> rate = LiveRate(); rate && rate != m_liveRate) {
        m_market->SetLiveRate(*rate);
        m_liveRate = rate;
    }
    std::set<std::string> watchedSet;
    for (const auto& client : m_clients) {
        for (const auto& [id, security] : client->monitors) watchedSet.insert(security);
        for (const auto& [handle, vwap] : client->vwaps) watchedSet.insert(vwap.topic.security);
    }
    const std::vector<std::string> watched(watchedSet.begin(), watchedSet.end());
    const std::vector<market::MarketTick> ticks =
        m_market->AdvanceTo(nowMs, m_clock.utcSeconds(), watched);
    TicksBySecurity bySecurity;
    for (const market::MarketTick& tick : ticks) bySecurity[tick.security].push_back(&tick);
    for (auto& client : m_clients) {
        ReleaseReplayedTicks(*client, nowMs);
        const double elapsed =
            client->creditedMs < 0 ? 0.0 : static_cast<double>(nowMs - client->creditedMs) / 1000;
        client->creditedMs = nowMs;
        // A client that does not read loses live ticks, not the service its memory.
        const bool backlogged = client->Queued() > client->tickBacklogBytes;
        FeedVwapSubscriptions(*client, bySecurity, nowMs, backlogged);
        // A client slower than the market takes its own share of the events.
        const bool thinned = client->ownTickRate && *client->ownTickRate > 0 && m_liveRate &&
                             (*m_liveRate <= 0 || *client->ownTickRate < *m_liveRate);
        for (const auto& [id, security] : client->monitors) {
            // Credit grows on every pass, with events of the security or without.
            double* credit = nullptr;
            if (thinned) {
                credit = &client->credits[id];
                *credit = std::min(*credit + elapsed * *client->ownTickRate, kMostCredit);
            }
            const auto found = bySecurity.find(security);
            if (found == bySecurity.end()) continue;
            if (backlogged) {
                m_droppedTicks += found->second.size();
                continue;
            }
            bool tradeSkipped = false;
            for (const market::MarketTick* tick : found->second) {
                if (credit != nullptr && IsThinnedEvent(tick->type)) {
                    tradeSkipped = *credit < 1 && tick->type == market::kTickTrade;
                    if (*credit < 1) continue;
                    *credit -= 1;
                } else if (tick->type == market::kTickVolume && tradeSkipped) {
                    continue;  // the volume of a trade left out goes with it
                }
                AppendTickRecord(client->tickBody, {id, tick->type, static_cast<float>(tick->price),
                                                    tick->size, tick->timeOfDay});
            }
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
