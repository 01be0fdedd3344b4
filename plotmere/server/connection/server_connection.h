#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/net/tcp_socket.h"
#include "platform/base/wake_event.h"
#include "platform/ui/global_atoms.h"
#include "platform/ui/window_handle.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core/pairs/pair_list_host.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/server/connection/connection_timings.h"
#include "plotmere/server/connection/proxy_settings.h"
#include "plotmere/server/connection/reply_handlers.h"
#include "plotmere/server/connection/request_queue.h"
#include "plotmere/server/connection/server_dialer.h"
#include "plotmere/server/connection/server_rotation.h"
#include "plotmere/server/connection/write_turn.h"
#include "plotmere/server/lists/server_lists.h"
#include "plotmere/server/protocol/program_version.h"
#include "plotmere/server/protocol/reply_reader.h"
#include "plotmere/server/protocol/request_lines.h"
#include "plotmere/server/proxy/proxy_handshake.h"
#include "plotmere/server/routing/series_replies.h"
#include "plotmere/server/routing/series_routing.h"
#include "plotmere/server/sectors/sector_group_table.h"

class CDataSeries;
class CSeriesCacheEntry;

// The client of the maker's own data and login server: one per program,
// made before the application starts and shut down after it ends. It owns
// the socket (opened by its ServerDialer), the queue of request lines, the
// series cache and three worker threads: the sender writes queued lines, the receiver reads and dispatches
// replies, the watchdog connects (for a logon and after a lost connection)
// and watches for replies that don't come.
//
// Workers never touch windows: everything they have to say reaches the GUI
// thread as a posted 0x81F4 (kWmConnection) to the notify window, 0x800A to
// the watchers of the market numbers, or through the series cache and the
// reply handlers. The GUI thread calls the rest; the state queries may be
// called from any thread.
//
// It is also the program's series router: it hands a window's request for a
// series to its routing (CSeriesRouting), which finds or makes the cache
// entry and sends it to the server, through this connection's queue, or to
// the data feed; the server's answers fill the entry (CSeriesReplies) and
// the feed's callbacks go to the cache. Start-up installs it as the router
// and server services (InstallSeriesRouting).
class CServerConnection final : public ISeriesRouter,
                                public IServerServices,
                                public IPairListHost,
                                private CSeriesReplies::Host,
                                private CSeriesRouting::Host,
                                private CServerLists::Host {
public:
    // State flags.
    static constexpr uint8_t kConnected = 0x01;
    static constexpr uint8_t kLogonSent = 0x02;
    static constexpr uint8_t kLoggedOn = 0x04;
    static constexpr uint8_t kRefused = 0x08;
    static constexpr uint8_t kShuttingDown = 0x10;
    static constexpr uint8_t kLoggedOut = 0x20;

    // Connect's results.
    static constexpr int32_t kConnectOk = 0;
    static constexpr int32_t kConnectFailed = 1;
    static constexpr int32_t kConnectProxyError = 2;

    // The maker's web address, which the login reply's display texts take.
    static constexpr const char* kWebAddress = "http://127.0.0.1:3991/";
    // Server messages (XBD) kept for the GUI; beyond this the oldest goes.
    static constexpr size_t kServerMessagesMax = 256;

    // Starts the three threads; they wait for a connection before touching
    // any socket. The server's data answers go to the series cache.
    explicit CServerConnection(ConnectionTimings timings = {});
    // Shuts down when that has not happened yet.
    ~CServerConnection() override;
    CServerConnection(const CServerConnection&) = delete;
    CServerConnection& operator=(const CServerConnection&) = delete;

    // Start-up settings, before the logon.
    // The command line's list of servers (ServerRotation::SetHostList).
    void SetHostList(std::string_view text);
    // With `use` on, Connect reaches every server through this SOCKS proxy.
    void SetProxy(const ProxySettings& proxy);
    ProxySettings GetProxy() const;
    void SetProgramVersion(const ProgramVersion& version);
    ProgramVersion GetProgramVersion() const;
    // The window that receives 0x81F4: the logon dialog, then the main frame.
    void SetNotifyWindow(platform::ui::WindowHandle window);
    platform::ui::WindowHandle GetNotifyWindow() const;
    // Not owned; null drops what they would take (the answers still count
    // as completed). Set before the logon. The handlers are the connection's
    // own, which fill the series cache and the list folders, unless a test
    // sets others.
    void SetDataHandler(ServerDataHandler* handler);
    void SetListHandler(ServerListHandler* handler);

    // Starts a logon with these credentials and returns 1 at once: when the
    // connection is up the logon line is queued, else the watchdog connects
    // first (off the GUI thread) and queues it then. The notify window hears
    // 0x81F4 wParam 1 (accepted, lParam the version's standing) or 2
    // (refused), or 16 when no server could be reached. Returns 0 and sends
    // nothing for a name or password holding ',' or a character below 0x20,
    // which the line could not carry.
    int32_t Logon(const std::string& user, const std::string& password);
    // Connects to one server, through the proxy when it is on: kConnectOk,
    // kConnectFailed (resolution or connect failed, or the proxy refused this
    // server: try the next) or kConnectProxyError (the proxy failed; the
    // notify window hears 0x81F4 wParam 18 and PopProxyNotice says how). The
    // socket stays closed on failure. Blocks up to the connect time-out a
    // step; a shut-down cuts it short.
    int32_t Connect(const std::string& host, uint16_t port);
    // Formats the line with the ends recorded at the last connect, queues it
    // and wakes the sender; returns 1. Data and list lines wait in the queue
    // while the connection is down or not logged on.
    int32_t QueueRequest(std::string_view verb, std::string_view payload);
    // Ends everything, once: empties the series cache, writes the logout
    // (giving up after a short time-out), wakes every wait, closes the socket
    // and joins the three threads.
    void Shutdown();
    // The server logged this user out (FLOU): the logout is written, the
    // socket closed and nothing reconnects until the next logon; the next
    // lists are reloaded whole.
    void ForceLogout();
    // The server asked the program to exit (FEX): ForceLogout, then 0x81F4
    // wParam 6.
    void ForcedExit();
    // 0x81F4 to the notify window, when there is one.
    void PostEvent(uint32_t wParam, platform::ui::LPARAM lParam) const override;
    // Frees every cached series without clients.
    void PurgeUnusedSeries();
    // The connection was lost (code 3) or timed out (code 8): the socket is
    // closed, the notify window told and the reconnect loop started, unless
    // the user was logged out or refused (then only wParam 3), or the
    // connection is shutting down or already down (then nothing).
    void OnConnectionLost(uint32_t code);

    // Series requests, on the interface thread: the routing's (CSeriesRouting).
    using SeriesRequest = CSeriesRouting::SeriesRequest;
    // ISeriesRouter.
    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t sessionStart,
                           int32_t sessionEnd, int32_t barCount, platform::ui::WindowHandle client,
                           bool seasonal) override;
    CSeriesCacheEntry* RouteRequest(const SeriesRequest& request);
    void ReleaseSeries(CDataSeries* series, platform::ui::WindowHandle client) override;
    std::optional<PairToCalculate> CopyPair(const CDataSeries* series) override;
    bool CreateBarSeries(CSeriesCacheEntry& entry);
    // The main frame's answer to 0x81F4 wParam 15 (lParam: the entry's id);
    // when the feed gives no handle either, the notify window hears 0x81F4
    // wParam 5.
    bool CreateBarSeriesForEntry(uint32_t entryId);
    // After every accepted logon, on the receiver thread.
    void ResubmitRequests() override;

    // Requests on a cached series (CSeriesRouting).
    int32_t RequestSqueezeData(CDataSeries& series) override;
    CSeriesCacheEntry* RequestSeasonality(CDataSeries& series, int32_t firstArray) override;
    void RequestFieldValues(CDataSeries* series, int32_t firstArray,
                            const std::vector<std::string>& names) override;

    // Sectors and groups, from the built-in tables until the server's own
    // arrive. A record without a second name gives its name for it.
    std::string GetSectorCode(int32_t sectorId) const override;
    std::string GetGroupCode(int32_t groupId) const override;
    std::string GetSectorName(int32_t sectorId, bool second) const override;
    std::string GetGroupName(int32_t groupId, bool second) const override;
    // The data-type catalogue (DataTypeCatalog).
    const DataTypeEntry* FindDataType(std::string_view key, uint32_t mask) const override;
    int32_t GetDataTypeCount() const override;
    const DataTypeEntry* GetDataType(int32_t index) const override;
    std::string GetDataTypeGroupName(int32_t group) const override;

    // The pair definitions, which start-up loads (LoadFolder) and the pair
    // dialogs edit; a changed definition reaches the cached pair series
    // through the two notices below.
    CPairList& GetPairList() { return m_pairs; }
    // CPairList::FindPair's definition (a typed "#A-B" name made into a
    // pair); null when the name is no pair.
    const CPairSeries* FindPair(const std::string& name) override;
    // The "Pairs" list folder (CServerLists::RebuildPairsFolder).
    void RebuildPairsFolder() override;
    // The symbol's series are stale: their clients ask for them again
    // (CSeriesCache::ReloadSymbol, 0x81F5 wParam 4) ...
    void NotifySymbolUpdated(const std::string& symbol) override;
    // ... or let them go (CSeriesCache::DropSymbol, wParam 5).
    void NotifySymbolReloaded(const std::string& symbol) override;

    // The state, from any thread.
    uint8_t GetFlags() const { return m_flags.load(); }
    bool IsConnected() const { return (GetFlags() & kConnected) != 0; }
    bool IsLoggedOn() const override { return (GetFlags() & kLoggedOn) != 0; }
    // Lines written and not yet answered; never below 0.
    int32_t GetOutstandingRequests() const { return m_outstanding.load(); }
    // The server connected to ("" and 0 while down), for "Server: %s:%u".
    ServerAddress GetConnectedServer() const;
    const ServerRotation& Rotation() const { return m_rotation; }
    std::string GetUserName() const;
    // "Disconnected" until the login reply or XSTAT replace it; a reply that
    // broke the protocol leaves its error here too.
    std::string GetStatusText() const;
    // What the last reply that broke the protocol did wrong (0x81F4 wParam
    // 17), kept apart from the status text, which the next logon replaces
    // perhaps before the notify window reads it.
    std::string GetServerError() const;
    // The upgrade file's address from the last accepted logon.
    std::string GetUpgradeAddress() const;
    // The two display texts of the last accepted logon.
    std::string GetDisplayText(int32_t index) const;
    // The oldest server message (XBD) not yet taken, line breaks restored.
    std::optional<std::string> PopServerMessage();
    // What the proxy path has to tell the user, for a message box on the GUI
    // thread: a SOCKS4 explanation, or a proxy error with the caption "Proxy
    // Error". Each comes with a 0x81F4 wParam 18; a notice still waiting is
    // not queued twice.
    struct ProxyNotice {
        std::string text;
        std::string caption;
        uint32_t style = 0;  // the message box's buttons and icon
        bool operator==(const ProxyNotice&) const = default;
    };
    std::optional<ProxyNotice> PopProxyNotice();

    // The market numbers of the last XZD: two triples.
    struct MarketNumbers {
        std::array<int64_t, 3> first{};
        std::array<int64_t, 3> second{};
        bool operator==(const MarketNumbers&) const = default;
    };
    MarketNumbers GetMarketNumbers() const;
    // Windows told by 0x800A wParam 1 when new numbers arrive.
    void AddWatcher(platform::ui::WindowHandle window);
    void RemoveWatcher(platform::ui::WindowHandle window);

    CSeriesCache& GetSeriesCache() { return m_cache; }
    // The list folders, the report list and the list files; the interface
    // thread's.
    CServerLists& GetLists() { return m_lists; }
    // The sectors and groups the router and the lists use (their names and
    // ids, FindSectorId, FindGroupId, FillSectorTree).
    const CSectorGroupTable& GetSectorTable() const { return m_sectors; }

private:
    struct SocketSnapshot {
        std::shared_ptr<platform::TcpSocket> socket;
        uint64_t generation = 0;
    };

    // Threads.
    void RunReceiver();
    void RunSender();
    void RunWatchdog();
    void SendQueuedLines();
    void CheckReplies();
    void ConnectForLogon();
    void RunReconnectLoop();
    void ReadReplies(const SocketSnapshot& connection);

    // Connection state, each change under m_stateMutex.
    SocketSnapshot Snapshot() const;
    // The dialer's way through the proxy (ServerDialer::OpenThroughProxy);
    // what the handshake has to tell the user becomes proxy notices.
    ProxyResult ConnectThroughProxy(const ProxySettings& proxy, const ProxyTarget& target,
                                    std::shared_ptr<platform::TcpSocket>* socket);
    void PostProxyNotice(ProxyNotice notice);
    bool IsCurrent(uint64_t generation) const { return m_generation.load() == generation; }
    void LoseConnection(uint32_t code, uint64_t generation);
    // Waits until the socket is connected, writable or the shut-down comes.
    bool WaitFor(const platform::TcpSocket& socket, bool write, int32_t timeoutMs) const;
    bool WriteLine(platform::TcpSocket& socket, std::string_view line, int32_t timeoutMs);
    void WriteLogout();
    void QueueTagged(std::string_view verb, std::string_view payload, uint32_t tag);
    // Puts the logon line first; the caller holds m_stateMutex.
    void QueueLogon(std::string payload);
    void Wake(bool* signal);
    bool WaitToSleep(uint32_t ms);
    bool Stopping() const { return m_stopping.load(); }

    // Replies.
    void Dispatch(const Reply& reply);
    void OnLogonReply(std::string_view text);
    void OnMarketNumbers(std::string_view text);
    void OnServerMessage(std::string_view text);
    void OnStatus(std::string_view text);
    void OnListLike(const Reply& reply);
    void ReportServerError(std::string text);
    // CServerLists::Host.
    void QueueListRequest(std::string_view payload) override;
    // CSeriesRouting::Host.
    void QueueDataLine(uint32_t entryId, std::string_view payload) override;
    void PostSymbolNotFound(platform::ui::Atom atom) const override;
    bool LookupIndexName(std::string_view symbol, std::string* name) const override;
    uint64_t ForgetLinesOfEarlierConnections() override;
    bool WithdrawUnsentLines(uint32_t entryId, uint64_t generation) override;
    void OnIndexListsLoaded() override;
    // Counts one request answered; the count never drops below 0, so an
    // answer nobody asked for can't hide a later request.
    void CompleteRequest();
    void DecrementOutstanding();
    void SetStatusText(std::string text);

    const ConnectionTimings m_timings;
    CSeriesCache m_cache;
    CSeriesReplies m_seriesReplies{m_cache, *this};
    RequestQueue m_queue;
    CSectorGroupTable m_sectors;
    CPairList m_pairs{this};
    CServerLists m_lists{*this, m_sectors, m_pairs};
    // On the interface thread, but for the resubmission after a logon.
    CSeriesRouting m_routing{m_cache, m_sectors, *this};

    mutable std::mutex m_settingsMutex;
    ServerRotation m_rotation;
    ProxySettings m_proxy;
    ProgramVersion m_version;
    std::string m_user;
    std::string m_password;
    std::string m_serviceName;

    mutable std::mutex m_stateMutex;
    std::shared_ptr<platform::TcpSocket> m_socket;
    std::atomic<uint64_t> m_generation{0};
    ServerAddress m_server;
    LineEnds m_ends;
    std::atomic<uint8_t> m_flags{0};
    std::atomic<bool> m_reloadLists{false};
    WriteTurn m_writeTurn;

    std::atomic<int32_t> m_outstanding{0};
    std::atomic<int32_t> m_completed{0};
    std::atomic<uint64_t> m_lastSendMs{0};

    std::atomic<platform::ui::WindowHandle> m_notifyWindow{platform::ui::kNoWindow};
    std::atomic<ServerDataHandler*> m_dataHandler{&m_seriesReplies};
    std::atomic<ServerListHandler*> m_listHandler{&m_lists};

    mutable std::mutex m_textMutex;
    std::string m_statusText = "Disconnected";
    std::string m_serverError;
    std::string m_upgradeAddress;
    std::array<std::string, 2> m_displayTexts;
    std::deque<std::string> m_serverMessages;
    std::deque<ProxyNotice> m_proxyNotices;

    mutable std::mutex m_numbersMutex;
    MarketNumbers m_numbers;
    std::vector<platform::ui::WindowHandle> m_watchers;

    // The threads' wake-ups: each waits for its own signals or the stop.
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_requestQueued = false;
    bool m_connectedSignal = false;
    bool m_reconnectWanted = false;
    bool m_logonWanted = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_shutDown{false};
    // Wakes the threads that wait on a socket.
    platform::WakeEvent m_stopEvent;
    const ServerDialer m_dialer{m_stopEvent, m_timings.connectTimeoutMs};

    std::thread m_receiver;
    std::thread m_sender;
    std::thread m_watchdog;
};
