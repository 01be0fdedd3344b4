// Bar records per second from the own server into the series cache: a loopback peer sends one
// pre-encoded DSB answer of 100 000 five-value bars (8 KiB blocks, as the server writes them) to
// the connection's receiver, which decodes it into a cached series; an iteration ends when the
// answer's last block has loaded the series. Beside it, the reply reader alone decodes the same
// bytes from memory, and a bare socket reads them from a peer without looking at them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/server/connection/reply_handlers.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/protocol/reply_reader.h"
#include "plotmere/server/routing/series_replies.h"
#include "services/ownserver/protocol/data_blocks.h"
#include "services/ownserver/protocol/nibble_writer.h"

namespace {

constexpr int32_t kBars = 100000;
constexpr int32_t kKey = 1;
constexpr size_t kBlockBytes = 8192;
constexpr int kWaitMs = 10000;

bool WaitReadable(int handle) {
    platform::PollSet poll;
    poll.Add(handle, true, false);
    return poll.Wait(kWaitMs) > 0;
}

// One-minute bars over whole days from 2 January 2025, newest first, each a
// reply head and a block of whole records.
std::string EncodedAnswer() {
    std::vector<ownserver::NibbleWriter> records(kBars);
    for (int32_t i = 0; i < kBars; ++i) {
        const int32_t minute = kBars - 1 - i;
        const int32_t day = 2 + minute / 1440;
        const int32_t date = 20250000 + (1 + (day - 1) / 28) * 100 + 1 + (day - 1) % 28;
        ownserver::NibbleWriter& r = records[static_cast<size_t>(i)];
        r.Stamp(date, minute % 1440 / 60, minute % 60);
        const double base = 100 + (i % 977) * 0.01;
        for (const double value : {base, base + 0.25, base - 0.25, base + 0.05})
            r.Value(value, false);
        r.Value(1000 + i % 5000, true);
    }
    std::string answer;
    ownserver::NibbleWriter block;
    uint16_t count = 0;
    int sequence = 0;
    const auto flush = [&](bool last) {
        const uint8_t flags = ownserver::kBlockHasData | (last ? ownserver::kBlockIsLast : 0);
        const std::vector<uint8_t> bytes =
            ownserver::FramedBlock(kKey, flags, count, block.Bytes());
        answer += "DSB,1," + std::to_string(++sequence) + "|";
        answer.append(bytes.begin(), bytes.end());
        block = {};
        count = 0;
    };
    for (const ownserver::NibbleWriter& r : records) {
        if (count > 0 &&
            ownserver::kBlockHeadBytes + (block.NibbleCount() + r.NibbleCount() + 1) / 2 >
                kBlockBytes)
            flush(false);
        block.Append(r);
        ++count;
    }
    flush(true);
    return answer;
}

const std::string& Answer() {
    static const std::string answer = EncodedAnswer();
    return answer;
}

// Accepts one connection and, each time it is asked, writes the answer to it.
class Peer {
public:
    Peer() { m_listener.Listen("127.0.0.1", 0); }
    ~Peer() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }
    uint16_t Port() const { return m_listener.Port(); }

    // Accepts, reads the logon line and answers it when asked; then serves.
    // The answer is encoded here, before anything is timed: encoding it
    // inside the first timed send cost more than the load it measures.
    void Start(bool logon) {
        Answer();
        m_thread = std::thread([this, logon] {
            if (!WaitReadable(m_listener.Handle())) return;
            m_client = m_listener.Accept();
            m_client.SetNoDelay(true);
            if (logon) {
                ReadLine();
                const std::string accepted =
                    "LRE,1,1|1,bench,1,1/2/2025,09:30:00,bench,0,0,0.0.0,0.0.0,,Connected\r";
                m_client.WriteAll(accepted.data(), accepted.size(), kWaitMs);
            }
            Serve();
        });
    }
    void Send() {
        {
            std::lock_guard lock(m_mutex);
            ++m_asked;
        }
        m_wake.notify_all();
    }

private:
    void ReadLine() {
        char byte = 0;
        while (WaitReadable(m_client.Handle())) {
            const platform::IoResult r = m_client.Read(&byte, 1);
            if (r.status != platform::IoStatus::Ok || byte == '\r') return;
        }
    }
    void Serve() {
        for (int sent = 0;; ++sent) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_asked > sent; });
                if (m_stop) return;
            }
            m_client.WriteAll(Answer().data(), Answer().size(), kWaitMs);
        }
    }

    platform::TcpListener m_listener;
    platform::TcpSocket m_client;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_asked = 0;
    bool m_stop = false;
};

// The connection's own writer of answers into the cache, telling the
// benchmark when an answer has ended: the wait wakes on the load itself. A
// wait that polls the series instead sleeps past the load by a time slice of
// a busy machine, and takes the series' lock the receiver needs meanwhile.
class AnswerSignal final : public ServerDataHandler, private CSeriesReplies::Host {
public:
    explicit AnswerSignal(CSeriesCache& cache) : m_replies(cache, *this) {}

    void OnDataBlock(std::string_view code, const DataBlock& block) override {
        m_replies.OnDataBlock(code, block);
        if (!block.EndsAnswer()) return;
        {
            std::lock_guard lock(m_mutex);
            ++m_ended;
        }
        m_wake.notify_all();
    }
    void OnDataText(std::string_view code, const ListBody& body) override {
        m_replies.OnDataText(code, body);
    }
    void OnLoggedOn() override {}

    // False when the answer did not end within the wait.
    bool WaitForAnswer() {
        std::unique_lock lock(m_mutex);
        const int wanted = m_waited + 1;
        if (!m_wake.wait_for(lock, std::chrono::milliseconds(kWaitMs),
                             [&] { return m_ended >= wanted; }))
            return false;
        m_waited = wanted;
        return true;
    }

private:
    void PostEvent(uint32_t, platform::ui::LPARAM) const override {}
    void ResubmitRequests() override {}

    CSeriesReplies m_replies;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_ended = 0;
    int m_waited = 0;
};

void EndToEnd(benchmark::State& state) {
    Peer peer;
    peer.Start(true);
    CServerConnection connection;
    AnswerSignal answers(connection.GetSeriesCache());
    connection.SetDataHandler(&answers);
    connection.SetHostList("127.0.0.1:" + std::to_string(peer.Port()));
    connection.Logon("bench", "bench");
    for (int i = 0; i < kWaitMs && !connection.IsLoggedOn(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!connection.IsLoggedOn()) {
        state.SkipWithError("no logon");
        connection.Shutdown();
        return;
    }
    CSeriesCache& cache = connection.GetSeriesCache();
    CSeriesCacheEntry* entry = cache.Add("PLMT", 1, 0, 0, kKey, kBars);
    CDataSeries& series = *entry->GetSeries();
    series.SetKind(kKindStock);
    for (auto _ : state) {
        {
            std::lock_guard guard(cache.GetLock());
            series.Lock();
            series.ClearBars();
            series.Unlock();
        }
        peer.Send();
        if (!answers.WaitForAnswer()) {
            state.SkipWithError("no answer");
            break;
        }
    }
    if (series.GetBarCount() != kBars || !series.IsLoaded()) state.SkipWithError("not loaded");
    state.SetItemsProcessed(state.iterations() * kBars);
    connection.Shutdown();
}
BENCHMARK(EndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

class MemorySource : public ByteSource {
public:
    explicit MemorySource(const std::string& bytes) : m_bytes(bytes) {}
    size_t Read(uint8_t* buffer, size_t size) override {
        const size_t n = std::min(size, m_bytes.size() - m_at);
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }

private:
    const std::string& m_bytes;
    size_t m_at = 0;
};

void DecoderAlone(benchmark::State& state) {
    size_t records = 0;
    for (auto _ : state) {
        MemorySource source(Answer());
        ReplyReader reader(source);
        Reply reply;
        while (reader.Next(reply) == ReplyReader::Status::kReply)
            records += reply.block.records.size();
    }
    if (records != static_cast<size_t>(state.iterations()) * kBars)
        state.SkipWithError("records missing");
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(DecoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareSocketRead(benchmark::State& state) {
    Peer peer;
    peer.Start(false);
    platform::TcpSocket socket = platform::TcpSocket::ConnectLoopback(peer.Port(), kWaitMs);
    std::vector<uint8_t> buffer(65536);
    for (auto _ : state) {
        peer.Send();
        size_t read = 0;
        while (read < Answer().size() && WaitReadable(socket.Handle())) {
            const platform::IoResult r = socket.Read(buffer.data(), buffer.size());
            if (r.status == platform::IoStatus::Ok) read += r.bytes;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BareSocketRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
