/*
 * Carries the calling side of the connection: settings, logon, queueing, loss, shut-down and the
 * state queries. Logon stores the credentials, then either queues the logon line or wakes the
 * watchdog to connect; requests go into the queue and wake the sender. The flags decide what a
 * lost connection leads to, so they change under m_stateMutex, and the generation tells a late
 * report from a current one. Settings, texts and market numbers have a mutex each, and notices
 * reach the GUI as posted messages.
 */
#include "plotmere/server/connection/server_connection.h"

#include <algorithm>

#include "platform/ui/message_queue.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/feed/adapter.h"
#include "plotmere/server/routing/no_data_end.h"

namespace {

// A name or password the logon line could not carry: ',' would shift the
// line's fields and a control character would end or break it.
bool FitsLogonLine(std::string_view text) {
    // The cast matters where char is signed: a byte such as 0xC3 would count as -61, below 0x20,
    // and a name with non-ASCII letters would be turned down. Empty text passes.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == ',' || static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

// The threads are declared last in the class, so the other members exist before the first thread
// starts; a member declared after them could be used before it is built.
CServerConnection::CServerConnection(ConnectionTimings timings)
    : m_timings(std::move(timings)),
      m_receiver([this] { RunReceiver(); }),
      m_sender([this] { RunSender(); }),
      m_watchdog([this] { RunWatchdog(); }) {
    // The feed's no for a history ends where the server's does.
    m_cache.SetNoHistoryHandler(
        [this](CSeriesCacheEntry& entry) { PostSymbolNotFound(FailForNoData(entry)); });
}

CServerConnection::~CServerConnection() {
    Shutdown();
}

void CServerConnection::SetHostList(std::string_view text) {
    std::lock_guard lock(m_settingsMutex);
    m_rotation.SetHostList(text);
}

void CServerConnection::SetProxy(const ProxySettings& proxy) {
    std::lock_guard lock(m_settingsMutex);
    m_proxy = proxy;
}

ProxySettings CServerConnection::GetProxy() const {
    std::lock_guard lock(m_settingsMutex);
    return m_proxy;
}

void CServerConnection::SetProgramVersion(const ProgramVersion& version) {
    std::lock_guard lock(m_settingsMutex);
    m_version = version;
}

ProgramVersion CServerConnection::GetProgramVersion() const {
    std::lock_guard lock(m_settingsMutex);
    return m_version;
}

void CServerConnection::SetNotifyWindow(platform::ui::WindowHandle window) {
    m_notifyWindow = window;
}

platform::ui::WindowHandle CServerConnection::GetNotifyWindow() const {
    return m_notifyWindow.load();
}

void CServerConnection::SetDataHandler(ServerDataHandler* handler) {
    m_dataHandler = handler;
}

void CServerConnection::SetListHandler(ServerListHandler* handler) {
    m_listHandler = handler;
}

int32_t CServerConnection::Logon(const std::string& user, const std::string& password) {
    if (!FitsLogonLine(user) || !FitsLogonLine(password)) return 0;
    std::string payload;
    {
        std::lock_guard lock(m_settingsMutex);
        m_user = user;
        m_password = password;
        m_serviceName = feed::ServiceName();
        payload = LogonPayload(m_user, m_password, m_version, m_serviceName);
    }
    {
        std::lock_guard lock(m_stateMutex);
        // Both bits are tested at once: 0x09 (connected, refused) masks to 0x01, passes and
        // becomes 0x03, while 0x11 fails. Queueing under the same lock keeps LoseConnection from
        // clearing the flags between the test and the push.
        if ((m_flags.load() & (kConnected | kShuttingDown)) == kConnected) {
            // New credentials: a refusal of the old ones no longer holds.
            m_flags &= static_cast<uint8_t>(~kRefused);
            m_flags |= kLogonSent;
            QueueLogon(std::move(payload));
            return 1;
        }
    }
    Wake(&m_logonWanted);
    return 1;
}

int32_t CServerConnection::QueueRequest(std::string_view verb, std::string_view payload) {
    QueueTagged(verb, payload, 0);
    return 1;
}

void CServerConnection::QueueListRequest(std::string_view payload) {
    QueueTagged(kVerbList, payload, 0);
}

void CServerConnection::QueueTagged(std::string_view verb, std::string_view payload, uint32_t tag) {
    LineEnds ends;
    {
        std::lock_guard lock(m_stateMutex);
        ends = m_ends;
    }
    m_queue.Push({std::string(verb), FormatRequestLine(verb, ends, payload), tag});
    Wake(&m_requestQueued);
}

void CServerConnection::QueueLogon(std::string payload) {
    m_queue.PushLogon({std::string(kVerbLogon), FormatRequestLine(kVerbLogon, m_ends, payload)});
    Wake(&m_requestQueued);
}

void CServerConnection::Shutdown() {
    if (m_shutDown.exchange(true)) return;
    m_cache.RemoveAll();
    {
        // Under the state's lock, so a connect that is just finishing either
        // sees it or is seen by the logout below.
        std::lock_guard lock(m_stateMutex);
        m_flags |= kShuttingDown;
    }
    // Comes before the stop is signalled, because a wait on the socket ends on the stop and could
    // cut the logout short.
    WriteLogout();
    {
        // The lock is needed although m_stopping is atomic: without it a thread that has just
        // tested the flag and is about to sleep could miss the notify.
        std::lock_guard lock(m_wakeMutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_stopEvent.Signal();
    {
        std::lock_guard lock(m_stateMutex);
        // Shut down before the reference is dropped, since a worker may still hold its own
        // shared_ptr to the socket and must see it end.
        if (m_socket) m_socket->Shutdown();
        m_socket.reset();
        m_server = {};
    }
    // Every wait of the threads ends on the stop, so they are always joined.
    for (std::thread* thread : {&m_receiver, &m_sender, &m_watchdog}) {
        // Joined with no lock held, as the threads may need m_stateMutex to finish. A thread can't
        // join itself, so Shutdown must not be called on one of these three.
        if (thread->joinable()) thread->join();
    }
}

void CServerConnection::ForceLogout() {
    {
        std::lock_guard lock(m_stateMutex);
        if ((m_flags.load() & kConnected) == 0) return;
        // kConnected stays set until LoseConnection clears both: 0x05 becomes 0x25 here and 0
        // there.
        m_flags |= kLoggedOut;
    }
    m_reloadLists = true;
    WriteLogout();
    // Requests written before the logout no longer get an answer; left in the count, they would
    // look like a reply time-out to the watchdog.
    m_outstanding = 0;
    // The readers see the socket closed; their loss notice, finding the user
    // logged out, tells the notify window and starts no reconnect.
    std::lock_guard lock(m_stateMutex);
    if (m_socket) m_socket->Shutdown();
}

// The exit notice is posted even when ForceLogout returns early because nothing was connected.
void CServerConnection::ForcedExit() {
    ForceLogout();
    PostEvent(kConnectionForcedExit, 0);
}

void CServerConnection::PostEvent(uint32_t wParam, platform::ui::LPARAM lParam) const {
    // Read once, so the window tested is the one posted to even if SetNotifyWindow runs in
    // between.
    const platform::ui::WindowHandle window = m_notifyWindow.load();
    if (window != platform::ui::kNoWindow) {
        platform::ui::PostMessage(window, kWmConnection, wParam, lParam);
    }
}

void CServerConnection::PostSymbolNotFound(platform::ui::Atom atom) const {
    if (atom != platform::ui::kNoAtom)
        PostEvent(kConnectionNoData, static_cast<platform::ui::LPARAM>(atom));
}

void CServerConnection::PurgeUnusedSeries() {
    m_cache.PurgeUnused();
}

void CServerConnection::OnConnectionLost(uint32_t code) {
    LoseConnection(code, m_generation.load());
}

void CServerConnection::LoseConnection(uint32_t code, uint64_t generation) {
    uint32_t notice = 0;
    {
        std::lock_guard lock(m_stateMutex);
        // A report about a connection made before the current one comes too
        // late: that one was handled already.
        if (!IsCurrent(generation)) return;
        const uint8_t flags = m_flags.load();
        // One loss may be reported more than once. The first report finds, say, 0x05 and goes on
        // to clear the flags; the next finds 0 and stops here, which leaves one notice and one
        // reconnect. With kLoggedOut set the report goes through even during a shut-down.
        if ((flags & kLoggedOut) == 0 && ((flags & kShuttingDown) != 0 || flags == 0)) return;
        // Only kShuttingDown survives. kRefused leaves m_flags too, but the local copy still holds
        // it for the reconnect decision below.
        m_flags = flags & kShuttingDown;
        m_server = {};
        if (m_socket) m_socket->Shutdown();
        m_socket.reset();
        if ((flags & kLoggedOut) != 0) {
            notice = kConnectionLost;
        } else {
            notice = code;
            // Credentials the server refused are never sent again by a
            // reconnect; the next logon brings new ones.
            if ((flags & kRefused) == 0) Wake(&m_reconnectWanted);
        }
    }
    PostEvent(notice, 0);
}

ServerAddress CServerConnection::GetConnectedServer() const {
    std::lock_guard lock(m_stateMutex);
    return m_server;
}

std::string CServerConnection::GetUserName() const {
    std::lock_guard lock(m_settingsMutex);
    return m_user;
}

std::string CServerConnection::GetStatusText() const {
    std::lock_guard lock(m_textMutex);
    return m_statusText;
}

void CServerConnection::SetStatusText(std::string text) {
    std::lock_guard lock(m_textMutex);
    m_statusText = std::move(text);
}

std::string CServerConnection::GetServerError() const {
    std::lock_guard lock(m_textMutex);
    return m_serverError;
}

std::string CServerConnection::GetUpgradeAddress() const {
    std::lock_guard lock(m_textMutex);
    return m_upgradeAddress;
}

std::string CServerConnection::GetDisplayText(int32_t index) const {
    std::lock_guard lock(m_textMutex);
    // Only 0 and 1 give a text. The sign is tested first because the cast to size_t would turn -1
    // into a huge index.
    if (index < 0 || index >= static_cast<int32_t>(m_displayTexts.size())) return {};
    return m_displayTexts[static_cast<size_t>(index)];
}

std::optional<std::string> CServerConnection::PopServerMessage() {
    std::lock_guard lock(m_textMutex);
    if (m_serverMessages.empty()) return std::nullopt;
    std::string message = std::move(m_serverMessages.front());
    m_serverMessages.pop_front();
    return message;
}

CServerConnection::MarketNumbers CServerConnection::GetMarketNumbers() const {
    std::lock_guard lock(m_numbersMutex);
    return m_numbers;
}

void CServerConnection::AddWatcher(platform::ui::WindowHandle window) {
    std::lock_guard lock(m_numbersMutex);
    // A window is held once however often it is added, so a single RemoveWatcher ends its notices.
    if (std::find(m_watchers.begin(), m_watchers.end(), window) == m_watchers.end())
        m_watchers.push_back(window);
}

void CServerConnection::RemoveWatcher(platform::ui::WindowHandle window) {
    std::lock_guard lock(m_numbersMutex);
    std::erase(m_watchers, window);
}
