// QBB: the two index series it loads itself, their closes on the chart's
// bars, nothing until both are there, ticks on any of the three series
// against a full load, drawing, range, rows, record, dialog and the
// subscriptions given up when it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_qbb.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/comparison/study_qbb.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

using B = CStudyQBB;

class QBBStudy : public StudyTest {
protected:
    const SyntheticBars bars = MakeCompleteBars(90, 91);
    // The first index lacks chart bars 0, 1 and 30; the second 0 and 55.
    const SyntheticBars one = WithoutBars(MakeCompleteBars(90, 92), {0, 1, 30});
    const SyntheticBars two = WithoutBars(MakeCompleteBars(90, 93), {0, 55});

    CSeriesSubscriber& Subscriber() { return chart.Data().subscriber; }
    void Deliver(const B& qbb, int32_t symbol, const SyntheticBars& from, int32_t count) {
        CDataSeries* pending = Subscriber().GetPendingSeries(qbb.GetSubscriptionId(symbol));
        ASSERT_NE(pending, nullptr);
        chart.Deliver(*pending, from, count);
    }
    CDataSeries& Series(const B& qbb, int32_t symbol) {
        return *Subscriber().GetSeries(qbb.GetSubscriptionId(symbol));
    }
};

// Nothing is computed until both indexes are there; then each close is
// taken onto the chart's bars and QBB is the first's rate of change less
// the second's momentum, Sig its average.
TEST_F(QBBStudy, EmptyUntilBothArriveThenTheSeriesFunctions) {
    B& qbb = chart.Add<B>(chart.AddPane(), nullptr);
    EXPECT_EQ(qbb.GetSubscriptionId(0), -1);
    chart.Load(bars, 70);
    for (const int32_t symbol : {0, 1}) {
        const CDataSeries* pending = Subscriber().GetPendingSeries(qbb.GetSubscriptionId(symbol));
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(pending->GetSymbol(), symbol == 0 ? "$OEX" : "$VIX");
        EXPECT_EQ(pending->GetInterval(), chart.Series()->GetInterval());
    }
    Deliver(qbb, 0, one, one.Size());
    EXPECT_EQ(qbb.GetOutput(B::kQBB)->GetCount(), 0);
    EXPECT_EQ(qbb.GetLastComputedBar(), 0);
    qbb.ComputeValueRange(0, 69);
    EXPECT_EQ(qbb.rangeMax, 1.0);
    EXPECT_EQ(qbb.rangeMin, 0.0);
    DrawingRig rig(chart);
    EXPECT_TRUE(rig.Draw(qbb).empty());

    Deliver(qbb, 1, two, two.Size());
    EXPECT_EQ(qbb.GetLastComputedBar(), 69);
    const int32_t n = 70;
    auto closeOne = MakeScratchSeries(n), closeTwo = MakeScratchSeries(n);
    AlignSeriesByTime(*chart.Series(), Series(qbb, 0), *closeOne, CDataSeries::kClose, 0);
    AlignSeriesByTime(*chart.Series(), Series(qbb, 1), *closeTwo, CDataSeries::kClose, 0);
    ExpectSameSeries(*closeOne, *qbb.GetOutput(B::kCloseOne));
    EXPECT_TRUE(IsNoValue(closeOne->GetValue(1)));
    EXPECT_EQ(closeOne->GetValue(30), one.close[27]);  // bar 30's date is missing: bar 29's
    auto roc = MakeScratchSeries(n), mom = MakeScratchSeries(n);
    CalcROCSeries(*closeOne, *roc, 0, 14);
    CalcMomentumSeries(*closeTwo, *mom, 0, 14);
    ExpectMatchesMath(*qbb.GetOutput(B::kQBB),
                      [&](CSeries& out) { SubtractSeries(*roc, *mom, out, 0); });
    ExpectMatchesMath(*qbb.GetOutput(B::kSignal),
                      [&](CSeries& out) { CalcSMASeries(*qbb.GetOutput(B::kQBB), out, 0, 10, 0); });
    EXPECT_FALSE(IsNoValue(qbb.GetOutput(B::kSignal)->GetValue(69)));
}

// Ticks and new bars on the chart and on either index, some index bars
// late, give what a chart loaded once with every final bar gives, for QBB
// and an average on it; a new chart bar counts at once, before either
// index has a bar for it.
TEST_F(QBBStudy, TicksOnAnyOfTheThreeSeriesEqualAFullLoad) {
    const auto build = [](FakeChart& c) {
        const int32_t pane = c.AddPane();
        auto& qbb = c.Add<B>(pane, nullptr);
        c.Add<CStudyMA>(pane, &qbb).length = 3;
    };
    build(chart);
    chart.Load(bars, 40);
    const B& qbb = *static_cast<const B*>(chart.Studies()[1]);
    Deliver(qbb, 0, one, 35);
    Deliver(qbb, 1, two, 37);
    const SyntheticBars* indexes[] = {&one, &two};
    int32_t next[] = {35, 37};
    for (int32_t bar = 40; bar < bars.Size(); ++bar) {
        chart.AppendBar(bars, bar);
        EXPECT_EQ(qbb.GetOutput(B::kQBB)->GetCount(), bar + 1);
        const int32_t chartDate = bars.dates[static_cast<size_t>(bar)];
        for (const int32_t symbol : {0, 1}) {
            const SyntheticBars& index = *indexes[symbol];
            int32_t& k = next[symbol];
            // Some bars come a few chart bars late.
            if ((bar + symbol) % 6 == 2) continue;
            while (k < index.Size() && index.dates[static_cast<size_t>(k)] <= chartDate) {
                CDataSeries& series = Series(qbb, symbol);
                chart.AppendBar(series, index, k);
                const auto i = static_cast<size_t>(k);
                chart.SetLastBar(series, index.open[i], index.high[i] + 1, index.low[i],
                                 index.close[i] * 1.02, index.volume[i]);
                chart.SetLastBar(series, index.open[i], index.high[i], index.low[i], index.close[i],
                                 index.volume[i]);
                ++k;
            }
        }
        const auto c = static_cast<size_t>(bar);
        chart.SetLastBar(bars.open[c], bars.high[c] + 1, bars.low[c], bars.close[c] * 0.98,
                         bars.volume[c]);
        chart.SetLastBar(bars.open[c], bars.high[c], bars.low[c], bars.close[c], bars.volume[c]);
    }
    for (const int32_t symbol : {0, 1}) {
        while (next[symbol] < indexes[symbol]->Size())
            chart.AppendBar(Series(qbb, symbol), *indexes[symbol], next[symbol]++);
    }

    FakeChart full(router);
    build(full);
    full.Load(bars, bars.Size());
    // Both indexes are in the cache already: their notices are posted.
    full.Pump();
    ExpectSameOutputs(full, chart);
    EXPECT_FALSE(IsNoValue(qbb.GetOutput(B::kSignal)->GetValue(bars.Size() - 1)));
}

// The zero line comes first, in its style, whether or not zero is in the
// range; then QBB and Sig. Range over both, labels in their colours; rows.
TEST_F(QBBStudy, ZeroLineRangeAndRows) {
    B& qbb = chart.Add<B>(chart.AddPane(), nullptr);
    chart.Load(bars, 70);
    Deliver(qbb, 0, one, one.Size());
    Deliver(qbb, 1, two, two.Size());
    qbb.zeroLineStyle.m_penColor = 0x0A0B0C;
    DrawingRig rig(chart);
    rig.Draw(qbb);
    const std::string zeroPen = platform::ui::ColorText(0x0A0B0C) + ")";
    const auto pens = [&] {
        std::vector<std::string> colors;
        for (const std::string& pen : rig.Context().Calls("SelectPen"))
            colors.push_back(pen.substr(pen.rfind(',') + 1));
        return colors;
    };
    ASSERT_FALSE(pens().empty());
    EXPECT_EQ(pens().front(), zeroPen);
    // A scale far above zero still gets it (off the pane's top rows).
    qbb.valueScale.SetRange(1000.0, 900.0);
    rig.Context().ClearLog();
    qbb.Draw(rig.Context(), rig.PaneRect(), rig.Scale(), rig.TimeScale());
    EXPECT_EQ(pens().front(), zeroPen);
    qbb.showZeroLine = 0;
    rig.Draw(qbb);
    const std::vector<std::string> without = pens();
    EXPECT_EQ(std::count(without.begin(), without.end(), zeroPen), 0);

    qbb.ComputeValueRange(20, 69);
    double max = -1e300;
    for (const int32_t output : {B::kQBB, B::kSignal}) {
        for (int32_t i = 20; i < 70; ++i) {
            const double v = qbb.GetOutput(output)->GetValue(i);
            if (!IsNoValue(v)) max = std::max(max, v);
        }
    }
    EXPECT_EQ(qbb.rangeMax, max);
    EXPECT_EQ(qbb.valueScale.labelsInUse, 3);
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    qbb.AddReportRows(50, 45, chart.Data());
    ASSERT_EQ(table.GetCursor(), 2);
    EXPECT_EQ(table.GetRow(0).name, "QBB");
    EXPECT_EQ(table.GetRow(1).name, "Sig");
    EXPECT_EQ(table.GetRow(1).format, 4);
}

TEST_F(QBBStudy, RecordHoldsItsItemsAndStylesAndRoundTrips) {
    B& qbb = chart.Add<B>(chart.AddPane(), nullptr);
    qbb.rocLength = 9;
    qbb.showZeroLine = 0;
    qbb.zeroLineStyle.m_penWidth = 2;
    ExpectRecordLayout(
        qbb, TaggedBytes().Int(133, 9).Int(151, 14).Int(153, 10).Int(286, 0).Get(),
        {SavedGroup(qbb.qbbStyle), SavedGroup(qbb.signalStyle), SavedGroup(qbb.valueScale),
         SavedGroup(qbb.GetLineTools()), SavedGroup(qbb.zeroLineStyle)});
    B loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qbb, loaded);
    EXPECT_EQ(loaded.rocLength, 9);
    EXPECT_EQ(loaded.zeroLineStyle.m_penWidth, 2);
    EXPECT_EQ(loaded.symbolOne, "$OEX");
}

// The zero-line check and the three lines; the symbols and lengths are not
// offered.
TEST_F(QBBStudy, TheDialog) {
    B& qbb = chart.Add<B>(chart.AddPane(), nullptr);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "QBB");
        EXPECT_EQ(c.GetCheck(CDlgPropQBB::kZeroLine), 1);
        EXPECT_FALSE(c.Has(1066));
        c.Click(CDlgPropQBB::kZeroLine);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qbb), dialogs::kIdOk);
    EXPECT_EQ(qbb.showZeroLine, 0);
}

// Both subscriptions go with the study: the subscriber forgets them and
// the cached indexes have no client left.
TEST_F(QBBStudy, DeletingReleasesBothSubscriptions) {
    chart.Load(bars, 70);
    const auto clients = [&] {
        int32_t count = 0;
        std::lock_guard guard(router.cache.GetLock());
        for (size_t i = 0; i < router.cache.GetCount(); ++i) {
            const std::string& symbol = router.cache.GetAt(i)->GetSeries()->GetSymbol();
            if (symbol == "$OEX" || symbol == "$VIX")
                count += router.cache.GetAt(i)->GetClientCount();
        }
        return count;
    };
    std::unique_ptr<CStudy> made =
        CreateStudy(B::kCommand, &chart.Root(), &chart.Data(), chart.NextStudyId());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetInputStudy(), nullptr);
    CStudy& study = chart.Insert(chart.AddPane(), std::move(made));
    study.OnSeriesLoaded(chart.Data().subscriptionId);
    const auto& qbb = static_cast<const B&>(study);
    const int32_t ids[] = {qbb.GetSubscriptionId(0), qbb.GetSubscriptionId(1)};
    EXPECT_EQ(clients(), 2);
    chart.Remove(&study);
    for (const int32_t id : ids) EXPECT_LT(Subscriber().FindSubscription(id), 0);
    EXPECT_EQ(clients(), 0);
}

}  // namespace
