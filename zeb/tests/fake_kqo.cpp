/*
 * Stands in for the KQOAPI library: the import table it hands out leads back to this object, which
 * logs the calls and answers them from scripted replies and settable results. A context is a real
 * loopback socket pair, so code that polls the socket wakes as it would with the service. A test
 * queues replies and then delivers, which makes the socket readable; the receiving side asks for
 * the size of the next message and then fetches it. Calls may come from several threads, so the
 * log, contexts and replies are guarded by m_mutex, while held connects have a mutex of their own.
 */
#include "zeb/tests/fake_kqo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/base/net/poll_set.h"

namespace zeb::testing {
namespace {

// The import lambdas capture nothing and find the fake through this pointer, so one fake may live
// at a time, and it must outlive the calls made through its imports.
FakeKqo* g_current = nullptr;
constexpr int kNoSocket = -1945;
constexpr int kReceiveFailed = -1930;
constexpr int kInvalidFraming = -1921;

}  // namespace

FakeKqo::FakeKqo() {
    // With room for one context per address, adding contexts up to that number never moves the
    // existing ones. Port 0 below lets the system choose a free port.
    m_contexts.reserve(m_addresses.size());
    EXPECT_TRUE(m_listener.Listen("127.0.0.1", 0));
    g_current = this;
}

FakeKqo::~FakeKqo() {
    g_current = nullptr;
}

FakeKqo& FakeKqo::Current() {
    return *g_current;
}

KqoImports FakeKqo::Imports() const {
    KqoImports imports{};
    imports.load_datadictx = [](const char* path) { return Current().Load(path); };
    imports.connect = [](int port) { return Current().Connect(port); };
    imports.disconnect = [](KqoContext* c) { return Current().Disconnect(c); };
    imports.identify = [](int, int* identity) { return Current().Identify(identity); };
    imports.setuser = [](KqoContext* c, const int*) { return Current().SetUser(c); };
    imports.getsocket = [](KqoContext* c) { return Current().GetSocket(c); };
    imports.sizeof_nextmsg = [](KqoContext* c) { return Current().SizeOfNextMessage(c); };
    imports.rcvdata = [](KqoContext* c, void* record, int size) {
        return Current().ReceiveData(c, record, size);
    };
    imports.stopall = [](KqoContext* c) { return Current().StopAll(c); };
    imports.stopmntr = [](KqoContext* c, int count, const int* ids) {
        return Current().StopMonitors(c, count, ids);
    };
    imports.getheaderx = [](KqoContext* c, int, int, int, const char*) {
        return Current().GetHeader(c);
    };
    imports.tickmntrx = [](KqoContext* c, int, const char*, int) {
        return Current().TickMonitor(c);
    };
    imports.fullgethistory = [](KqoContext* c, int securities, const char* security,
                                const int* keyTypes, const int* currencies, const char* start,
                                const char* end, int fieldCount, const int* fieldIds,
                                int periodicity, int maxPoints) {
        // Just the first key type and currency are read below, so a request for several securities
        // would be recorded incompletely. The security's text is read up to 32 characters, as its
        // field may be full and have no terminator.
        EXPECT_EQ(securities, 1);
        return Current().History(
            c, {std::string(security, strnlen(security, 32)), *keyTypes, *currencies, start, end,
                std::vector<int>(fieldIds, fieldIds + fieldCount), periodicity, maxPoints});
    };
    imports.gettimeseriesx = [](KqoContext* c, const char* security, int keyType, int value,
                                int flags, const int* parameters) {
        return Current().TimeSeries(c,
                                    {std::string(security, strnlen(security, 32)),
                                     keyType,
                                     value,
                                     flags,
                                     {parameters[0], parameters[1], parameters[2], parameters[3]}});
    };
    return imports;
}

// Queuing wakes nobody; the replies wait, in order, until Deliver makes the socket readable.
void FakeKqo::Queue(FakeReply reply) {
    std::lock_guard lock(m_mutex);
    m_replies.push_back(reply);
}

void FakeKqo::Deliver() {
    std::lock_guard lock(m_mutex);
    ASSERT_FALSE(m_contexts.empty());
    // The byte is a mere wake-up and its value is never looked at. One byte is enough for several
    // queued replies, and it goes to the context connected last.
    ASSERT_TRUE(m_contexts.back().service.WriteAll("x", 1, 2000));
}

void FakeKqo::CloseFromService() {
    std::lock_guard lock(m_mutex);
    ASSERT_FALSE(m_contexts.empty());
    m_contexts.back().service.Close();
}

void FakeKqo::HoldConnects() {
    std::lock_guard lock(m_holdMutex);
    m_holding = true;
}

// Waiting connects must see the flag cleared before they are notified, or they would go back to
// sleep. There may be several, hence notify_all.
void FakeKqo::ReleaseConnects() {
    {
        std::lock_guard lock(m_holdMutex);
        m_holding = false;
    }
    m_released.notify_all();
}

int FakeKqo::HeldConnects() const {
    std::lock_guard lock(m_holdMutex);
    return m_held;
}

std::vector<std::string> FakeKqo::Calls(const std::vector<std::string>& skipped) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> calls;
    for (const std::string& call : m_calls) {
        // The name is the text before the first space, so skipping "stopmntr" drops "stopmntr c1
        // 7" too. An entry without a space, such as "load_datadictx", is compared whole.
        const std::string name = call.substr(0, call.find(' '));
        if (std::find(skipped.begin(), skipped.end(), name) == skipped.end()) calls.push_back(call);
    }
    return calls;
}

std::vector<HistoryCall> FakeKqo::HistoryCalls() const {
    std::lock_guard lock(m_mutex);
    return m_historyCalls;
}

std::vector<TimeSeriesCall> FakeKqo::TimeSeriesCalls() const {
    std::lock_guard lock(m_mutex);
    return m_timeSeriesCalls;
}

std::vector<int> FakeKqo::RecordSizes() const {
    std::lock_guard lock(m_mutex);
    return m_recordSizes;
}

std::vector<const void*> FakeKqo::RecordBuffers() const {
    std::lock_guard lock(m_mutex);
    return m_recordBuffers;
}

int FakeKqo::Misuses() const {
    std::lock_guard lock(m_mutex);
    return m_misuses;
}

// The caller must hold m_mutex, as for Use and Granted.
void FakeKqo::Log(const std::string& entry) {
    m_calls.push_back(entry);
}

// Turns a handle back into its context: the handle is an address within m_addresses, and its
// offset is the context's index, logged from 1 as "c1". An unknown handle is logged with "?",
// counted as a misuse and gives null.
FakeKqo::Context* FakeKqo::Use(KqoContext* context, const char* name, bool afterStopAllowed) {
    const auto* address = reinterpret_cast<const char*>(context);
    const std::ptrdiff_t index = address - m_addresses.data();
    if (context == nullptr || index < 0 ||
        index >= static_cast<std::ptrdiff_t>(m_contexts.size())) {
        Log(std::string(name) + " ?");
        ++m_misuses;
        return nullptr;
    }
    Log(std::string(name) + " c" + std::to_string(index + 1));
    Context& c = m_contexts[static_cast<std::size_t>(index)];
    // Use after release, or after stopall where the call doesn't allow it, is counted, but the
    // context is still returned so that the call runs on and the test can check the count
    // afterwards.
    if (c.released || (c.stopped && !afterStopAllowed)) ++m_misuses;
    return &c;
}

int FakeKqo::Load(const char*) {
    std::lock_guard lock(m_mutex);
    Log("load_datadictx");
    return loadResult.load();
}

KqoContext* FakeKqo::Connect(int port) {
    {
        // Waits before taking m_mutex, so that a held connect doesn't block the other calls or the
        // test's queries. m_held changes under the same lock as the wait, so others see it raised
        // only while a connect really waits.
        std::unique_lock hold(m_holdMutex);
        ++m_held;
        m_released.wait(hold, [&] { return !m_holding; });
        --m_held;
    }
    std::lock_guard lock(m_mutex);
    Log("connect " + std::to_string(port));
    // The attempt is logged before it is refused, so refused connects show up in Calls.
    if (refuseConnect.load()) return nullptr;
    Context context;
    context.service = platform::TcpSocket::ConnectLoopback(m_listener.Port(), 2000);
    platform::PollSet poll;
    // The accepting side may not see the new connection at once; polling for up to two seconds
    // keeps Accept from coming too early.
    poll.Add(m_listener.Handle(), true, false);
    poll.Wait(2000);
    context.socket = m_listener.Accept();
    EXPECT_TRUE(context.socket.IsValid() && context.service.IsValid());
    m_contexts.push_back(std::move(context));
    // The handle is never dereferenced as a KqoContext; it only encodes the index. A fake
    // therefore has handles for at most m_addresses.size() connects.
    return reinterpret_cast<KqoContext*>(m_addresses.data() + m_contexts.size() - 1);
}

int FakeKqo::Disconnect(KqoContext* context) {
    std::lock_guard lock(m_mutex);
    Context* c = Use(context, "disconnect", true);
    if (c == nullptr) return -1907;
    // The context keeps its place in the list, so later handles keep their numbers and a second
    // disconnect is noticed as a misuse.
    c->released = true;
    c->socket.Close();
    return 0;
}

int FakeKqo::Identify(int* identity) {
    std::lock_guard lock(m_mutex);
    Log("identify");
    std::fill(identity, identity + 4, 7);
    return identifyResult.load();
}

int FakeKqo::SetUser(KqoContext* context) {
    std::lock_guard lock(m_mutex);
    Use(context, "setuser");
    return setuserResult.load();
}

int FakeKqo::GetSocket(KqoContext* context) {
    std::lock_guard lock(m_mutex);
    Context* c = Use(context, "getsocket", true);
    if (c == nullptr || refuseSocket.load() || !c->socket.IsValid()) return kNoSocket;
    return c->socket.Handle();
}

int FakeKqo::SizeOfNextMessage(KqoContext* context) {
    std::lock_guard lock(m_mutex);
    Context* c = Use(context, "sizeof_nextmsg");
    if (c == nullptr || !c->socket.IsValid()) return 0;
    // Returns before the wake-up byte is read, so the socket stays readable.
    if (unframeable.load()) return kInvalidFraming;
    char bytes[256];
    // Reads the wake-up bytes away until the socket would block; left there, they would make it
    // look readable for ever. Any other status means the connection is gone: the first call
    // reports the failure, and later ones find the socket closed and return 0.
    for (;;) {
        const platform::IoResult read = c->socket.Read(bytes, sizeof bytes);
        if (read.status == platform::IoStatus::Ok) continue;
        if (read.status == platform::IoStatus::WouldBlock) break;
        c->socket.Close();
        return kReceiveFailed;
    }
    // The reply stays in the queue here; ReceiveData takes it out. 0 means there is nothing to
    // fetch.
    return m_replies.empty() ? 0 : m_replies.front().size;
}

int FakeKqo::ReceiveData(KqoContext* context, void* record, int size) {
    std::lock_guard lock(m_mutex);
    Context* c = Use(context, "rcvdata");
    m_recordSizes.push_back(size);
    m_recordBuffers.push_back(record);
    if (c == nullptr || m_replies.empty()) return 0;
    const FakeReply reply = m_replies.front();
    m_replies.pop_front();
    // A record starts with four ints, 16 bytes, and the items follow, cut to the room left: a size
    // of 40 takes 24 bytes of items. Below 16 nothing is written, yet the reply is used up and its
    // kind returned.
    if (size >= 16) {
        const int head[4] = {reply.requestId, reply.kind, reply.status, reply.count};
        std::memcpy(record, head, sizeof head);
        const std::size_t room = static_cast<std::size_t>(size - 16);
        if (!reply.items.empty())
            std::memcpy(static_cast<unsigned char*>(record) + 16, reply.items.data(),
                        std::min(room, reply.items.size()));
    }
    return reply.kind;
}

int FakeKqo::StopAll(KqoContext* context) {
    std::lock_guard lock(m_mutex);
    Context* c = Use(context, "stopall");
    if (c != nullptr) c->stopped = true;
    return 0;
}

int FakeKqo::GetHeader(KqoContext* context) {
    std::lock_guard lock(m_mutex);
    Context* c = Use(context, "getheaderx");
    if (c == nullptr) return -1907;
    if (dropOnRequest.load()) {
        // Plays a connection lost in the middle of a request: from now on getsocket finds no
        // socket for this context.
        c->socket.Close();
        return -1999;
    }
    return Granted();
}

int FakeKqo::TickMonitor(KqoContext* context) {
    std::lock_guard lock(m_mutex);
    Context* c = Use(context, "tickmntrx");
    if (c == nullptr) return -1907;
    return Granted();
}

// Ids are shared by all contexts and kinds of request and rise by one, so tests can foresee them.
// A refused request uses none up.
int FakeKqo::Granted() {
    if (refuseRequests.load() != 0) return refuseRequests.load();
    return m_nextRequestId++;
}

int FakeKqo::StopMonitors(KqoContext* context, int count, const int* monitorIds) {
    std::lock_guard lock(m_mutex);
    std::string ids;
    for (int i = 0; i < count; ++i) ids += " " + std::to_string(monitorIds[i]);
    // Logged as one entry, with the context and the ids.
    Context* c = Use(context, "stopmntr");
    // Use has just logged this call, even for an unknown context, and the lock is still held, so
    // the last entry is this one: "stopmntr c1" becomes "stopmntr c1 7".
    m_calls.back() += ids;
    return c == nullptr ? -1907 : 0;
}

int FakeKqo::History(KqoContext* context, HistoryCall call) {
    std::lock_guard lock(m_mutex);
    if (Use(context, "fullgethistory") == nullptr) return -1907;
    // Recorded before the refusal is decided, so a refused request can be inspected as well.
    // refuseHistory takes precedence over refuseRequests, which Granted applies.
    m_historyCalls.push_back(std::move(call));
    return refuseHistory.load() != 0 ? refuseHistory.load() : Granted();
}

int FakeKqo::TimeSeries(KqoContext* context, TimeSeriesCall call) {
    std::lock_guard lock(m_mutex);
    if (Use(context, "gettimeseriesx") == nullptr) return -1907;
    m_timeSeriesCalls.push_back(std::move(call));
    return refuseHistory.load() != 0 ? refuseHistory.load() : Granted();
}

}  // namespace zeb::testing
