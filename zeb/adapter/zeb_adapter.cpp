#include "zeb/adapter/zeb_adapter.h"

#include <utility>

#include "zeb/bars/bar_series.h"
#include "zeb/bars/bar_series_clients.h"
#include "zeb/kqo/kqo_api_lock.h"
#include "zeb/quotes/quote_clients.h"

namespace zeb {
namespace {

constexpr int kNoFieldTable = -1901;
constexpr std::array<int, 5> kHistoryFields = {1366, 1367, 1368, 1, 1369};

}  // namespace

CZebAdapter::CZebAdapter(const KqoImports& imports) : m_imports(imports) {
    InstallQuoteRoutes(*this);
    InstallBarSeriesRoutes(*this);
    m_dispatcher.SetPassEnd([this] { RunPassEndTasks(); });
}

CZebAdapter::~CZebAdapter() {
    Disconnect();
}

void CZebAdapter::SetStatusCallback(ZEBStatusCallback callback, std::uint32_t user) {
    std::lock_guard lock(m_mutex);
    m_statusCallback = callback;
    m_statusUser = user;
}

int CZebAdapter::Connect() {
    // Whether this connect replaces a lost connection: if it fails, the retries take over.
    bool replacing = false;
    for (;;) {
        std::shared_ptr<Reconnector> reconnecting;
        std::shared_ptr<FeedConnection> lost;
        {
            std::lock_guard lock(m_mutex);
            if (m_connection && m_connection->IsConnected()) return 1;
            if (m_reconnector && !m_reconnector->Done()) {
                reconnecting = m_reconnector;
            } else {
                lost = std::move(m_connection);
            }
        }
        if (reconnecting) {
            // Never a second context beside the reconnector's: its attempt is this one.
            const int status = reconnecting->Join();
            if (status == ZEB_STATUS_CONNECTED) return 1;
            // Stopped by a disconnect meanwhile: connect as if it had never run.
            if (status == 0) continue;
            ReportStatus(status);
            return 0;
        }
        // Waiting for a lost connection's thread takes no lock: the thread may be in a
        // callback that itself connects or disconnects.
        if (lost) {
            replacing = true;
            lost->Shutdown();
        }
        std::unique_lock connecting(m_connectMutex);
        {
            std::lock_guard lock(m_mutex);
            // Connected, lost again, or being replaced since it was looked at.
            if (m_connection || (m_reconnector && !m_reconnector->Done())) continue;
        }
        ForgetRequests();
        const Reconnector::Prepared prepared = PrepareConnection();
        const int failure = prepared.connection ? prepared.connection->OpenContext(prepared.port)
                                                : prepared.failureStatus;
        if (failure != 0) {
            std::shared_ptr<Reconnector> finished;
            if (replacing) {
                std::lock_guard lock(m_mutex);
                finished = StartReconnecting();
            }
            connecting.unlock();
            ReportStatus(failure);
            return 0;
        }
        Publish(prepared.connection);
        connecting.unlock();
        GoLive(prepared.connection);
        return 1;
    }
}

void CZebAdapter::ForgetRequests() {
    ForgetQuoteRequests(*this);
    ForgetHistoryRequests(*this);
}

Reconnector::Prepared CZebAdapter::PrepareConnection() {
    if (CallKqo([&] { return m_imports.load_datadictx(nullptr); }) == kNoFieldTable)
        return {nullptr, 0, ZEB_STATUS_NO_CONNECTION};
    std::lock_guard lock(m_mutex);
    m_historyFieldIds = kHistoryFields;
    auto connection = std::make_shared<FeedConnection>(
        m_imports, m_dispatcher, [this](const FeedConnection& lost) { OnConnectionLost(lost); });
    return {std::move(connection), m_port, 0};
}

void CZebAdapter::Publish(const std::shared_ptr<FeedConnection>& connection) {
    {
        std::lock_guard lock(m_mutex);
        m_connection = connection;
        m_stateWithoutConnection = kClosed;
    }
    // Quotes first: a series' history is asked for after its quote's monitor, so every trade the
    // history misses comes as a tick behind its reply.
    RequestQuotesAgain(*this);
    RequestHistoriesAgain(*this);
}

void CZebAdapter::GoLive(const std::shared_ptr<FeedConnection>& connection) {
    ReportStatus(ZEB_STATUS_CONNECTED);
    // Started after status 1 is out, so a closure's status 2 can't come before it.
    connection->Start();
}

void CZebAdapter::OnConnectionLost(const FeedConnection& lost) {
    ReportStatus(ZEB_STATUS_CLOSED);
    // Taken down from the status callback, on this very thread (a connect or a disconnect there):
    // nobody waits for this thread any more, and the adapter may be gone already.
    if (lost.ShutDown()) return;
    std::shared_ptr<Reconnector> finished;
    std::lock_guard lock(m_mutex);
    // Taken down (a disconnect) or replaced (a connect) meanwhile: nothing to replace.
    if (m_connection.get() != &lost) return;
    finished = StartReconnecting();
}

std::shared_ptr<Reconnector> CZebAdapter::StartReconnecting() {
    std::shared_ptr<Reconnector> finished = std::move(m_reconnector);
    m_reconnector = std::make_shared<Reconnector>(
        m_backOff,
        Reconnector::Steps{[this] { BeginReconnecting(); }, [this] { return PrepareConnection(); },
                           [this](const std::shared_ptr<FeedConnection>& connection) {
                               Publish(connection);
                               GoLive(connection);
                           }});
    return finished;
}

void CZebAdapter::BeginReconnecting() {
    if (const auto lost = TakeClosedConnection()) lost->Shutdown();
    ForgetRequests();
}

void CZebAdapter::Disconnect() {
    std::shared_ptr<FeedConnection> connection;
    for (;;) {
        std::shared_ptr<Reconnector> reconnecting;
        {
            std::lock_guard lock(m_mutex);
            reconnecting = std::move(m_reconnector);
        }
        if (reconnecting) reconnecting->Stop();
        // A connect under way finishes first, so its connection is the one taken down.
        std::lock_guard connecting(m_connectMutex);
        std::lock_guard lock(m_mutex);
        // The connection a stopped reconnector put in place was lost again already.
        if (m_reconnector) continue;
        connection = std::move(m_connection);
        m_stateWithoutConnection = kClosed;
        break;
    }
    if (connection) connection->Shutdown();
}

AdapterState CZebAdapter::State() const {
    std::lock_guard lock(m_mutex);
    if (m_connection) return m_connection->IsConnected() ? kConnected : kClosed;
    return m_stateWithoutConnection;
}

std::array<int, 5> CZebAdapter::HistoryFieldIds() const {
    std::lock_guard lock(m_mutex);
    return m_historyFieldIds;
}

void CZebAdapter::RunOnReceiveThread(std::function<void()> task) {
    {
        std::lock_guard lock(m_tasksMutex);
        m_passEndTasks.push_back(std::move(task));
    }
    if (const auto connection = CurrentConnection()) connection->Wake();
}

void CZebAdapter::RunPassEndTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(m_tasksMutex);
        tasks.swap(m_passEndTasks);
    }
    for (const auto& task : tasks) task();
}

ReceiveCounts CZebAdapter::Counts() const {
    const auto connection = CurrentConnection();
    return connection ? connection->Counts() : ReceiveCounts{};
}

void CZebAdapter::SetServicePort(int port) {
    std::lock_guard lock(m_mutex);
    m_port = port;
}

void CZebAdapter::SetReconnectBackOff(BackOff backOff) {
    std::lock_guard lock(m_mutex);
    m_backOff = backOff;
}

bool CZebAdapter::Reconnecting() const {
    std::lock_guard lock(m_mutex);
    return m_reconnector && !m_reconnector->Done();
}

std::shared_ptr<FeedConnection> CZebAdapter::CurrentConnection() const {
    std::lock_guard lock(m_mutex);
    return m_connection;
}

std::shared_ptr<FeedConnection> CZebAdapter::TakeClosedConnection() {
    std::lock_guard lock(m_mutex);
    if (!m_connection || m_connection->IsConnected()) return nullptr;
    return std::move(m_connection);
}

void CZebAdapter::ReportStatus(int status) {
    ZEBStatusCallback callback;
    std::uint32_t user;
    {
        std::lock_guard lock(m_mutex);
        callback = m_statusCallback;
        user = m_statusUser;
    }
    if (callback != nullptr) callback(status, user);
}

CZebAdapter& TheAdapter() {
    static CZebAdapter adapter;
    return adapter;
}

}  // namespace zeb
