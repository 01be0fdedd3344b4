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
    for (;;) {
        // Waiting for a closed connection's thread takes no lock: the thread may be in a
        // callback that itself connects or disconnects.
        if (const auto closed = TakeClosedConnection()) closed->Shutdown();
        std::unique_lock connecting(m_connectMutex);
        {
            std::lock_guard lock(m_mutex);
            if (m_connection && m_connection->IsConnected()) return 1;
            // Closed again since it was looked at: shut it down unlocked first.
            if (m_connection) continue;
        }
        const Outcome outcome = OpenConnection();
        connecting.unlock();
        ReportStatus(outcome.status);
        if (!outcome.connection) return 0;
        // Started after status 1 is out, so a closure's status 2 can't come before it.
        outcome.connection->Start();
        return 1;
    }
}

CZebAdapter::Outcome CZebAdapter::OpenConnection() {
    if (CallKqo([&] { return m_imports.load_datadictx(nullptr); }) == kNoFieldTable)
        return {nullptr, ZEB_STATUS_NO_CONNECTION};
    int port;
    {
        std::lock_guard lock(m_mutex);
        m_historyFieldIds = kHistoryFields;
        port = m_port;
    }
    auto opened = FeedConnection::Open(m_imports, port, m_dispatcher,
                                       [this] { ReportStatus(ZEB_STATUS_CLOSED); });
    if (!opened.connection) return {nullptr, opened.failureStatus};
    std::lock_guard lock(m_mutex);
    m_connection = opened.connection;
    m_stateWithoutConnection = kClosed;
    return {std::move(opened.connection), ZEB_STATUS_CONNECTED};
}

void CZebAdapter::Disconnect() {
    std::shared_ptr<FeedConnection> connection;
    {
        // A connect under way finishes first, so its connection is the one taken down.
        std::lock_guard connecting(m_connectMutex);
        std::lock_guard lock(m_mutex);
        connection = std::move(m_connection);
        m_stateWithoutConnection = kClosed;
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

ReceiveCounts CZebAdapter::Counts() const {
    const auto connection = CurrentConnection();
    return connection ? connection->Counts() : ReceiveCounts{};
}

void CZebAdapter::SetServicePort(int port) {
    std::lock_guard lock(m_mutex);
    m_port = port;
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
