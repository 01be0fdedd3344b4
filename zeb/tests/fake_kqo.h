#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "zeb/kqo/kqo_imports.h"

namespace zeb::testing {

// One reply waiting in the fake library: the record size kqo_sizeof_nextmsg gives for it and
// the kind, request id, item count and item bytes kqo_rcvdata writes (status 0).
struct FakeReply {
    int size = 64;
    int kind = 0;
    int requestId = 0;
    int count = 0;
    std::vector<unsigned char> items{};
    int status = 0;
};

// The arguments of a kqo_fullgethistory call (one security) and of a kqo_gettimeseriesx call.
struct HistoryCall {
    std::string security;
    int keyType = 0;
    int currency = 0;
    std::string startDate;
    std::string endDate;
    std::vector<int> fieldIds;
    int periodicity = 0;
    int maxPoints = 0;
};
struct TimeSeriesCall {
    std::string security;
    int keyType = 0;
    int value = 0;
    int flags = 0;
    std::array<int, 4> parameters{};
};

// A scripted KQOAPI for the adapter's connection tests. Each context's socket is one end of a
// loopback connection whose other end plays the service: Deliver makes the socket readable,
// CloseFromService ends the stream. The fake reads the bytes when asked for the next message
// and then hands out the queued replies, and it drops its peer (closing the descriptor, as the
// library does) when the stream ended. Contexts are numbered c1, c2, ... in connect order; every
// call is logged, and a call that touches a context after it was stopped or released counts as
// a misuse. Requests (kqo_getheaderx, kqo_tickmntrx, kqo_fullgethistory, kqo_gettimeseriesx) are
// granted ids 100, 101, ... unless told otherwise (the history requests keep their arguments);
// kqo_stopmntr is logged with the ids it stops ("stopmntr c1 7"). Only one fake exists at a time;
// its functions are plain and find it globally.
class FakeKqo {
public:
    FakeKqo();
    ~FakeKqo();
    FakeKqo(const FakeKqo&) = delete;
    FakeKqo& operator=(const FakeKqo&) = delete;

    KqoImports Imports() const;

    std::atomic<int> loadResult{11};
    std::atomic<bool> refuseConnect{false};
    std::atomic<int> identifyResult{0};
    std::atomic<int> setuserResult{0};
    std::atomic<bool> refuseSocket{false};
    // kqo_getheaderx drops the peer, as a send that fails does.
    std::atomic<bool> dropOnRequest{false};
    // kqo_sizeof_nextmsg answers -1921, as for a stream whose next length no message can have.
    std::atomic<bool> unframeable{false};
    // The requests answer this code instead of a request id: all of them, or the two history
    // requests alone.
    std::atomic<int> refuseRequests{0};
    std::atomic<int> refuseHistory{0};

    void Queue(FakeReply reply);
    void Deliver();
    void CloseFromService();

    // While held, kqo_connect waits (as it does while it starts the service) until released.
    void HoldConnects();
    void ReleaseConnects();
    // Calls of kqo_connect waiting while held.
    int HeldConnects() const;

    // The log, each entry a function name without "kqo_" and, where one was passed, the
    // context ("connect 8194", "setuser c1"); without the names in `skipped`.
    std::vector<std::string> Calls(const std::vector<std::string>& skipped = {}) const;
    std::vector<HistoryCall> HistoryCalls() const;
    std::vector<TimeSeriesCall> TimeSeriesCalls() const;
    // The record sizes kqo_rcvdata was given, in order.
    std::vector<int> RecordSizes() const;
    // The record buffers kqo_rcvdata was given, in order.
    std::vector<const void*> RecordBuffers() const;
    int Misuses() const;

    static FakeKqo& Current();

private:
    struct Context {
        bool stopped = false;
        bool released = false;
        platform::TcpSocket socket;   // the library's end
        platform::TcpSocket service;  // the service's end
    };

    // Under m_mutex.
    Context* Use(KqoContext* context, const char* name, bool afterStopAllowed = false);
    void Log(const std::string& entry);

    int Load(const char* path);
    KqoContext* Connect(int port);
    int Disconnect(KqoContext* context);
    int Identify(int* identity);
    int SetUser(KqoContext* context);
    int GetSocket(KqoContext* context);
    int SizeOfNextMessage(KqoContext* context);
    int ReceiveData(KqoContext* context, void* record, int size);
    int StopAll(KqoContext* context);
    int GetHeader(KqoContext* context);
    int TickMonitor(KqoContext* context);
    int StopMonitors(KqoContext* context, int count, const int* monitorIds);
    int History(KqoContext* context, HistoryCall call);
    int TimeSeries(KqoContext* context, TimeSeriesCall call);
    // A request's id, or the refusal code asked for.
    int Granted();

    mutable std::mutex m_holdMutex;
    std::condition_variable m_released;
    bool m_holding = false;
    int m_held = 0;

    mutable std::mutex m_mutex;
    std::array<char, 64> m_addresses{};
    std::vector<Context> m_contexts;
    std::deque<FakeReply> m_replies;
    std::vector<std::string> m_calls;
    std::vector<HistoryCall> m_historyCalls;
    std::vector<TimeSeriesCall> m_timeSeriesCalls;
    std::vector<int> m_recordSizes;
    std::vector<const void*> m_recordBuffers;
    int m_misuses = 0;
    int m_nextRequestId = 100;
    platform::TcpListener m_listener;
};

}  // namespace zeb::testing
