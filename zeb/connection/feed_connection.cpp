#include "zeb/connection/feed_connection.h"

#include <cstdio>
#include <utility>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/socket_calls.h"
#include "zeb/zeb.h"

namespace zeb {
namespace {

// kqo_rcvdata's answers that mean no reply was taken because the context lost its peer or the
// read failed, or because the stream can't be framed any more (a length no message can have:
// KQOAPI marks the peer broken and throws away what it had read, and nothing after it can be
// read right); any other code below -1900 belongs to one reply that couldn't be decoded.
constexpr int kNoLivePeer = -1907;
constexpr int kInvalidFraming = -1921;
constexpr int kReceiveFailed = -1930;
constexpr int kInvalidMessage = -1994;
constexpr int kFirstErrorCode = -1900;

bool StreamLost(int result) {
    return result == kNoLivePeer || result == kInvalidFraming || result == kReceiveFailed ||
           result == kInvalidMessage;
}

}  // namespace

FeedConnection::FeedConnection(const KqoImports& imports, const ReplyDispatcher& dispatcher,
                               ClosedHandler onClosed)
    : m_imports(imports), m_dispatcher(dispatcher), m_onClosed(std::move(onClosed)) {}

FeedConnection::~FeedConnection() {
    Shutdown();
}

int FeedConnection::OpenContext(int port) {
    KqoContext* context = CallKqo([&] { return m_imports.connect(port); });
    if (context == nullptr) return ZEB_STATUS_NO_CONNECTION;
    int identity[4] = {};
    const bool identified = CallKqo([&] { return m_imports.identify(0, identity); }) == 0 &&
                            CallKqo([&] { return m_imports.setuser(context, identity); }) == 0;
    std::lock_guard lock(KqoApiLock());
    if (identified && WatchSocket(m_imports.getsocket(context))) {
        m_context = context;
        return 0;
    }
    m_imports.disconnect(context);
    return identified ? ZEB_STATUS_NO_CONNECTION : ZEB_STATUS_IDENTIFY_FAILED;
}

bool FeedConnection::WatchSocket(int socket) {
    m_watched.Close();
    m_watchedSocket = platform::kNoSocket;
    if (socket < 0) return false;
    int error = 0;
    m_watched = platform::TcpSocket(platform::DuplicateSocketHandle(socket, &error));
    if (!m_watched.IsValid()) return false;
    m_watchedSocket = socket;
    return true;
}

void FeedConnection::Start() {
    std::lock_guard lock(m_threadMutex);
    if (m_stopping.load() || m_thread.joinable()) return;
    // Whatever the service sent before the thread ran is read at once.
    m_wake.Signal();
    m_thread = std::thread([self = shared_from_this()] { self->ReceiveLoop(); });
}

void FeedConnection::Shutdown() {
    m_state.store(State::Shut);
    std::thread thread;
    {
        std::lock_guard lock(m_threadMutex);
        m_stopping.store(true);
        thread = std::move(m_thread);
    }
    m_wake.Signal();
    if (thread.joinable()) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
    {
        std::lock_guard lock(KqoApiLock());
        if (m_context != nullptr) {
            m_imports.stopall(m_context);
            m_imports.disconnect(m_context);
            m_context = nullptr;
        }
        m_watchedSocket = platform::kNoSocket;
    }
    m_watched.Close();
}

void FeedConnection::ReceiveLoop() {
    {
        std::lock_guard lock(KqoApiLock());
        m_receiveThreadId = std::this_thread::get_id();
    }
    while (!m_stopping.load()) {
        platform::PollSet poll;
        poll.Add(m_wake);
        // A lost connection's socket may stay readable until it is shut down: not waited on.
        if (m_watched.IsValid() && IsConnected()) poll.Add(m_watched.Handle(), true, false);
        poll.Wait(-1);
        if (m_stopping.load()) break;
        m_wake.Consume();
        DrainReplies();
        m_dispatcher.EndPass();
        FollowSocket();
    }
    std::fputs("ReceiveThreadExiting\n", stderr);
}

// A pass reads until nothing is waiting. A reply that matches no object, and one KQOAPI
// couldn't decode, is passed over and the pass reads on: ending it there would leave the
// replies KQOAPI has already buffered waiting for bytes that may never come.
void FeedConnection::DrainReplies() {
    ++m_passes;
    bool read = false;
    while (!m_stopping.load() && IsConnected()) {
        const int needed = Run(
            [](const KqoImports& kqo, KqoContext* context) { return kqo.sizeof_nextmsg(context); });
        // A stream that can't be framed reads the same answer for ever, with its socket readable:
        // waiting on would spin and hear nothing more.
        if (StreamLost(needed)) Lose();
        if (needed <= 0) break;
        m_buffer.MakeRoomFor(needed);
        const int kind = Run([this](const KqoImports& kqo, KqoContext* context) {
            return kqo.rcvdata(context, m_buffer.Data(), m_buffer.Size());
        });
        if (StreamLost(kind)) {
            Lose();
            break;
        }
        read = true;
        ++m_replies;
        if (kind >= kFirstErrorCode)
            m_dispatcher.Dispatch(kind, ReplyView(m_buffer.Data(), m_buffer.Size()));
    }
    if (!read) ++m_idlePasses;
}

void FeedConnection::FollowSocket() {
    platform::TcpSocket previous;
    bool lost = false;
    {
        std::lock_guard lock(KqoApiLock());
        const int socket = m_context != nullptr ? m_imports.getsocket(m_context) : -1;
        if ((socket >= 0 ? socket : platform::kNoSocket) == m_watchedSocket) return;
        previous = std::move(m_watched);
        lost = !WatchSocket(socket);
    }
    if (lost) Lose();
}

void FeedConnection::Lose() {
    auto connected = State::Connected;
    if (m_state.compare_exchange_strong(connected, State::Closed) && m_onClosed) m_onClosed(*this);
}

void FeedConnection::WakeIfSocketChanged() {
    const int socket = m_imports.getsocket(m_context);
    if ((socket >= 0 ? socket : platform::kNoSocket) != m_watchedSocket) m_wake.Signal();
}

ReceiveCounts FeedConnection::Counts() const {
    return {m_passes.load(), m_idlePasses.load(), m_replies.load()};
}

}  // namespace zeb
