// Ticks per second ZEB applies to twenty quotes with their clients called, beside a raw KQOAPI
// reader of the same stream. A loopback peer answers the quotes' header and tick-monitor
// requests, then writes a stream encoded before the timing starts (messages of 4 ticks, or of
// 1600), so neither side waits for a generator. Each message holds one security's trade, its
// volume, bid and ask; the volume tick carries how many ticks of that security the stream has
// sent, so a client reading its quote's volume in its callback counts the ticks the callback
// carries, however many of them ZEB coalesced. An iteration lasts until 100000 ticks were
// applied (ZEB) or read (raw).
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/reply_exports.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/handshake.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/replies.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/server/install.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/quotes/quote_clients.h"

namespace {

constexpr std::size_t kTicksPerIteration = 100000;
constexpr int kSecurities = 20;
constexpr int kTicksPerSecurityMessage = 4;
constexpr int kWaitMs = 5000;

const char* const kSymbols[kSecurities] = {"ACME", "BOLT", "CRNX", "DLTA", "EMBR", "FJRD", "GLNT",
                                           "HRBR", "IONQ", "JUNO", "KSTR", "LMNA", "MRDN", "NOVA",
                                           "ORCA", "PLMT", "QRTZ", "RIVN", "SOLR", "TRAX"};

// The stream: whole messages of `ticksPerMessage` ticks, the securities' turns in order, and
// as many rounds as make about 256 KiB. Monitor ids are 1..20, as the peer hands them out.
// `period` is how many ticks of one security the stream holds before it starts again.
struct Stream {
    std::vector<uint8_t> bytes;
    int period = 0;
};

Stream EncodeStream(int ticksPerMessage) {
    constexpr std::size_t kStreamBytes = 256 * 1024;
    const int groupsPerMessage = ticksPerMessage / kTicksPerSecurityMessage;
    std::vector<int> sent(kSecurities, 0);
    std::vector<std::vector<uint8_t>> rounds;
    Stream stream;
    int turn = 0;
    while (stream.bytes.size() < kStreamBytes || turn % kSecurities != 0) {
        std::vector<uint8_t> body;
        for (int g = 0; g < groupsPerMessage; ++g, ++turn) {
            const int security = turn % kSecurities;
            const int32_t id = security + 1;
            const float price = 10.0f + static_cast<float>(turn % 64) / 8;
            const int32_t time = 34200 + turn / 1000;
            sent[security] += kTicksPerSecurityMessage;
            kqocomm::AppendTickRecord(body, {id, kqocomm::kTickTrade, price, 100, time});
            kqocomm::AppendTickRecord(body, {id, kqocomm::kTickVolume, 0, sent[security], time});
            kqocomm::AppendTickRecord(body, {id, 2, price - 0.125f, 300, time});
            kqocomm::AppendTickRecord(body, {id, 3, price + 0.125f, 200, time});
        }
        const auto message = kqocomm::EncodeMessage(
            kqocomm::ReplyHeader(kqocomm::kUnsolicitedRequestId, kqocomm::kCodeTicks, 0), body,
            false);
        stream.bytes.insert(stream.bytes.end(), message.begin(), message.end());
    }
    stream.period = sent[0];
    return stream;
}

bool WaitReadable(int handle, int timeoutMs) {
    platform::PollSet poll;
    poll.Add(handle, true, false);
    return poll.Wait(timeoutMs) > 0;
}

// A feed on loopback: grants the handshake, answers header requests with a quote of volume 0
// and tick-monitor requests with the ids 1, 2, ..., and once it has handed out `monitors` ids
// writes its stream again and again until the connection ends.
class FeedPeer {
public:
    FeedPeer(Stream stream, int monitors) : m_stream(std::move(stream)), m_monitors(monitors) {
        m_listener.Listen("127.0.0.1", 0);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FeedPeer() { m_thread.join(); }
    uint16_t Port() const { return m_listener.Port(); }
    int Period() const { return m_stream.period; }

private:
    void Serve() {
        if (!WaitReadable(m_listener.Handle(), kWaitMs)) return;
        platform::TcpSocket socket = m_listener.Accept();
        int handedOut = 0;
        while (handedOut < m_monitors || m_version == 0) {
            const std::optional<kqocomm::Message> request = NextMessage(socket);
            if (!request) return;
            const auto reply = Answer(*request, handedOut);
            if (!reply.empty() && !socket.WriteAll(reply.data(), reply.size(), kWaitMs)) return;
        }
        while (socket.WriteAll(m_stream.bytes.data(), m_stream.bytes.size(), kWaitMs)) {
        }
    }

    std::optional<kqocomm::Message> NextMessage(platform::TcpSocket& socket) {
        std::vector<uint8_t> frame;
        uint8_t buffer[4096];
        while (m_reader.Next(m_version, &frame) != kqocomm::FrameReader::Result::Frame) {
            if (!WaitReadable(socket.Handle(), kWaitMs)) return std::nullopt;
            const platform::IoResult read = socket.Read(buffer, sizeof buffer);
            if (read.status == platform::IoStatus::Closed) return std::nullopt;
            if (read.status == platform::IoStatus::Ok)
                m_reader.Append(std::span<const uint8_t>(buffer, read.bytes));
        }
        kqocomm::Message message;
        if (kqocomm::DecodeMessage(frame, m_version, &message) != kqocomm::DecodeStatus::Ok)
            return std::nullopt;
        return message;
    }

    std::vector<uint8_t> Answer(const kqocomm::Message& request, int& handedOut) {
        if (request.header.type == kqocomm::kTypeHello) {
            kqocomm::Hello hello;
            if (!kqocomm::ParseHello(request, &hello)) return {};
            m_version = hello.version;
            return kqocomm::EncodeGrant({});
        }
        if (request.header.type != kqocomm::kTypeRequest) return {};
        const int32_t id = request.header.requestId;
        const int32_t kind = request.header.serviceCode;
        if (kind == kqocomm::kCodeHeaderX) {
            kqocomm::QuoteSnapshot quote;
            quote.known = true;
            quote.name = "Bench Security";
            quote.open = quote.high = quote.low = quote.last = quote.previousClose = 10;
            quote.bid = 9.875;
            quote.ask = 10.125;
            quote.tradeDate = 20260102;
            quote.tradeTime = 34200;
            return kqocomm::EncodeMessage(kqocomm::ReplyHeader(id, kind, 0),
                                          kqocomm::HeaderReplyBody({&quote, 1}), false);
        }
        if (kind == kqocomm::kCodeTickMonitorX) {
            const int32_t monitor = ++handedOut;
            return kqocomm::EncodeMessage(kqocomm::ReplyHeader(id, kind, 0),
                                          kqocomm::MonitorReplyBody({&monitor, 1}), false);
        }
        return {};
    }

    Stream m_stream;
    const int m_monitors;
    int32_t m_version = 0;
    kqocomm::FrameReader m_reader;
    platform::TcpListener m_listener;
    std::thread m_thread;
};

// KQOAPI's configuration (the field table ZEB loads) in a folder of the benchmark's.
class Configuration {
public:
    Configuration() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zeb_quotes_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        ::setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        std::string error;
        m_installed = kqocomm::InstallService((m_folder / "fieldtable.dat").string(),
                                              "/usr/bin/true", kqocomm::KqoApiStorePath(), &error);
    }
    ~Configuration() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Ready() const { return m_installed; }

private:
    std::filesystem::path m_folder;
    bool m_installed = false;
};

// Made before the first connection of either side: KQOAPI reads its store once.
bool Configured() {
    static Configuration configuration;
    return configuration.Ready();
}

// The same stream read through kqo_sizeof_nextmsg and kqo_rcvdata and counted, nothing applied.
void RawTicks(benchmark::State& state) {
    if (!Configured()) return state.SkipWithError("no field table");
    FeedPeer peer(EncodeStream(static_cast<int>(state.range(0))), 0);
    kqoapi::bMonitor* context = kqo_connect2(peer.Port());
    if (context == nullptr) return state.SkipWithError("no connection to the feed");
    const int socket = kqo_getsocket(context);
    std::vector<unsigned char> record(1024);
    std::size_t total = 0;
    for (auto _ : state) {
        std::size_t read = 0;
        while (read < kTicksPerIteration) {
            int size = kqo_sizeof_nextmsg(context);
            while (size == 0 && WaitReadable(socket, kWaitMs)) size = kqo_sizeof_nextmsg(context);
            if (size <= 0) break;
            if (record.size() < static_cast<std::size_t>(size)) record.resize(size);
            if (kqo_rcvdata(context, record.data(), size) != kqocomm::kCodeTicks) continue;
            int32_t count = 0;
            std::memcpy(&count, record.data() + 12, sizeof count);
            read += static_cast<std::size_t>(count);
        }
        if (read < kTicksPerIteration) {
            state.SkipWithError("the feed stopped");
            break;
        }
        total += read;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
    kqo_disconnect(context);
}

// Ticks the clients have seen applied, and the callbacks that carried them.
class Tally {
public:
    explicit Tally(int period) : m_period(period), m_lastVolume(kSecurities, 0) {}

    // On the receive thread: the quote's volume says how many of its ticks were applied since
    // its client last looked.
    void Updated(int security, double volume) {
        const int now = static_cast<int>(volume);
        const int carried = (now - m_lastVolume[security] + m_period) % m_period;
        m_lastVolume[security] = now;
        m_callbacks.fetch_add(1, std::memory_order_relaxed);
        const std::size_t ticks =
            m_ticks.fetch_add(static_cast<std::size_t>(carried), std::memory_order_relaxed) +
            static_cast<std::size_t>(carried);
        if (ticks < m_target.load()) return;
        std::lock_guard lock(m_mutex);
        if (ticks < m_target.load()) return;
        m_target.store(kNoTarget);
        m_reached.notify_all();
    }

    std::size_t Ticks() const { return m_ticks.load(); }
    std::size_t Callbacks() const { return m_callbacks.load(); }

    // Waits until `count` more ticks were applied, at most 10 s; false when they weren't.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        const std::size_t target = m_ticks.load() + count;
        m_target.store(target);
        return m_reached.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return m_ticks.load() >= target; });
    }

private:
    const int m_period;
    std::vector<int> m_lastVolume;
    std::atomic<std::size_t> m_ticks{0};
    std::atomic<std::size_t> m_callbacks{0};
    // Set under the mutex; the callback that reaches it clears it and wakes the waiter.
    static constexpr std::size_t kNoTarget = ~std::size_t{0};
    std::atomic<std::size_t> m_target{kNoTarget};
    std::mutex m_mutex;
    std::condition_variable m_reached;
};

// The same stream through KQOAPI and ZEB into twenty quotes with a client each.
void ZebQuotes(benchmark::State& state) {
    if (!Configured()) return state.SkipWithError("no field table");
    FeedPeer peer(EncodeStream(static_cast<int>(state.range(0))), kSecurities);
    Tally tally(peer.Period());
    zeb::CZebAdapter adapter;
    adapter.SetServicePort(peer.Port());
    if (adapter.Connect() != 1) return state.SkipWithError("no connection");
    std::vector<std::shared_ptr<zeb::CZebClientHandle>> handles;
    for (int i = 0; i < kSecurities; ++i) {
        handles.push_back(zeb::AddQuoteClient(
            adapter, kSymbols[i],
            [&tally, i](const zeb::CZebClientHandle& handle, int32_t reason) {
                if (reason != ZEB_REASON_UPDATED) return;
                auto& quote = static_cast<zeb::CZebQuote&>(*handle.Owner());
                std::unique_lock lock(quote.Mutex());
                const double volume = quote.Value(ZEB_QF_VOLUME);
                lock.unlock();
                tally.Updated(i, volume);
            },
            true));
        auto& quote = static_cast<zeb::CZebQuote&>(*handles.back()->Owner());
        zeb::InitQuoteClient(adapter, quote, *handles.back());
    }
    // The timing starts with the stream flowing.
    if (!tally.WaitFor(1)) state.SkipWithError("no ticks came");
    std::size_t ticks = 0;
    std::size_t callbacks = 0;
    for (auto _ : state) {
        const std::size_t ticksBefore = tally.Ticks();
        const std::size_t callbacksBefore = tally.Callbacks();
        if (!tally.WaitFor(kTicksPerIteration)) {
            state.SkipWithError("the ticks stopped coming");
            break;
        }
        ticks += tally.Ticks() - ticksBefore;
        callbacks += tally.Callbacks() - callbacksBefore;
    }
    state.SetItemsProcessed(static_cast<int64_t>(ticks));
    state.counters["callbacks"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kIsRate);
    for (const auto& handle : handles)
        zeb::DetachQuoteClient(adapter, static_cast<zeb::CZebQuote&>(*handle->Owner()), *handle);
    adapter.Disconnect();
}

BENCHMARK(RawTicks)->Arg(4)->Arg(1600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZebQuotes)->Arg(4)->Arg(1600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
