/*
 * Serves requests to start and stop VWAP subscriptions and sends out what those subscriptions
 * gather. HandleNewFormat logs a frame and passes it to Subscribe or Desubscribe, which change
 * client.vwaps and answer with one outcome per topic or handle. Subscribe also stores the market's
 * ticks for a new monitor in the subscription under their due times. StreamTicks then calls
 * FeedVwapSubscriptions for each client on every pass, which adds due and live ticks and sends a
 * record for what changed. Frames leave through SendNewFormat, so they count towards a planned
 * fault.
 */
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "services/kqocomm/codec/subscription_data.h"
#include "services/kqocomm/codec/vwap_messages.h"
#include "services/kqocomm/server/comm_service.h"

// Custom VWAP subscriptions: new-format requests to start and stop them, and the subscription
// data that follows their trades.

namespace kqocomm {
namespace {

// Checked per topic, not per request: a client holding 9999 subscriptions that asks for two good
// topics gets the first and a refusal for the second.
constexpr size_t kMaxVwapsPerClient = 10000;
// Subscription data messages stay small enough for a client's first receive buffer.
constexpr size_t kRecordsPerMessage = 1000;

int64_t VwapDueTime(int64_t nowMs, int64_t delayMs) {
    // The limit is tested by subtraction because nowMs + delayMs could itself overflow. With nowMs
    // 1000 and a delay of the int64 maximum, the delay exceeds latest - 1000 and the tick is due
    // at latest.
    const int64_t latest = std::numeric_limits<int64_t>::max();
    return delayMs > latest - nowMs ? latest : nowMs + delayMs;
}

}  // namespace

void CommService::HandleNewFormat(ClientConnection& client, const std::vector<uint8_t>& frame) {
    NewFormatFrame message;
    if (!ParseNewFormatFrame(frame, &message)) {
        // A frame of the second format that does not hold together is logged and passed over;
        // the connection stays, its framing being sound.
        m_log.Add({client.id, -1, -1, -1, "new-format message", frame});
        return;
    }
    m_log.Add({client.id, message.type, static_cast<int32_t>(message.serviceCode),
               static_cast<int32_t>(message.RequestId()), "new-format message", message.payload});
    // Before its hello a client's frames are logged but neither acted on nor answered. Afterwards,
    // types other than the two below are passed over the same way.
    if (!client.greeted) return;
    if (message.type == kTypeSubscribe) return Subscribe(client, message);
    if (message.type == kTypeDesubscribe) return Desubscribe(client, message);
}

void CommService::Subscribe(ClientConnection& client, const NewFormatFrame& frame) {
    std::vector<SubscriptionOutcome> results;
    const auto topics =
        frame.payloadFormat == kPayloadBer ? ParseSubscriptionTopics(frame.payload) : std::nullopt;
    // A request that cannot be read still gets a response under its own id: one outcome without a
    // topic, while the loop below runs over an empty list.
    if (!topics) results.push_back({"", {kVwapRequestNotUnderstood, "Request not understood"}});
    for (const std::string& text : topics.value_or(std::vector<std::string>{})) {
        // The outcome is added before the checks, so refused topics keep their place and the
        // answer follows the order of the request.
        SubscriptionOutcome& result = results.emplace_back();
        result.uts = text;
        std::optional<VwapTopic> topic = ParseVwapTopic(text);
        if (!topic) {
            result.code = {kVwapTopicNotUnderstood, "Topic not understood"};
        } else if (!m_market->Knows(topic->security)) {
            result.code = {kVwapUnknownSecurity, "Unknown security"};
        } else if (client.vwaps.size() >= kMaxVwapsPerClient) {
            result.code = {kVwapTooManySubscriptions, "Too many subscriptions"};
        } else {
            // The stream number is counted across all clients, and its low 32 bits fill the low
            // word of the handle. Client 3 with stream 5 gets 3 << 32 | 5, which is 12884901893.
            const int64_t stream = m_nextVwapStream++;
            // The client's id in the high word: handles of different clients never meet.
            const int64_t handle = static_cast<int64_t>(client.id) << 32 | (stream & 0xFFFFFFFF);
            // Nothing looks for an equal topic, so asking twice for the same one gives two
            // subscriptions, each with its own handle.
            VwapSubscription& vwap = client.vwaps[handle];
            vwap.handle = handle;
            vwap.streamId = stream;
            vwap.topic = std::move(*topic);
            const int64_t now = m_clock.steadyMs();
            // The topic has been moved from by now, so the security is read from the subscription.
            for (const market::MarketTick& tick : m_market->TicksForNewMonitor(vwap.topic.security))
                vwap.replayed.emplace(VwapDueTime(now, tick.delayMs), tick);
            result.streamId = stream;
            result.handle = handle;
        }
    }
    SendNewFormat(client, EncodeNewFormatFrame(kTypeSubscriptionResponse, frame.RequestId(),
                                               kPayloadBer, SubscriptionResponsePayload(results)));
}

void CommService::Desubscribe(ClientConnection& client, const NewFormatFrame& frame) {
    std::vector<DesubscriptionOutcome> results;
    const auto handles = frame.payloadFormat == kPayloadBer
                             ? ParseDesubscriptionHandles(frame.payload)
                             : std::nullopt;
    if (!handles) results.push_back({{kVwapRequestNotUnderstood, "Request not understood"}, 0});
    for (const int64_t handle : handles.value_or(std::vector<int64_t>{})) {
        // Only this client's map is searched, so another client's handle is unknown here. A handle
        // listed twice succeeds the first time and is unknown the second.
        const bool held = client.vwaps.erase(handle) > 0;
        results.push_back(
            {held ? ResultCode{} : ResultCode{kVwapUnknownSubscription, "Unknown subscription"},
             handle});
    }
    SendNewFormat(client,
                  EncodeNewFormatFrame(kTypeDesubscriptionResponse, frame.RequestId(), kPayloadBer,
                                       DesubscriptionResponsePayload(results)));
}

void CommService::FeedVwapSubscriptions(ClientConnection& client, const TicksBySecurity& ticks,
                                        int64_t nowMs, bool backlogged) {
    std::vector<VwapRecord> records;
    for (auto& [handle, vwap] : client.vwaps) {
        // upper_bound takes in ticks due exactly at nowMs. They are erased once added, so no later
        // pass counts them again, and they go in ahead of the live ticks.
        const auto due = vwap.replayed.upper_bound(nowMs);
        for (auto tick = vwap.replayed.begin(); tick != due; ++tick) vwap.Add(tick->second);
        vwap.replayed.erase(vwap.replayed.begin(), due);
        if (const auto found = ticks.find(vwap.topic.security); found != ticks.end())
            for (const market::MarketTick* tick : found->second) vwap.Add(*tick);
        // A client that does not read gets its records once it does: they carry the sums.
        if (vwap.changed && !backlogged) records.push_back(vwap.TakeRecord());
    }
    // 2500 records leave as messages of 1000, 1000 and 500; without records nothing is sent.
    for (size_t at = 0; at < records.size(); at += kRecordsPerMessage) {
        const std::span<const VwapRecord> part =
            std::span(records).subspan(at, std::min(kRecordsPerMessage, records.size() - at));
        SendNewFormat(client,
                      EncodeNewFormatFrame(kTypeSubscriptionData, 0, kPayloadRecords,
                                           SubscriptionDataPayload(++client.vwapMessages, part)));
    }
}

void CommService::SendNewFormat(ClientConnection& client, const std::vector<uint8_t>& frame) {
    // A client being dropped on purpose gets nothing after the cut.
    if (client.closeAfterFlush) return;
    // Queued before it is counted, because counting may commit the planned fault. The cut or
    // malformed frame then follows this one, and the check above holds back later frames.
    client.Queue(frame);
    CountMessageForFault(client);
}

}  // namespace kqocomm
