// Opening a workspace of 20 chart windows, each with its bar pane and five studies over the
// default 510 daily bars of its own stock, until every chart has its series from the stand-in
// own server on loopback and has been drawn once into its buffer; beside asking the router
// alone for the same 20 series and waiting for them. Every open starts with nothing cached,
// so every series comes from the server. The cold open is the first chart work of the process
// (its code, fonts, windows and buffers still to be touched), the warm one every open after it.
//
// The workspace file is written by the program's own writer, in a child run of this program
// (--write-workspace PATH), so that the cold open is the first chart work of this process.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/process/spawned_process.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/message_queue.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/view/base_frame.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/routing/install_routing.h"
#include "plotmere/shell/workspace/workspace_manager.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/bands/study_bollinger.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/oscillators/study_stochastic.h"
#include "plotmere/studies/price/study_volume.h"
#include "services/market/generated_market.h"
#include "services/market/security_universe.h"
#include "services/ownserver/server/own_server.h"

namespace {

namespace ui = platform::ui;

constexpr int kCharts = 20;
constexpr int32_t kDaily = -1;
constexpr const char* kWriteOption = "--write-workspace";
constexpr int32_t kStudies[] = {CStudyMA::kCommand, CStudyBollinger::kCommand,
                                CStudyVolume::kCommand, CStudyRSI::kCommand,
                                CStudyStochastic::kCommand};

// The first 20 securities the generated market trades: its stocks, its fund, then indexes.
std::string SymbolOf(int i) {
    static const std::vector<std::string> symbols = [] {
        std::vector<std::string> all;
        for (const market::SecurityInfo& info : market::SecurityUniverse()) {
            const std::string name = info.security.substr(0, info.security.find(' '));
            all.push_back(info.kind == market::SecurityKind::Index ? "$" + name : name);
        }
        return all;
    }();
    return i < static_cast<int>(symbols.size()) ? symbols[static_cast<std::size_t>(i)] : "";
}

void PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (ui::PumpPostedMessages() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

std::vector<CChartWnd*> Charts(const CWorkspaceManager& workspace) {
    std::vector<CChartWnd*> charts;
    for (CBaseFrame* frame : workspace.ChildrenBackToFront())
        if (auto* chart = dynamic_cast<CChartWnd*>(frame->GetView())) charts.push_back(chart);
    return charts;
}

// The child run: 20 charts made as the chart's own commands make them, saved as a workspace.
int WriteWorkspace(const std::string& path) {
    InstallChartView();
    ui::MdiFrame frame;
    frame.CreateFrame({0, 0, 1600, 1000}, "Plotmere", false);
    CWorkspaceManager workspace{WorkspaceContext{}};
    workspace.Attach(frame);
    for (int i = 0; i < kCharts; ++i) {
        auto* chart = dynamic_cast<CChartWnd*>(workspace.NewChart());
        if (chart == nullptr) return 1;
        chart->SetSymbol(SymbolOf(i), kDaily, 0, true);
        CChartData& data = chart->Data();
        for (const int32_t command : kStudies) {
            std::unique_ptr<CStudy> study =
                CreateStudy(command, chart->GetBarPane()->FirstStudy(), &data, data.nextStudyId++);
            if (!study) return 1;
            if (study->overlay) {
                chart->GetBarPane()->AddStudy(std::move(study));
            } else {
                chart->InsertStudyPane(std::move(study));
            }
        }
    }
    const bool saved = workspace.Save(path, false);
    workspace.CloseAllChildren();
    workspace.Release();
    return saved ? 0 : 1;
}

// A window that only takes the router's notices for the router-alone run.
class Client final : public ui::Window {
public:
    ~Client() override { DestroyWindow(); }
    int loaded = 0;

protected:
    ui::LRESULT WindowProc(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override {
        if (message == kWmSeriesUpdate && wParam == kSeriesLoaded) ++loaded;
        return Window::WindowProc(message, wParam, lParam);
    }
};

// The own server in this process on a free port, a connection logged on to it as the series
// router, the chart view installed and the workspace file written.
class World {
public:
    World() {
        ownserver::ServerConfig config;
        config.port = 0;
        auto generated =
            std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{});
        // The server a trader's program talks to has run for long: its market has walked its
        // histories before this program opens anything.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        for (const market::SecurityInfo& info : market::SecurityUniverse()) {
            generated->Quote(info.security, now);
            generated->DailyBars(info.security, 0, 99991231, now);
        }
        m_server = std::make_unique<ownserver::OwnServer>(std::move(config), std::move(generated));
        m_server->Listen();
        m_thread = std::thread([this] { m_server->Run(); });
        m_connection = std::make_unique<CServerConnection>();
        m_connection->SetHostList("127.0.0.1:" + std::to_string(m_server->Port()));
        m_connection->Logon("demo", "demo");
        PumpUntil([this] { return m_connection->IsLoggedOn(); });
        InstallSeriesRouting(*m_connection);
        InstallChartView();
        m_path = (std::filesystem::temp_directory_path() /
                  ("bench_workspace_20_" + std::to_string(::getpid()) + ".pmw"))
                     .string();
        m_written = Write();
    }
    ~World() {
        InstallChildViewKind(kViewKindChart, {});
        UninstallSeriesRouting();
        m_connection->Shutdown();
        ui::PumpPostedMessages();
        m_server->RequestStop();
        m_thread.join();
        std::filesystem::remove(m_path);
    }

    // What keeps the benchmarks from running, or null.
    const char* Problem() const {
        if (!m_connection->IsLoggedOn()) return "no logon to the own server";
        return m_written ? nullptr : "the workspace file wasn't written";
    }
    const std::string& Path() const { return m_path; }
    // Nothing cached: the next requests go to the server.
    void Forget() {
        ui::PumpPostedMessages();
        m_connection->PurgeUnusedSeries();
    }

private:
    bool Write() {
        platform::SpawnedProcess writer;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        if (!writer.Start(self, {kWriteOption, m_path}, {{"QT_QPA_PLATFORM", "offscreen"}}))
            return false;
        return writer.WaitForExit(60000) == 0 && std::filesystem::exists(m_path);
    }

    std::unique_ptr<ownserver::OwnServer> m_server;
    std::thread m_thread;
    std::unique_ptr<CServerConnection> m_connection;
    std::string m_path;
    bool m_written = false;
};

World& TheWorld() {
    static World world;
    return world;
}

// The workspace open, its series loaded and every chart drawn once; the error, or null.
const char* OpenAndDraw(CWorkspaceManager& workspace, const std::string& path,
                        ui::ImageContext& buffer) {
    if (!workspace.Load(path, true, true).Succeeded()) return "the workspace didn't load";
    PumpUntil([&] { return !workspace.HasPendingWork(); });
    if (workspace.HasPendingWork()) return "series still pending";
    const std::vector<CChartWnd*> charts = Charts(workspace);
    if (charts.size() != kCharts) return "charts missing";
    for (CChartWnd* chart : charts) {
        const CDataSeries* series = chart->Data().GetSeries();
        if (series == nullptr || series->GetBarCount() == 0) return "a chart without its bars";
        if (chart->GetPaneCount() != 4) return "a chart without its panes";
        chart->DrawToDC(buffer);
    }
    return nullptr;
}

void RouterAlone(benchmark::State& state) {
    World& world = TheWorld();
    if (const char* problem = world.Problem()) return state.SkipWithError(problem);
    Client client;
    client.Create(nullptr, {0, 0, 10, 10}, 0);
    ISeriesRouter& router = *GetSeriesRouter();
    const int32_t bars = GetDefaultBarCount(kDaily);
    for (auto _ : state) {
        state.PauseTiming();
        world.Forget();
        client.loaded = 0;
        state.ResumeTiming();
        std::vector<CDataSeries*> series;
        for (int i = 0; i < kCharts; ++i) {
            series.push_back(
                router.GetSeries(SymbolOf(i), kDaily, 0, 0, bars, client.GetHandle(), false));
        }
        PumpUntil([&] { return client.loaded >= kCharts; });
        state.PauseTiming();
        if (client.loaded < kCharts) state.SkipWithError("series still pending");
        for (CDataSeries* s : series) router.ReleaseSeries(s, client.GetHandle());
        state.ResumeTiming();
        if (client.loaded < kCharts) break;
    }
    world.Forget();
}
BENCHMARK(RouterAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenWorkspace(benchmark::State& state) {
    World& world = TheWorld();
    if (const char* problem = world.Problem()) return state.SkipWithError(problem);
    ui::MdiFrame frame;
    frame.CreateFrame({0, 0, 1600, 1000}, "Plotmere", false);
    CWorkspaceManager workspace{WorkspaceContext{}};
    workspace.Attach(frame);
    ui::ImageContext buffer(1600, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        workspace.CloseAllChildren();
        world.Forget();
        state.ResumeTiming();
        if (const char* error = OpenAndDraw(workspace, world.Path(), buffer)) {
            state.SkipWithError(error);
            break;
        }
    }
    workspace.CloseAllChildren();
    workspace.Release();
    world.Forget();
}
// The cold open must be the first chart work of the process: run once, after the router alone
// (which leaves the server and the connection as a program that has been logged on for a while
// finds them, and opens no window).
BENCHMARK(OpenWorkspace)
    ->Name("OpenWorkspaceCold")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(OpenWorkspace)->Name("OpenWorkspaceWarm")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The stand-in server shares this process, and answers each series from a fresh copy of its
    // whole history (hundreds of KiB). A fresh process maps and unmaps such blocks every time,
    // and on a virtual machine their page faults cost the server ten times its work; a process
    // that has run a while (the server's own, the program's) keeps them on its heap. Taken as
    // settled from the start, so every benchmark here sees the allocator alike.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // Windows without a screen: the frames are real, nobody sees them.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureGuiApplication();
    if (argc == 3 && std::strcmp(argv[1], kWriteOption) == 0) return WriteWorkspace(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
