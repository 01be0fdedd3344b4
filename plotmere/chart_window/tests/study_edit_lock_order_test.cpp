// OK in a data-type study's properties recalculates it under its series'
// lock while the feed's thread ticks the same daily series, which takes the
// cache's lock and then the series'. Taking the study's array in reaches the
// studies built on it, and one that asks for a series as it calculates (a
// script study naming another symbol does) must leave that request until the
// lock's end, or the held-lock check fails the test (and without the check
// the two threads could deadlock).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message_queue.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core/tests/live_daily_quote.h"
#include "plotmere/core/tests/threads_beside.h"
#include "plotmere/studies/quenlor/study_quenlor.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/test_studies.h"
#include "zeb/fake/fake_adapter.h"

namespace chart_test {
namespace {

constexpr const char* kStudyEditOtherSymbol = "BOLT";

// Stands for a script study whose script reads another symbol: each
// calculation asks the chart's subscriber for that symbol's daily series.
class OtherSymbolStudy final : public study_kit::KitStudy<CStudy> {
public:
    OtherSymbolStudy(CStudy* input, CChartData* chart, int32_t id)
        : KitStudy(input, chart, id), m_subscription(chart->subscriber.Register()) {}
    ~OtherSymbolStudy() override { m_chart->subscriber.Unsubscribe(m_subscription); }
    int32_t Subscription() const { return m_subscription; }
    void Calculate() override {
        m_chart->subscriber.Request(kStudyEditOtherSymbol, -1, 0, 0, 50, m_subscription, false);
    }

private:
    const char* Name() const override { return "Other"; }

    int32_t m_subscription;
};

class StudyEditLockOrder : public ChartTest {
protected:
    StudyEditLockOrder() {
        zebfake::Reset();
        DataTypeEntry entry;
        entry.key = "ShortRatio";
        entry.name = "Short Ratio";
        entry.flags = 3;
        server.catalog = {entry};
        Open("IBM");
        Load(120);
    }
    ~StudyEditLockOrder() override {
        ui::PumpPostedMessages();
        zebfake::Reset();
    }

    FakeServerServices server;
};

TEST_F(StudyEditLockOrder, AStudyOnItAsksForItsSeriesAfterTheLock) {
    const int32_t panes = chart->GetPaneCount();
    chart->SendMessage(ui::kWmCommand, chart_ids::kFirstDataType);
    ASSERT_EQ(chart->GetPaneCount(), panes + 1);
    CStudyPane& pane = *chart->GetPane(panes);
    std::vector<CStudy*> studies;
    pane.CollectStudies(studies);
    ASSERT_EQ(studies.size(), 1u);
    auto& quenlor = dynamic_cast<CStudyQuenlor&>(*studies[0]);
    CChartData& data = chart->Data();
    auto& other = static_cast<OtherSymbolStudy&>(*pane.AddStudy(
        std::make_unique<OtherSymbolStudy>(&quenlor, &data, data.nextStudyId++)));

    // The server fills the array.
    CDataSeries& series = *Awaited();
    series.Lock();
    const int32_t array = series.FindArray("ShortRatio");
    ASSERT_GE(array, 0);
    CSeries& values = *series.GetArray(array);
    for (int32_t i = 0; i < series.GetBarCount(); ++i) values.GetBuffer()[i] = 1.5 * i;
    values.SetCount(series.GetBarCount());
    series.SetArrayValid(array);
    series.Unlock();
    Announce(series, kSeriesReloaded);
    ASSERT_EQ(quenlor.GetOutput(0)->GetCount(), series.GetBarCount());
    lock_testing::GiveLiveQuote(router.cache, series);

    study_kit::DialogDriver driver([](dialogs::FakeControls& c) { c.Click(dialogs::kIdOk); });
    double last = 11;
    lock_testing::RunBeside(
        [&] {
            for (int i = 0; i < 5; ++i) EXPECT_EQ(pane.EditStudy(0), CStudy::kDialogOk);
        },
        [&] {
            last += 0.01;
            zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST, last}});
        });
    // The study's last request went out once the lock was let go.
    const CDataSeries* asked = data.subscriber.GetPendingSeries(other.Subscription());
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->GetSymbol(), kStudyEditOtherSymbol);
}

}  // namespace
}  // namespace chart_test
