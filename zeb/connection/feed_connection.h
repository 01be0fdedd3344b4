#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/net/tcp_socket.h"
#include "platform/base/wake_event.h"
#include "zeb/connection/reply_buffer.h"
#include "zeb/connection/reply_dispatcher.h"
#include "zeb/kqo/kqo_api_lock.h"
#include "zeb/kqo/kqo_imports.h"

namespace zeb {

// What the receive thread has done so far: each pass drains the replies waiting, an idle pass
// found none (a thread that sleeps while nothing arrives makes no passes at all).
struct ReceiveCounts {
    std::uint64_t passes = 0;
    std::uint64_t idlePasses = 0;
    std::uint64_t replies = 0;
};

// One connection to the communication service through KQOAPI: the context, the receive thread
// that waits for the context's socket and reads and dispatches every reply, and the reply
// buffer it reads into. The adapter makes a new one for every connect; a connection that was lost
// (the service closed it, or KQOAPI can't read its stream any more) stays until it is shut down.
//
// The receive thread waits on a duplicate of KQOAPI's socket beside a wake event. KQOAPI closes
// its descriptor when it drops the peer, on whichever thread noticed; the duplicate keeps the
// descriptor number from being handed to another file while the thread waits on it. After each
// pass the thread asks kqo_getsocket which socket the context holds now, and a call on another
// thread that finds the socket gone wakes it, so it never waits on a dropped connection.
class FeedConnection : public std::enable_shared_from_this<FeedConnection> {
public:
    // Called on the receive thread, once, when the connection was lost: the service closed it,
    // KQOAPI dropped the peer, or the stream can't be framed any more.
    using ClosedHandler = std::function<void(const FeedConnection& closed)>;

    // Keeps copies of the imports and the routes: once made, the connection refers to nothing of
    // its maker's, so that a connect its maker stopped waiting for can finish on its own.
    FeedConnection(const KqoImports& imports, const ReplyDispatcher& dispatcher,
                   ClosedHandler onClosed);
    ~FeedConnection();
    FeedConnection(const FeedConnection&) = delete;
    FeedConnection& operator=(const FeedConnection&) = delete;

    // Connects to the service on `port`, identifies the user, sets it on the context and takes
    // the context's socket; replies go to the routes the connection was made with. 0, or the
    // status of the failure: 3 for a refused identify or set-user, 4 for no context or no socket,
    // the context released. No thread runs yet. Once.
    int OpenContext(int port);

    // Starts the receive thread, which first drains whatever the service has sent already.
    // Does nothing once the connection is shut down.
    void Start();

    // Makes the receive thread run a pass (and the dispatcher's pass end) soon; from any thread.
    void Wake() { m_wake.Signal(); }

    // True until the connection is lost or shut down.
    bool IsConnected() const { return m_state.load() == State::Connected; }
    // True once Shutdown was called.
    bool ShutDown() const { return m_stopping.load(); }

    // Stops the receive thread and waits for it to end, with no time limit (it must never run
    // on a freed context), then stops all monitors and disconnects. Called on the receive
    // thread itself (from a callback) it can't wait: the thread ends as soon as the callback
    // returns, touching the context no more.
    void Shutdown();

    // Runs call(imports, context) under the API lock and gives its result; kNoContext once
    // the connection is shut down.
    template <typename Call>
    int Run(Call&& call) {
        std::lock_guard lock(KqoApiLock());
        if (m_context == nullptr) return kNoContext;
        const int result = call(m_imports, m_context);
        if (std::this_thread::get_id() != m_receiveThreadId) WakeIfSocketChanged();
        return result;
    }

    ReceiveCounts Counts() const;

private:
    enum class State { Connected, Closed, Shut };

    void ReceiveLoop();
    void DrainReplies();
    void FollowSocket();
    // Connected becomes Closed, and the handler is told; once.
    void Lose();
    // Both under the API lock.
    void WakeIfSocketChanged();
    bool WatchSocket(int socket);

    // Copies, so that a receive thread still finishing after its adapter went has its own.
    const KqoImports m_imports;
    const ReplyDispatcher m_dispatcher;
    ClosedHandler m_onClosed;
    std::atomic<State> m_state{State::Connected};
    std::atomic<bool> m_stopping{false};

    // Under the API lock: the context, the socket number it held when last looked at, and
    // the thread that needs no wake-up for its own calls.
    KqoContext* m_context = nullptr;
    int m_watchedSocket = platform::kNoSocket;
    std::thread::id m_receiveThreadId;

    // The receive thread's own: the duplicate it waits on and the record it reads into.
    platform::TcpSocket m_watched;
    ReplyBuffer m_buffer;
    platform::WakeEvent m_wake;

    std::mutex m_threadMutex;
    std::thread m_thread;

    std::atomic<std::uint64_t> m_passes{0};
    std::atomic<std::uint64_t> m_idlePasses{0};
    std::atomic<std::uint64_t> m_replies{0};
};

}  // namespace zeb
