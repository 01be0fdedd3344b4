// "Add Quenlor Study": a catalogue record made into a data-type study in a
// pane of its own, which shows the array once the server fills it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/message_queue.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/studies/quenlor/study_quenlor.h"

namespace chart_test {
namespace {

// Picks catalogue records by command id and follows them into studies. The id is kFirstDataType
// plus the record's index; the command adds a pane with one study that carries the record's key
// and pen colour, and a request for the array of that name reaches the router. The study's output
// stays empty until the test fills the array, marks it valid and announces the series as reloaded.
// The records built here use the key as the name too.
DataTypeEntry Entry(const char* key, const char* format) {
    DataTypeEntry entry;
    entry.key = key;
    entry.name = key;
    entry.titleFormat = format;
    entry.flags = 3;
    entry.penColor = 0x00FF00;
    return entry;
}

class ChartDataTypeTest : public ChartTest {
protected:
    // The catalogue is in place before the chart opens, with "Beta" at index 0 and "ShortRatio" at
    // index 1.
    ChartDataTypeTest() {
        server.catalog = {Entry("Beta", "Beta"), Entry("ShortRatio", "Short Ratio")};
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return nullptr;
        };
        Open("IBM");
        Load(120);
    }
    // This body runs before the members are destroyed, so messages still queued are handled while
    // server and modified exist.
    ~ChartDataTypeTest() override { ui::PumpPostedMessages(); }

    void Command(uint32_t id) { chart->SendMessage(ui::kWmCommand, id); }

    FakeServerServices server;
    int32_t modified = 0;
};

TEST_F(ChartDataTypeTest, ARecordBecomesAStudyThatShowsTheServedArray) {
    const int32_t panes = chart->GetPaneCount();
    Command(chart_ids::kFirstDataType + 1);
    ASSERT_EQ(chart->GetPaneCount(), panes + 1);
    EXPECT_EQ(modified, 1);
    std::vector<CStudy*> studies;
    // Panes are numbered from 0, so the old count is the index of the new pane.
    chart->GetPane(panes)->CollectStudies(studies);
    ASSERT_EQ(studies.size(), 1u);
    auto* quenlor = dynamic_cast<CStudyQuenlor*>(studies[0]);
    ASSERT_NE(quenlor, nullptr);
    EXPECT_EQ(quenlor->key, "ShortRatio");
    EXPECT_EQ(quenlor->style.m_penColor, 0x00FF00u);
    ASSERT_EQ(router.fieldRequests.size(), 1u);
    EXPECT_EQ(router.fieldRequests[0].names, std::vector<std::string>{"ShortRatio"});
    EXPECT_EQ(quenlor->GetOutput(0)->GetCount(), 0);

    // The server's reply fills the array and reloads the series.
    CDataSeries& series = *Awaited();
    const int32_t array = series.FindArray("ShortRatio");
    ASSERT_GE(array, 0);
    CSeries& values = *series.GetArray(array);
    // Bar i gets 1.5 * i, so bar 100 must read back as 150.0.
    for (int32_t i = 0; i < 120; ++i) values.GetBuffer()[i] = 1.5 * i;
    // Values, count and valid mark are all set before the announcement, since the study's output
    // is expected to be complete right after it.
    values.SetCount(120);
    series.SetArrayValid(array);
    Announce(series, kSeriesReloaded);
    ASSERT_EQ(quenlor->GetOutput(0)->GetCount(), 120);
    EXPECT_EQ(quenlor->GetOutput(0)->GetValue(100), 150.0);
}

TEST_F(ChartDataTypeTest, AnIdPastTheCatalogueAddsNothing) {
    const int32_t panes = chart->GetPaneCount();
    // Two records take the offsets 0 and 1, so 2 is the first id past them; kLastDataType tries
    // the far end of the range.
    Command(chart_ids::kFirstDataType + 2);
    Command(chart_ids::kLastDataType);
    EXPECT_EQ(chart->GetPaneCount(), panes);
    EXPECT_EQ(modified, 0);
    EXPECT_TRUE(router.fieldRequests.empty());
}

// The last records of a catalogue past a thousand entries are offered and
// handled like the first: the items run to 40000 + size - 1, below the
// "Edit Study" items.
TEST_F(ChartDataTypeTest, EveryRecordOfALargeCatalogueAddsItsStudy) {
    constexpr int32_t kRecords = 1052;
    std::vector<std::string> keys;
    for (int32_t i = 0; i < kRecords; ++i) keys.push_back("Field" + std::to_string(i));
    server.catalog.clear();
    for (const std::string& key : keys) server.catalog.push_back(Entry(key.c_str(), "%s"));
    const int32_t panes = chart->GetPaneCount();
    for (const int32_t index : {1000, kRecords - 1}) {
        Command(chart_ids::kFirstDataType + static_cast<uint32_t>(index));
        // Index 1000 adds the first new pane and index 1051 the second.
        ASSERT_EQ(chart->GetPaneCount(), panes + (index == 1000 ? 1 : 2)) << index;
        std::vector<CStudy*> studies;
        chart->GetPane(chart->GetPaneCount() - 1)->CollectStudies(studies);
        ASSERT_EQ(studies.size(), 1u);
        // A cast to a reference throws if the study is of another type, so a wrong kind of study
        // fails the test too.
        EXPECT_EQ(dynamic_cast<CStudyQuenlor&>(*studies[0]).key, keys[static_cast<size_t>(index)]);
    }
    Command(chart_ids::kFirstDataType + kRecords);
    EXPECT_EQ(chart->GetPaneCount(), panes + 2);
    // The last record sits at offset 1051. If its id reached kCmdEditStudy, one id would stand for
    // two commands.
    EXPECT_LT(chart_ids::kFirstDataType + kRecords - 1, CStudyPane::kCmdEditStudy);
}

}  // namespace
}  // namespace chart_test
