#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "zeb/adapter/handle_table.h"
#include "zeb/adapter/object_list.h"
#include "zeb/connection/feed_connection.h"
#include "zeb/connection/reconnector.h"
#include "zeb/connection/reply_dispatcher.h"
#include "zeb/kqo/kqo_imports.h"
#include "zeb/zeb.h"

namespace zeb {

class CZebBarSeries;
class CZebClientHandle;
class CZebQuote;
class CZebLevel2Book;
class CZebOptionChain;

// The adapter's state as the families read it.
enum AdapterState : int {
    kNeverConnected = 0,
    kConnected = 4,
    kClosed = 8,  // disconnected, or the service closed the connection
};

// The data-feed adapter: the connection to the communication service with its receive thread,
// the status callback, the lists of the program's objects and the replies' routes to them.
// One instance serves the exported functions (TheAdapter); tests make their own, with import
// tables of their own.
//
// A lost connection (status 2) is followed by a reconnector that connects again with back-off
// until it succeeds or ZEBDisconnect stops it. Every connection that opens first forgets what
// the objects asked earlier connections, then asks again for everything they want: the quotes'
// headers and monitors, then the bar series' histories.
//
// Locks: the adapter's own lock guards its fields and is held only briefly, never while the
// program is called or a thread is waited for; the program's connects take a second lock so
// that two never run at once, and join a reconnector's attempt instead of opening a context
// beside it. KQOAPI calls go through the API lock (kqo_api_lock.h), a leaf below both.
class CZebAdapter {
public:
    static constexpr int kServicePort = 8194;

    // Routes the quote families' reply kinds (38, 50, 4) and the bar series' (61, 30, 9) to them.
    explicit CZebAdapter(const KqoImports& imports = LibraryImports());
    // Disconnects.
    ~CZebAdapter();
    CZebAdapter(const CZebAdapter&) = delete;
    CZebAdapter& operator=(const CZebAdapter&) = delete;

    // Replaces the status callback and its user value; a null callback is never called.
    void SetStatusCallback(ZEBStatusCallback callback, std::uint32_t user);

    // Loads the field table, connects, identifies the user, asks again for what the objects want
    // and starts the receive thread: 1 after reporting status 1, or 0 after reporting 4 (no field
    // table, no connection or no socket) or 3 (identify or set-user refused), the state
    // unchanged. While connected it returns 1 and reports nothing. While a lost connection is
    // being replaced it makes the next attempt at once (or takes the one under way) and answers
    // as that attempt ends; the retries go on after a failure, as they do after a failed connect
    // that took a lost connection's place itself.
    int Connect();

    // Ends the retries after a lost connection (at once, also in the middle of a wait or of a
    // connect in KQOAPI), stops the receive thread and waits for it, then stops all monitors and
    // disconnects; the state becomes kClosed. Without a connection it only sets the state. The
    // program's objects and their handles stay.
    void Disconnect();

    AdapterState State() const;

    // The history request's field ids (open, high, low, last price, volume), set by every
    // connect; zeros before the first.
    std::array<int, 5> HistoryFieldIds() const;

    // Routes of the reply kinds. A connection takes them as they are when it opens, so set
    // them before connecting.
    ReplyDispatcher& Dispatcher() { return m_dispatcher; }

    // Runs call(imports, context) on the current connection under the API lock; kNoContext
    // without a connection. For the families' requests and stops, from any thread. A call
    // that sends a request stores its id itself: its reply can't be read before the lock goes.
    template <typename Call>
    int Request(Call&& call) {
        const std::shared_ptr<FeedConnection> connection = CurrentConnection();
        return connection ? connection->Run(std::forward<Call>(call)) : kNoContext;
    }

    // Runs `task` on the receive thread at the end of its next pass, where the routes call the
    // program: for a callback whose cause comes on another thread, where the program may not take
    // it (inside an export that has not yet returned the handle the callback names, or on the
    // reconnector's thread). From any thread, under no lock of the program's. Without a
    // connection the task waits for the next one's first pass.
    void RunOnReceiveThread(std::function<void()> task);

    // What the current connection's receive thread has done; zeros without one.
    ReceiveCounts Counts() const;

    // Tests point the adapter at the stand-in service's port of their own.
    void SetServicePort(int port);
    // How long the adapter waits before each attempt to connect again; tests shorten it.
    void SetReconnectBackOff(BackOff backOff);
    // Whether a reconnector is trying to replace a lost connection.
    bool Reconnecting() const;

    // The program's handles on quotes, level-2 books and option chains.
    HandleTable<CZebClientHandle>& ClientHandles() { return m_clientHandles; }
    // The program's handles on bar series: each names its series.
    HandleTable<CZebBarSeries>& BarSeriesHandles() { return m_barSeriesHandles; }

    ObjectList<CZebBarSeries>& BarSeries() { return m_barSeries; }
    ObjectList<CZebQuote>& Quotes() { return m_quotes; }
    ObjectList<CZebLevel2Book>& Level2Books() { return m_level2Books; }
    ObjectList<CZebOptionChain>& OptionChains() { return m_optionChains; }

private:
    std::shared_ptr<FeedConnection> CurrentConnection() const;
    // The current connection when it was lost, taken out of the adapter.
    std::shared_ptr<FeedConnection> TakeClosedConnection();

    // The steps of every connect, the program's and the reconnector's. With no connection in
    // place: forgets the ids of requests made on earlier connections.
    void ForgetRequests();
    // Loads the field table and makes a connection to open.
    Reconnector::Prepared PrepareConnection();
    // Puts an opened connection in place, then asks it for everything the objects want. Only one
    // connect opens a context at a time: the program's take turns, and join a reconnector's.
    void Publish(const std::shared_ptr<FeedConnection>& connection);
    // Reports status 1, then starts the receive thread.
    void GoLive(const std::shared_ptr<FeedConnection>& connection);

    // On the lost connection's receive thread: reports status 2 and starts a reconnector, unless
    // the connection was taken down or replaced meanwhile (also from the status callback).
    void OnConnectionLost(const FeedConnection& lost);
    // Under the adapter's lock, with none running: starts a reconnector and gives back the one
    // before it (ended), whose thread is to be joined outside the lock.
    std::shared_ptr<Reconnector> StartReconnecting();
    // The reconnector's first step: the lost connection down, its requests forgotten.
    void BeginReconnecting();
    void ReportStatus(int status);
    // On the receive thread, at the end of each pass: the tasks given to RunOnReceiveThread.
    void RunPassEndTasks();

    const KqoImports m_imports;
    ReplyDispatcher m_dispatcher;

    std::mutex m_connectMutex;
    mutable std::mutex m_mutex;
    std::shared_ptr<FeedConnection> m_connection;
    std::shared_ptr<Reconnector> m_reconnector;
    BackOff m_backOff;
    AdapterState m_stateWithoutConnection = kNeverConnected;
    ZEBStatusCallback m_statusCallback = nullptr;
    std::uint32_t m_statusUser = 0;
    std::array<int, 5> m_historyFieldIds{};
    int m_port = kServicePort;

    // A leaf lock: the tasks are run outside it.
    std::mutex m_tasksMutex;
    std::vector<std::function<void()>> m_passEndTasks;

    HandleTable<CZebClientHandle> m_clientHandles;
    HandleTable<CZebBarSeries> m_barSeriesHandles;
    ObjectList<CZebBarSeries> m_barSeries;
    ObjectList<CZebQuote> m_quotes;
    ObjectList<CZebLevel2Book> m_level2Books;
    ObjectList<CZebOptionChain> m_optionChains;
};

// The adapter behind the exported functions.
CZebAdapter& TheAdapter();

}  // namespace zeb
