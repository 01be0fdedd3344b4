// Ticks per second ZEB applies to twenty quotes, beside a raw socket reader of the same stream:
// the stand-in service runs in this process at its unlimited tick rate, each side gets a service
// of its own, monitors the same twenty securities, and an iteration lasts until 100000 ticks
// were read. ZEB's ticks are those the quotes' tick route was given; callbacks are counted too.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_socket.h"
#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/replies.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/server/comm_service.h"
#include "services/kqocomm/server/install.h"
#include "services/market/generated_market.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/quotes/quote_clients.h"

namespace {

using namespace kqocomm;

constexpr std::size_t kTicksPerIteration = 100000;

const char* const kSecurities[] = {"ACME", "BOLT", "CRNX", "DLTA", "EMBR", "FJRD", "GLNT",
                                   "HRBR", "IONQ", "JUNO", "KSTR", "LMNA", "MRDN", "NOVA",
                                   "ORCA", "PLMT", "$PMX", "$PMT", "$PMS", "$PMV"};

// The stand-in service at its unlimited rate on a thread of its own, installed in a
// configuration folder of the benchmark's, which KQOAPI then reads.
class Service {
public:
    Service() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zeb_quotes_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        ::setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        std::string error;
        m_installed = InstallService((m_folder / "fieldtable.dat").string(), "/usr/bin/true",
                                     KqoApiStorePath(), &error);
        ServiceConfig config;
        config.port = 0;
        config.ticksPerSecond = 0;
        m_service = std::make_unique<CommService>(
            config,
            std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{1, 0}));
        m_listening = m_service->Listen();
        if (m_listening) m_thread = std::thread([this] { m_service->Run(); });
    }
    ~Service() {
        m_service->RequestStop();
        if (m_thread.joinable()) m_thread.join();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Ready() const { return m_installed && m_listening; }
    uint16_t Port() const { return m_service->Port(); }

private:
    std::filesystem::path m_folder;
    bool m_installed = false;
    bool m_listening = false;
    std::unique_ptr<CommService> m_service;
    std::thread m_thread;
};

std::string SecurityOf(const char* symbol) {
    return symbol[0] == '$' ? std::string(symbol + 1) + " Index" : std::string(symbol) + " Stock";
}

std::vector<uint8_t> Hello() {
    MsgHeader header;
    header.type = kTypeHello;
    header.SetDescription("Version 1.17.0.0|0|0");
    return EncodeMessage(header, std::vector<uint8_t>(24, 0), false);
}

std::vector<uint8_t> Monitor(const std::string& security, int32_t requestId) {
    MsgHeader header;
    header.type = kTypeRequest;
    header.requestId = requestId;
    header.serviceCode = kCodeTickMonitorX;
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(1);
    w.CText(security);
    w.U32(1);
    return EncodeMessage(header, body, true);
}

// The stream read off the socket and counted, nothing applied.
void RawTicks(benchmark::State& state) {
    Service service;
    if (!service.Ready()) return state.SkipWithError("no service");
    platform::TcpSocket socket = platform::TcpSocket::ConnectLoopback(service.Port(), 5000);
    const auto hello = Hello();
    socket.WriteAll(hello.data(), hello.size(), 5000);
    for (int i = 0; i < 20; ++i) {
        const auto monitor = Monitor(SecurityOf(kSecurities[i]), i + 1);
        socket.WriteAll(monitor.data(), monitor.size(), 5000);
    }
    FrameReader reader;
    std::vector<uint8_t> buffer(65536);
    std::vector<uint8_t> frame;
    std::size_t total = 0;
    for (auto _ : state) {
        std::size_t read = 0;
        while (read < kTicksPerIteration) {
            platform::PollSet poll;
            poll.Add(socket.Handle(), true, false);
            poll.Wait(100);
            for (;;) {
                const platform::IoResult result = socket.Read(buffer.data(), buffer.size());
                if (result.status != platform::IoStatus::Ok) break;
                reader.Append(std::span(buffer.data(), result.bytes));
                while (reader.Next(kFirstCompactVersion, &frame) == FrameReader::Result::Frame)
                    if (GetI32(frame.data() + 20) == kCodeTicks)
                        read += (frame.size() - 24) / kTickRecordSize;
            }
        }
        total += read;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// The same stream through KQOAPI and ZEB into twenty quotes with a callback each.
void ZebQuotes(benchmark::State& state) {
    Service service;
    if (!service.Ready()) return state.SkipWithError("no service");
    zeb::CZebAdapter adapter;
    std::atomic<std::size_t> ticks{0};
    std::atomic<std::size_t> callbacks{0};
    const auto apply = adapter.Dispatcher().RouteOf(zeb::kTickReply);
    adapter.Dispatcher().SetRoute(zeb::kTickReply, [&](const zeb::ReplyView& reply) {
        ticks += static_cast<std::size_t>(reply.Count());
        apply(reply);
    });
    adapter.SetServicePort(service.Port());
    if (adapter.Connect() != 1) return state.SkipWithError("no connection");
    std::vector<std::shared_ptr<zeb::CZebClientHandle>> handles;
    for (const char* symbol : kSecurities) {
        handles.push_back(zeb::AddQuoteClient(
            adapter, symbol, [&](const zeb::CZebClientHandle&, int32_t) { ++callbacks; }, true));
        auto& quote = static_cast<zeb::CZebQuote&>(*handles.back()->Owner());
        zeb::InitQuoteClient(adapter, quote, *handles.back());
    }
    std::size_t total = 0;
    std::size_t calls = 0;
    for (auto _ : state) {
        const std::size_t ticksBefore = ticks.load();
        const std::size_t callsBefore = callbacks.load();
        while (ticks.load() - ticksBefore < kTicksPerIteration)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        total += ticks.load() - ticksBefore;
        calls += callbacks.load() - callsBefore;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
    state.counters["callbacks"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
    for (const auto& handle : handles)
        zeb::DetachQuoteClient(adapter, static_cast<zeb::CZebQuote&>(*handle->Owner()), *handle);
    adapter.Disconnect();
}

BENCHMARK(RawTicks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZebQuotes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
