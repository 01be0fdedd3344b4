/*
 * Runs the connection's three loops: the receiver reads replies, the sender writes queued lines,
 * and the watchdog checks for silence, reconnects and logs on. They sleep on one shared condition
 * variable, each with its own flags, and a stop ends them all. A successful Connect wakes the
 * receiver, and an accepted logon wakes the sender. Work on a socket carries its generation, so a
 * thread that is late with an old connection doesn't disturb the new one.
 */
#include <chrono>
#include <utility>

#include "plotmere/core/messages/program_messages.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/connection/socket_byte_source.h"

// The flag is set under the mutex because a waiter could otherwise test it, miss the change and go
// to sleep after the notification. Everyone is notified, since the threads share the condition
// variable and each checks its own flag.
void CServerConnection::Wake(bool* signal) {
    {
        std::lock_guard lock(m_wakeMutex);
        *signal = true;
    }
    m_wake.notify_all();
}

// Sleeps for `ms` unless the stop comes first; false on the stop.
bool CServerConnection::WaitToSleep(uint32_t ms) {
    std::unique_lock lock(m_wakeMutex);
    // The predicate looks only at the stop, so a wake meant for another thread doesn't cut the
    // pause short.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Stopping(); });
}

void CServerConnection::RunReceiver() {
    for (;;) {
        {
            std::unique_lock lock(m_wakeMutex);
            m_wake.wait(lock, [this] { return m_connectedSignal || Stopping(); });
            // The signal is a flag, not a count. Two connections made before this thread wakes
            // lead to one pass, and the snapshot then takes the newer one.
            m_connectedSignal = false;
        }
        if (Stopping()) return;
        const SocketSnapshot connection = Snapshot();
        if (connection.socket) ReadReplies(connection);
    }
}

void CServerConnection::ReadReplies(const SocketSnapshot& connection) {
    SocketByteSource source(*connection.socket, m_stopEvent);
    ReplyReader reader(source);
    Reply reply;
    for (;;) {
        const ReplyReader::Status status = reader.Next(reply);
        // Bytes still buffered from a connection that has been replaced are
        // not this connection's business.
        if (Stopping() || !IsCurrent(connection.generation)) return;
        if (status == ReplyReader::Status::kReply) {
            Dispatch(reply);
            continue;
        }
        // Read before LoseConnection, which would otherwise hide whether the connection was still
        // up when the read failed.
        const bool wasUp = IsConnected();
        LoseConnection(kConnectionLost, connection.generation);
        // A connection that breaks the protocol is reset; one that ends
        // inside a reply says so too, unless it was ended here on purpose.
        if (status != ReplyReader::Status::kEnded && wasUp) ReportServerError(reader.Error());
        return;
    }
}

void CServerConnection::RunSender() {
    for (;;) {
        {
            std::unique_lock lock(m_wakeMutex);
            m_wake.wait(lock, [this] { return m_requestQueued || Stopping(); });
            // Cleared before the queue is emptied, so a line queued during the sending sets it
            // again and gets another pass.
            m_requestQueued = false;
        }
        if (Stopping()) return;
        SendQueuedLines();
    }
}

void CServerConnection::SendQueuedLines() {
    while (!Stopping()) {
        // Taken anew for every line, so that after a reconnect the next line goes to the new
        // socket.
        const SocketSnapshot connection = Snapshot();
        if (!connection.socket) return;
        // The logon state is passed in because data and list lines must stay in the queue until
        // the logon is accepted.
        std::optional<QueuedLine> line = m_queue.TakeNext(IsLoggedOn(), connection.generation);
        if (!line) return;
        // Counted before the write: the answer may be read before the write
        // call returns, and must find its request counted.
        ++m_outstanding;
        m_lastSendMs = m_timings.clock();
        m_writeTurn.Take();
        const bool written = WriteLine(*connection.socket, line->text, -1);
        m_writeTurn.Give();
        if (!written) {
            // Counted again when it goes out on the next connection.
            DecrementOutstanding();
            // The line goes back before the connection is given up, so it is in the queue when a
            // reconnect starts sending again.
            m_queue.PutBack(std::move(*line));
            if (!Stopping()) LoseConnection(kConnectionLost, connection.generation);
            return;
        }
    }
}

void CServerConnection::RunWatchdog() {
    for (;;) {
        bool reconnect = false;
        bool logon = false;
        {
            std::unique_lock lock(m_wakeMutex);
            const bool woken = m_wake.wait_for(
                lock, std::chrono::milliseconds(m_timings.watchdogPeriodMs),
                [this] { return m_reconnectWanted || m_logonWanted || Stopping(); });
            if (Stopping()) return;
            if (!woken) {
                // The check may post events or give up the connection, neither of which should
                // happen with the wake mutex held.
                lock.unlock();
                CheckReplies();
                continue;
            }
            // Both wishes are taken and cleared under the lock, so one that arrives while the work
            // below is running is kept for the next round.
            reconnect = std::exchange(m_reconnectWanted, false);
            logon = std::exchange(m_logonWanted, false);
        }
        if (reconnect) RunReconnectLoop();
        if (logon) ConnectForLogon();
    }
}

void CServerConnection::CheckReplies() {
    const uint64_t now = m_timings.clock();
    const uint64_t last = m_lastSendMs.load();
    // A clock that went back (a 32-bit tick count wraps) counts from 0.
    const uint64_t elapsed = now >= last ? now - last : now;
    // The counter is emptied on each check, so an answer vouches for one watchdog period only.
    const bool answered = m_completed.exchange(0) > 0;
    // Time alone doesn't end a connection. With a timeout of 30000 and a last send 35000 ago, it
    // is still kept if nothing is outstanding or something was completed since the last check.
    if (elapsed <= m_timings.replyTimeoutMs || m_outstanding.load() == 0 || answered) {
        PostEvent(kConnectionHeartbeat, 0);
    } else {
        OnConnectionLost(kConnectionTimedOut);
    }
}

void CServerConnection::ConnectForLogon() {
    if (!IsConnected()) {
        size_t attempts = 0;
        {
            std::lock_guard lock(m_settingsMutex);
            attempts = m_rotation.AttemptsPerLogon();
        }
        int32_t result = kConnectFailed;
        // Only kConnectFailed leads to another attempt; success, a proxy error or the stop ends
        // the loop.
        for (size_t i = 0; i < attempts && result == kConnectFailed && !Stopping(); ++i) {
            std::vector<ServerAddress> addresses;
            {
                // The settings lock covers only the choice of addresses, as dialling can take long
                // and would hold up everyone who needs the settings.
                std::lock_guard lock(m_settingsMutex);
                addresses = m_rotation.NextAttempt();
            }
            for (const ServerAddress& address : addresses) {
                result = Connect(address.host, address.port);
                if (result != kConnectFailed) break;
            }
        }
        if (result != kConnectOk) {
            if (!Stopping()) PostEvent(kConnectionNoServer, 0);
            return;
        }
    }
    std::string payload;
    {
        std::lock_guard lock(m_settingsMutex);
        payload = LogonPayload(m_user, m_password, m_version, m_serviceName);
    }
    std::lock_guard lock(m_stateMutex);
    // A reconnect that got there first has logged on already.
    const uint8_t flags = m_flags.load();
    if ((flags & kConnected) == 0 || (flags & (kLogonSent | kShuttingDown)) != 0) return;
    // Set under the same lock as the test above, so two callers can't both queue a logon for one
    // connection.
    m_flags |= kLogonSent;
    QueueLogon(std::move(payload));
}

void CServerConnection::RunReconnectLoop() {
    {
        std::lock_guard lock(m_settingsMutex);
        // Without a server list the next accepted logon has to ask for all lists; OnLogonReply
        // picks this wish up.
        if (!m_rotation.HasList()) m_reloadLists = true;
    }
    // Unlike ConnectForLogon this has no limit on attempts, and a proxy error only moves it on to
    // the next address. It ends with a connection or the stop.
    while (!IsConnected() && !Stopping()) {
        std::vector<ServerAddress> addresses;
        {
            std::lock_guard lock(m_settingsMutex);
            addresses = m_rotation.NextAttempt();
        }
        for (const ServerAddress& address : addresses) {
            if (Connect(address.host, address.port) == kConnectOk) break;
        }
        // Pauses after a full round of addresses; a false result means the stop came, so no logon
        // is built.
        if (!IsConnected() && !WaitToSleep(m_timings.reconnectPauseMs)) return;
    }
    std::string payload;
    {
        std::lock_guard lock(m_settingsMutex);
        payload = RelogonPayload(m_user, m_password, m_version);
    }
    std::lock_guard lock(m_stateMutex);
    // The connection may have been lost again since the loop ended, so the flags are read afresh
    // under the lock before the logon is queued.
    const uint8_t flags = m_flags.load();
    if ((flags & kConnected) == 0 || (flags & (kLogonSent | kShuttingDown)) != 0) return;
    m_flags |= kLogonSent;
    QueueLogon(std::move(payload));
}
