#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_listener.h"
#include "services/market/market_clock.h"
#include "services/market/market_data.h"
#include "services/ownserver/protocol/data_blocks.h"
#include "services/ownserver/server/client_session.h"
#include "services/ownserver/server/data_answers.h"
#include "services/ownserver/server/list_answers.h"
#include "services/ownserver/server/request_log.h"
#include "services/ownserver/server/server_config.h"
#include "services/ownserver/web/web_site.h"
#include "services/serving/client_turns.h"

namespace ownserver {

// Replies that break the protocol on purpose, for tests of the program's
// receiver. Each goes to every logged-on client.
enum class FaultyReply {
    // "ZZZ...Z,999...9,x|not,numbers,at,all" and CR: a code of 40 characters
    // without its comma in reach, a field of 40, and a body of no numbers.
    MalformedText,
    // A server message (XBD) of 100000 characters on one line.
    OverLongText,
    // A DSB block of one record whose bytes stop after the block's head;
    // the connection then closes, as a server that died mid-block would.
    TruncatedBlock,
    // A DSB block whose head counts 100 records while its length holds one.
    CountsPastLength,
};

// The stand-in for the maker's own data and login server. One thread runs
// it (Run); the fixture controls below may be called from any other thread
// meanwhile, and act before they return.
class OwnServer {
public:
    // Replies and pushes beyond this much queued for a client that does not
    // read: its further requests wait unread, pushes to it are dropped.
    static constexpr size_t kMostQueuedBytes = 256u << 10;
    static constexpr int64_t kBreadthIntervalMs = 60000;

    OwnServer(ServerConfig config, std::unique_ptr<market::MarketData> marketData,
              market::MarketClock clock = market::MarketClock::System(),
              size_t blockBytes = kDefaultBlockBytes);

    // Binds the configured address (port 0: a free one), and the web pages'
    // port beside it. The web side failing to bind is reported and the data
    // side serves without it.
    bool Listen();
    uint16_t Port() const { return m_port; }
    // The web pages' port; 0 while the web side isn't listening.
    uint16_t WebPort() const;
    // What logons send as the upgrade file's address: the configured one,
    // else the web side's "/upgrade/Fetchwell".
    std::string UpgradeUrl() const;
    // Serves until RequestStop.
    void Run();
    void RequestStop() { m_stopRequested = true; }
    const RequestLog& Log() const { return m_log; }
    size_t LoggedOnClients() const;
    // Connections holding a place, logged on or not.
    size_t Connections() const;

    // Fixture controls.
    void PushForcedLogout();                  // FLOU
    void PushForcedExit();                    // FEX
    void PushMessage(std::string_view text);  // XBD
    void PushStatus(std::string_view text);   // XSTAT
    void PushBreadth();                       // XZD with the market's numbers now
    // While on, lines are read and logged but nothing is answered (logons
    // included); a logout still closes.
    void WithholdReplies(bool on);
    // `key` is the block id of the faulty blocks.
    void SendFaultyReply(FaultyReply fault, int64_t key = 1);
    // The next data answer of more than `blocks` blocks goes out with its
    // first `blocks` only; then its connection closes and the server stops
    // listening until Restart, as a server that died in the middle of an
    // answer would.
    void CutNextAnswer(size_t blocks);
    // Closes every connection; the server goes on listening.
    void DropConnections();
    // Closes every connection and stops listening; Restart listens again on
    // the same port.
    void Stop();
    bool Restart();

private:
    std::string UpgradeUrlLocked() const;
    void BuildPoll(platform::PollSet& poll) const;
    void ServeReadiness(const platform::PollSet& poll);
    void AcceptClients();
    // Whether a newcomer finds room now (serving::ClientToDisplace names whom
    // it displaces at the limit).
    bool RoomForNewcomer() const;
    serving::Displacing DisplacingNow() const;
    void CloseSilentClients(int64_t nowMs);
    void ReadClient(ClientSession& client);
    // Logons and the lines before them cost next to nothing: every pass
    // serves them first, so no amount of work for others delays a logon.
    void ServeLogons();
    // Serves logged-on clients a slice each, as serving::ServeInTurns
    // orders them, until the pass's time is spent. True when work is left.
    bool ServeRequests();
    // True when the client has lines left that it could be served now.
    bool ServeSlice(ClientSession& client);
    void HandleLine(ClientSession& client, const std::string& line);
    bool Answer(ClientSession& client, const std::string& verb, const std::string& payload);
    void Logon(ClientSession& client, const std::string& payload);
    void QueueReply(ClientSession& client, const Reply& reply);
    void Push(const Reply& reply);
    void SendBreadthWhenDue();
    void FlushAndPrune(int64_t nowMs);
    void CloseAll();

    ServerConfig m_config;
    std::unique_ptr<market::MarketData> m_market;
    market::MarketClock m_clock;
    DataAnswers m_answers;
    ListAnswers m_lists;
    RequestLog m_log;
    WebSite m_web;

    // Held by Run except while it waits; the controls take it.
    mutable std::mutex m_mutex;
    platform::TcpListener m_listener;
    std::vector<std::unique_ptr<ClientSession>> m_clients;
    // Counts changes the controls make to the sockets, so a wait that saw the
    // old ones is not read against the new.
    uint64_t m_generation = 0;
    uint16_t m_port = 0;
    int m_nextClientId = 1;
    bool m_withholding = false;
    size_t m_cutAfterBlocks = 0;
    int64_t m_nextBreadthMs = -1;
    std::atomic<bool> m_stopRequested{false};
};

}  // namespace ownserver
