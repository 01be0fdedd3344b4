#include <cstdio>

#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/server/comm_service.h"

// The hello prompt and the faults the service commits on purpose.

namespace kqocomm {
namespace {

// A client dropped on purpose gets this long to read what was queued for it before the cut.
constexpr int64_t kCloseWaitMs = 5000;
// The length word of a malformed frame: past every message a client takes.
constexpr uint32_t kMalformedLength = 0x7FFFFFF0;

// The first half of a status message whose second half never comes.
std::vector<uint8_t> CutMessage(bool compact) {
    std::vector<uint8_t> whole = EncodeMessage(ReplyHeader(kUnsolicitedRequestId, 9, kStatusOk),
                                               std::vector<uint8_t>(64, 0), compact);
    whole.resize(whole.size() / 2);
    return whole;
}

// A compact reply header whose length word no client can frame.
std::vector<uint8_t> MalformedFrame() {
    std::vector<uint8_t> frame;
    WireWriter w(frame);
    w.I32(kTypeReply);
    w.U32(kMalformedLength);
    w.I32(kUnsolicitedRequestId);
    w.U32(kCompactFlag);
    w.I32(kStatusOk);
    w.I32(9);
    return frame;
}

}  // namespace

void CommService::TendClientsWithoutHello(int64_t nowMs) {
    for (auto& client : m_clients) {
        if (client->greeted || client->closing) continue;
        const int64_t waitedMs = nowMs - client->connectedMs;
        if (waitedMs >= m_config.helloTimeoutMs) {
            client->closing = true;
            continue;
        }
        if (client->helloRequested || waitedMs < m_config.helloWaitMs) continue;
        // Clients that connect asynchronously send their hello only when asked.
        client->helloRequested = true;
        Notice ask;
        ask.type = kTypeHandshakeAgain;
        SendNotice(*client, ask);
    }
}

bool CommService::FaultDue(const ClientConnection& client) const {
    const FaultPlan& plan = m_config.fault;
    // The plan is for clients it can reach: what goes to one that is
    // unreachable counts for nothing, and a one-shot fault waits for another.
    return plan.kind != FaultKind::None && client.greeted && !client.unreachable &&
           !client.faultSpent && !client.closeAfterFlush && (plan.repeat || !m_plannedFaultSpent);
}

void CommService::CheckScheduledFaults(int64_t nowMs) {
    const FaultPlan& plan = m_config.fault;
    if (plan.afterMs < 0) return;
    for (auto& client : m_clients)
        if (FaultDue(*client) && !client->Stalled(nowMs) &&
            nowMs - client->faultBaseMs >= plan.afterMs)
            CommitPlannedFault(*client);
}

void CommService::CountMessageForFault(ClientConnection& client) {
    if (!client.greeted) return;
    ++client.messagesSinceFaultBase;
    const int64_t after = m_config.fault.afterMessages;
    if (after >= 0 && FaultDue(client) &&
        client.messagesSinceFaultBase >= static_cast<uint64_t>(after))
        CommitPlannedFault(client);
}

void CommService::CommitPlannedFault(ClientConnection& client) {
    m_plannedFaultSpent = true;
    // Drops and malformed frames end the connection; a stall may come again.
    client.faultSpent = !m_config.fault.repeat || m_config.fault.kind != FaultKind::Stall;
    CommitFault(client, m_config.fault.kind, m_config.fault.stallMs);
}

void CommService::CommitOnEveryClient(FaultKind kind, int stallMs) {
    for (auto& client : m_clients)
        if (client->greeted && !client->closeAfterFlush) CommitFault(*client, kind, stallMs);
}

void CommService::CommitFault(ClientConnection& client, FaultKind kind, int stallMs) {
    // A fault ends a client that can no longer be reached at once: nothing
    // would show it the fault, and what it sent is not waited for.
    if (client.unreachable && kind != FaultKind::None) {
        client.closing = true;
        return;
    }
    const int64_t nowMs = m_clock.steadyMs();
    switch (kind) {
        case FaultKind::None:
            return;
        case FaultKind::Stall:
            std::fprintf(stderr, "kqocomm: stalling client %d for %d ms\n", client.id, stallMs);
            client.stalledUntilMs = nowMs + stallMs;
            // A repeated stall counts again from its end.
            client.faultBaseMs = client.stalledUntilMs;
            client.messagesSinceFaultBase = 0;
            return;
        case FaultKind::Drop:
            std::fprintf(stderr, "kqocomm: dropping client %d in the middle of a message\n",
                         client.id);
            client.Queue(
                CutMessage(m_config.compactHeaders && client.version >= kFirstCompactVersion));
            break;
        case FaultKind::Malformed:
            std::fprintf(stderr, "kqocomm: sending client %d a malformed frame\n", client.id);
            client.Queue(MalformedFrame());
            break;
    }
    client.closeAfterFlush = true;
    client.closeDeadlineMs = nowMs + kCloseWaitMs;
    client.tickBody.clear();
}

}  // namespace kqocomm
