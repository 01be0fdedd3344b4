#include "kqoapi/reply/next_message.h"

#include <utility>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/framing.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/receive.h"
#include "platform/base/net/poll_set.h"

namespace kqoapi {
namespace {

PendingMessage& Pending() {
    static PendingMessage pending;
    return pending;
}

// The bytes of the last message read, kept for the next one: live feeds send small messages by
// the hundred thousand a second, and a fresh allocation for each costs as much as its decoding.
// Anything larger than a common message goes back to the heap.
constexpr std::size_t kLargestKept = 64 * 1024;

std::vector<unsigned char>& Spare() {
    static std::vector<unsigned char> spare;
    return spare;
}

bool ReadableNow(int socket) {
    platform::PollSet poll;
    const std::size_t entry = poll.Add(socket, true, false);
    return poll.Wait(0) > 0 && (poll.IsReadable(entry) || poll.HasFailed(entry));
}

long TakeInto(bMonitor* context, int slot, long size) {
    PendingMessage& pending = Pending();
    // Only the wire form tells the two formats apart, so look before the take converts it.
    const auto* wire =
        reinterpret_cast<const unsigned char*>(context->Peer(slot)->receiveBuffer->read);
    const bool newFormat = IsNewFormat(wire[0]);
    std::int32_t firstWord = 0;
    bMonitorPeekMessage(context, slot, nullptr, nullptr, &firstWord);
    std::vector<unsigned char> bytes = std::move(Spare());
    bytes.resize(static_cast<std::size_t>(size));
    const long taken = bMonitorTakeMessage(context, slot, bytes.data(), size);
    if (taken <= 0) return taken;
    bytes.resize(static_cast<std::size_t>(taken));
    pending.newFormat = newFormat;
    pending.firstWord = firstWord;
    pending.bytes = std::move(bytes);
    pending.context = context;
    return taken;
}

}  // namespace

long FetchPendingMessage(bMonitor* context, int slot, bool waitForData) {
    PendingMessage& pending = Pending();
    if (pending.context == context && !pending.bytes.empty())
        return static_cast<long>(pending.bytes.size());
    // A message left by a context that has since gone is nobody's.
    ClearPending();
    long size = bMonitorNextMessageSize(context, slot);
    if (size == 0) {
        if (!waitForData && !ReadableNow(context->Peer(slot)->socket)) return 0;
        if (bMonitorReceive(context, slot) < 0) return -1930;
        size = bMonitorNextMessageSize(context, slot);
    }
    // A frame that can't be right is taken all the same, which drops it with the peer's
    // buffered bytes and reports it (-1994): left in place, every later read would face it.
    if (size == -1921) return bMonitorTakeMessage(context, slot, nullptr, 0);
    if (size <= 0) return size;
    return TakeInto(context, slot, size);
}

const PendingMessage* PeekPending(const bMonitor* context) {
    const PendingMessage& pending = Pending();
    if (pending.context != context || pending.bytes.empty()) return nullptr;
    return &pending;
}

PendingMessage TakePending(bMonitor* context) {
    PendingMessage& pending = Pending();
    if (pending.context != context) return {};
    PendingMessage taken = std::move(pending);
    ClearPending();
    return taken;
}

void RecycleMessage(std::vector<unsigned char>&& bytes) {
    if (bytes.capacity() > kLargestKept) return;
    bytes.clear();
    Spare() = std::move(bytes);
}

void ClearPending() {
    PendingMessage& pending = Pending();
    pending.context = nullptr;
    pending.bytes.clear();
    pending.newFormat = false;
    pending.firstWord = 0;
}

}  // namespace kqoapi
