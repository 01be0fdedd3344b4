#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/holidays.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/server/tests/lists_test_support.h"
#include "services/market/generated_market.h"

namespace server_test {
namespace {

using F = CServerLists::Folder;
using lists_test::NoticeWindow;

// The program's lists against the stand-in server and its generated market.
class ListsOverTheWire : public ::testing::Test {
protected:
    void Start(ownserver::ServerConfig config = {}) {
        LogOn(std::move(config));
        Lists().SetListWindow(m_panel.Handle());
    }
    // Logged on, the lists not asked for yet.
    void LogOn(ownserver::ServerConfig config = {}) {
        m_server = std::make_unique<ServerRunner>(
            std::move(config),
            std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{11}));
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetHostList(m_server->HostList());
        m_connection->SetNotifyWindow(m_events.Handle());
        ASSERT_EQ(m_connection->Logon("demo", "demo"), 1);
        ASSERT_TRUE(m_events.WaitFor(kConnectionLoggedOn));
    }
    void TearDown() override {
        if (m_connection) m_connection->Shutdown();
        platform::ui::PumpPostedMessages();
        SetHolidays({});
    }

    CServerLists& Lists() { return m_connection->GetLists(); }
    const CListFolder& Folder(F folder) { return Lists().GetFolder(folder); }
    // Pumps until the panel heard that the folder is ready.
    bool Ready(F folder, size_t times = 1) {
        return PumpUntil([&] {
            size_t n = 0;
            for (const auto& notice : m_panel.notices)
                n += notice ==
                     NoticeWindow::Notice{kListReady,
                                          reinterpret_cast<platform::ui::LPARAM>(&Folder(folder))};
            return n >= times;
        });
    }
    size_t ServerGotLine(const std::string& payload) {
        size_t n = 0;
        for (const std::string& line : m_server->Lines()) n += PayloadOf(line) == payload;
        return n;
    }

    TempFolder m_temp{"lists_wire"};
    platform::ScopedUserDataFolder m_userData{m_temp.PathOf("user")};
    platform::ScopedProgramFolder m_program{m_temp.PathOf("program")};
    TestClock m_clock;
    EventWindow m_events;
    NoticeWindow m_panel;
    NoticeWindow m_report;
    std::unique_ptr<ServerRunner> m_server;
    std::unique_ptr<CServerConnection> m_connection;
};

// What the user sees after logging on: the folders fill from the server, its
// reports come whole, and sector and group indexes chart through its tables.
TEST_F(ListsOverTheWire, AfterALogonTheFoldersFillAndSectorIndexesChart) {
    Start();
    for (const F folder : {F::kQuenlorScans, F::kCustomScans, F::kSectorIndexes, F::kSectorMembers,
                           F::kIndexes, F::kIndexMembers, F::kEtfs, F::kEtfMembers})
        ASSERT_TRUE(Ready(folder)) << CServerLists::FolderName(folder);
    EXPECT_TRUE(m_events.WaitFor(kConnectionIndexListsLoaded));
    EXPECT_EQ(Lists().GetScanNames(),
              (std::vector<std::string>{"Market Movers", "Volume", "Highs/Lows", "My Scans"}));
    EXPECT_EQ(Folder(F::kHidden).GetCount(), 36u);
    EXPECT_EQ(Folder(F::kSectorMembers).GetCount(), 18u);
    EXPECT_EQ(Folder(F::kSectorIndexes).GetCount(), 18u);
    EXPECT_EQ(m_connection->GetSectorTable().Groups().size(), 139u);

    // A scan's report, in several parts, and the custom scan's (XRND).
    for (const int32_t id : {103, 201}) {
        CListEntry* entry =
            Lists().GetFolder(id == 201 ? F::kCustomScans : F::kQuenlorScans).FindEntryById(id);
        ASSERT_NE(entry, nullptr);
        entry->AddClient(m_report.Handle());
        ASSERT_TRUE(Lists().RequestList(*entry));
        const CListModel* model = entry->GetModel();
        ASSERT_TRUE(PumpUntil([&] { return m_report.Got(kListReady, model); }));
        EXPECT_EQ(model->GetLoadState(), kListLoaded);
        EXPECT_EQ(model->GetColumn(0).title, "Symbol");
        EXPECT_EQ(model->GetColumn(0).role, kRoleSymbol);
        EXPECT_GE(model->FindColumn("Mkt Cap ($M)"), 0);
        EXPECT_EQ(model->leftHeading, "12/12/2025");
        ASSERT_GT(model->GetRowCount(), 0u);
        EXPECT_TRUE(model->Rows().back().IsBreak());
        EXPECT_TRUE(PumpUntil([&] { return m_panel.Got(kListComplete, model); }));
    }

    // A group's members (LMNA and PLMT trade in group 61).
    const CListModel* members = Lists().AttachSectorList(61, m_report.Handle());
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return m_report.Got(kListReady, members); }));
    EXPECT_EQ(members->title, "Computer Software");
    ASSERT_EQ(members->GetRowCount(), 2u);
    EXPECT_EQ(members->GetRow(0).cells.at(0), "LMNA");

    // Sector and group indexes go to the server by the ids of its tables.
    EventWindow chart;
    CDataSeries* sector =
        m_connection->GetSeries("SIDX_FINANCE", -1, 0, 0, 50, chart.Handle(), false);
    CDataSeries* group =
        m_connection->GetSeries("GIDX_MAJBANKS", -1, 0, 0, 50, chart.Handle(), false);
    ASSERT_NE(sector, nullptr);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        return chart.CountOf(kSeriesLoaded, kWmSeriesUpdate) >= 2;
    }));
    EXPECT_EQ(sector->GetSectorNumber(), 16);
    EXPECT_EQ(group->GetGroupNumber(), 100);
    EXPECT_GT(sector->GetBarCount(), 0);
    // An answer for a list no folder holds is dropped and still counts as answered.
    m_connection->QueueRequest(kVerbList, ReportDefinitionPayload(999));
    EXPECT_TRUE(PumpUntil([&] {
        return ServerGotLine("999,RRD,999") == 1 && m_connection->GetOutstandingRequests() == 0;
    }));
    // An index charted after the index lists came is titled by them.
    CDataSeries* index = m_connection->GetSeries("$PMV", -1, 0, 0, 50, chart.Handle(), false);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetName(), "PLOTMERE VOLATILITY INDEX");
}

// A workspace reopened at start-up charts its index before the index lists
// came: the series has only its symbol for a name until they come, then
// takes theirs and its charts hear that the title changed.
TEST_F(ListsOverTheWire, AnIndexChartedBeforeTheListsTakesItsNameWhenTheyCome) {
    LogOn();
    EventWindow chart;
    CDataSeries* index = m_connection->GetSeries("$PMX", -1, 0, 0, 50, chart.Handle(), false);
    ASSERT_NE(index, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        return chart.CountOf(kSeriesLoaded, kWmSeriesUpdate) >= 1;
    }));
    // Read under the series' lock: the receiver may be writing it.
    const auto title = [&] {
        index->Lock();
        std::string text;
        index->GetTitle(text);
        index->Unlock();
        return text;
    };
    EXPECT_EQ(title(), "$PMX-$PMX-Daily");
    EXPECT_EQ(chart.CountOf(kSeriesTitleChanged, kWmSeriesUpdate), 0u);

    Lists().SetListWindow(m_panel.Handle());
    ASSERT_TRUE(PumpUntil([&] {
        return chart.CountOf(kSeriesTitleChanged, kWmSeriesUpdate) >= 1;
    }));
    EXPECT_EQ(title(), "$PMX-PLOTMERE COMPOSITE INDEX-Daily");
}

TEST_F(ListsOverTheWire, AServerWithoutSectorsLeavesTheBuiltInTables) {
    ownserver::ServerConfig config;
    config.sendSectors = false;
    Start(config);
    ASSERT_TRUE(Ready(F::kSectorIndexes));
    EXPECT_EQ(Folder(F::kSectorIndexes).GetCount(), 18u);
    EXPECT_TRUE(Folder(F::kSectorMembers).IsEmpty());
    EXPECT_EQ(m_connection->GetSectorTable().Groups().size(), 139u);
    EXPECT_EQ(ServerGotLine("16,RGL,16"), 0u);
    EventWindow chart;
    CDataSeries* sector =
        m_connection->GetSeries("SIDX_FINANCE", -1, 0, 0, 50, chart.Handle(), false);
    ASSERT_NE(sector, nullptr);
    EXPECT_TRUE(PumpUntil([&] {
        return chart.CountOf(kSeriesLoaded, kWmSeriesUpdate) >= 1;
    }));
}

// After a new logon the loaded lists are asked for again; after a logon
// that follows a forced logout (which, like a reconnect without a server
// list, calls for everything) every folder is reloaded.
TEST_F(ListsOverTheWire, ALogonAsksAgainOrReloadsEverything) {
    Start();
    ASSERT_TRUE(Ready(F::kQuenlorScans));
    CListEntry* entry = Lists().GetFolder(F::kQuenlorScans).FindEntryById(101);
    ASSERT_NE(entry, nullptr);
    entry->AddClient(m_report.Handle());
    Lists().RequestList(*entry);
    ASSERT_TRUE(PumpUntil([&] { return m_report.CountOf(kListReady) == 1; }));
    const size_t rows = entry->GetModel()->GetRowCount();

    m_server->Server().DropConnections();
    ASSERT_TRUE(m_events.WaitFor(kConnectionLoggedOn, 2));
    ASSERT_TRUE(PumpUntil([&] { return m_report.CountOf(kListReady) == 2; }));
    EXPECT_EQ(ServerGotLine("101,RRD,101"), 2u);
    EXPECT_EQ(entry->GetModel()->GetRowCount(), rows) << "replaced, not doubled";
    EXPECT_EQ(ServerGotLine("1,RRL"), 1u);

    m_server->Server().PushForcedLogout();
    ASSERT_TRUE(m_events.WaitFor(kConnectionLost, 2));
    ASSERT_EQ(m_connection->Logon("demo", "demo"), 1);
    ASSERT_TRUE(m_events.WaitFor(kConnectionLoggedOn, 3));
    ASSERT_TRUE(PumpUntil([&] { return m_report.CountOf(kListDetached) == 1; }));
    EXPECT_TRUE(PumpUntil([&] { return m_panel.CountOf(kListDetached) == 1; }));
    ASSERT_TRUE(Ready(F::kQuenlorScans, 2));
    EXPECT_EQ(ServerGotLine("1,RRL"), 2u);
    EXPECT_EQ(Lists().GetScanNames().size(), 4u) << "reloaded once, not added twice";
}

}  // namespace
}  // namespace server_test
