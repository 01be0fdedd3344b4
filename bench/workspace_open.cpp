// Opening a workspace of 20 charts until no view waits for its series, the
// series coming from the stand-in own server on loopback, beside asking the
// router alone for the same 20 series and waiting for them. Each iteration
// starts with nothing cached, so every series is requested from the server.
// The workspace's windows here are charts as far as the series go: each
// subscribes to its symbol's daily bars when its record is read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/message_queue.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_frame.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/routing/install_routing.h"
#include "plotmere/shell/workspace/workspace_manager.h"
#include "services/market/generated_market.h"
#include "services/ownserver/server/own_server.h"

namespace {

constexpr int kCharts = 20;
constexpr int32_t kBars = 1000;
constexpr int32_t kDaily = -1;
constexpr int32_t kTagSymbol = 102;

// Stocks (letters only: digits would make them futures, which the feed
// serves).
std::string SymbolOf(int i) {
    return std::string("BW") + static_cast<char>('A' + i);
}

// A chart's part that matters here: one series slot, asked for when the
// record gives the symbol, pending until the cache says it loaded.
class SeriesView final : public CChildView {
public:
    SeriesView() : CChildView(kViewKindChart) { m_id = m_subscriber.Register(); }
    ~SeriesView() override { DestroyWindow(); }

    void Draw(platform::ui::DeviceContext&) override {}
    void SaveLayout(CTaggedFile& file, bool) override {
        file.BeginGroup();
        file.WriteString(kTagSymbol, m_symbol);
        file.EndGroup();
    }
    void LoadLayout(CTaggedFile& file, bool, bool) override {
        std::string symbol;
        file.BeginGroup();
        while (const CTaggedItem* item = file.ReadItem()) {
            if (item->GetTag() == kTagSymbol && item->GetText()) symbol = item->GetText();
        }
        file.EndGroup();
        SetSymbol(symbol, kDaily, 0, true);
    }
    void SetSymbol(const std::string& symbol, int32_t interval, int32_t, bool) override {
        m_symbol = symbol;
        m_subscriber.Request(symbol, interval, 0, 0, kBars, m_id, false);
    }
    bool HasPendingRequests() const override {
        return m_subscriber.GetPendingSeries(m_id) != nullptr;
    }

protected:
    void OnCreate() override { m_subscriber.SetOwner(GetHandle()); }
    void OnDestroy() override { m_subscriber.Unsubscribe(m_id); }
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override {
        if (message != kWmSeriesUpdate) {
            return CChildView::WindowProc(message, wParam, lParam);
        }
        auto* series = reinterpret_cast<CDataSeries*>(lParam);
        if (wParam == kSeriesLoaded) m_subscriber.OnSeriesLoaded(series);
        if (wParam == kSeriesFailed) m_subscriber.DropPending(series, false);
        return 1;
    }

private:
    CSeriesSubscriber m_subscriber;
    int32_t m_id = 0;
    std::string m_symbol;
};

// A window that only takes the router's notices for the router-alone run.
class Client final : public platform::ui::Window {
public:
    ~Client() override { DestroyWindow(); }
    int loaded = 0;

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override {
        if (message == kWmSeriesUpdate && wParam == kSeriesLoaded) {
            ++loaded;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

void PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (platform::ui::PumpPostedMessages() == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
}

// The own server in this process on a free port, a connection logged on to
// it as the series router, and the workspace file of 20 charts.
class World {
public:
    World() {
        ownserver::ServerConfig config;
        config.port = 0;
        m_server = std::make_unique<ownserver::OwnServer>(
            std::move(config),
            std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{}));
        m_server->Listen();
        m_thread = std::thread([this] { m_server->Run(); });
        m_connection = std::make_unique<CServerConnection>();
        m_connection->SetHostList("127.0.0.1:" + std::to_string(m_server->Port()));
        m_connection->Logon("demo", "demo");
        PumpUntil([this] { return m_connection->IsLoggedOn(); });
        InstallSeriesRouting(*m_connection);
        InstallChildViewKind(kViewKindChart, {[] { return std::make_unique<SeriesView>(); }, {}});
        m_path = (std::filesystem::temp_directory_path() / "bench_workspace_20.pmw").string();
        WriteWorkspace();
    }
    ~World() {
        InstallChildViewKind(kViewKindChart, {});
        UninstallSeriesRouting();
        m_connection->Shutdown();
        platform::ui::PumpPostedMessages();
        m_server->RequestStop();
        m_thread.join();
        std::filesystem::remove(m_path);
    }

    bool IsLoggedOn() const { return m_connection->IsLoggedOn(); }

    const std::string& Path() const { return m_path; }
    // Nothing cached: the next requests go to the server.
    void Forget() {
        platform::ui::PumpPostedMessages();
        m_connection->PurgeUnusedSeries();
    }

private:
    void WriteWorkspace() {
        std::vector<WorkspaceWindowWriter> windows;
        for (int i = 0; i < kCharts; ++i) {
            windows.push_back({kViewKindChart, [i](CTaggedFile& file) {
                                   file.BeginGroup();
                                   file.WriteString(kTagSymbol, SymbolOf(i));
                                   file.EndGroup();
                               }});
        }
        CTaggedFile file;
        file.Open(m_path, CTaggedFile::kModeWrite);
        WriteWorkspaceFrame(file, windows);
        file.Close();
    }

    std::unique_ptr<ownserver::OwnServer> m_server;
    std::thread m_thread;
    std::unique_ptr<CServerConnection> m_connection;
    std::string m_path;
};

World& TheWorld() {
    static World world;
    return world;
}

void OpenWorkspace(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.IsLoggedOn()) {
        state.SkipWithError("no logon to the own server");
        return;
    }
    platform::ui::MdiFrame frame;
    frame.CreateFrame({0, 0, 1600, 1000}, "Plotmere", false);
    CWorkspaceManager workspace{WorkspaceContext{}};
    workspace.Attach(frame);
    for (auto _ : state) {
        state.PauseTiming();
        workspace.CloseAllChildren();
        world.Forget();
        state.ResumeTiming();
        if (!workspace.Load(world.Path(), true, true).Succeeded()) {
            state.SkipWithError("the workspace didn't load");
            break;
        }
        PumpUntil([&] { return !workspace.HasPendingWork(); });
    }
    if (workspace.ChildrenBackToFront().size() != kCharts) state.SkipWithError("charts missing");
    workspace.CloseAllChildren();
    workspace.Release();
    world.Forget();
}
BENCHMARK(OpenWorkspace)->Unit(benchmark::kMillisecond)->UseRealTime();

void RouterAlone(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.IsLoggedOn()) {
        state.SkipWithError("no logon to the own server");
        return;
    }
    Client client;
    client.Create(nullptr, {0, 0, 10, 10}, 0);
    ISeriesRouter& router = *GetSeriesRouter();
    for (auto _ : state) {
        state.PauseTiming();
        world.Forget();
        client.loaded = 0;
        state.ResumeTiming();
        std::vector<CDataSeries*> series;
        for (int i = 0; i < kCharts; ++i) {
            series.push_back(
                router.GetSeries(SymbolOf(i), kDaily, 0, 0, kBars, client.GetHandle(), false));
        }
        PumpUntil([&] { return client.loaded >= kCharts; });
        state.PauseTiming();
        for (CDataSeries* s : series) router.ReleaseSeries(s, client.GetHandle());
        state.ResumeTiming();
    }
    world.Forget();
}
BENCHMARK(RouterAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Windows without a screen: the frames are real, nobody sees them.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureGuiApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
