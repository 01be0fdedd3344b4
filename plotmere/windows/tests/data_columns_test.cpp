/*
 * Tests the columns that compute from price bars, quotes or server fields, from the factory
 * through live updates to saving and the settings dialogs. A test calls Make for a column and Row
 * for a grid row that the column subscribes through the router, then fills the series with
 * LoadBars or Tick, which tell the column, and reads the outcome with CellOf. The order is fixed:
 * Row and the rest work on the column made last. The fake feed and the feed services are process
 * state that the fixture resets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_dma.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qns.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qtd.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qvs.h"
#include "plotmere/dialogs/controls/named_colors.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/tests/dialog_round_trip.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/dma_columns.h"
#include "plotmere/windows/quotes/oscillator_columns.h"
#include "plotmere/windows/quotes/server_data_columns.h"
#include "plotmere/windows/quotes/trend_state_columns.h"
#include "plotmere/windows/quotes/value_line_column.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

using dialogs::FakeControls;
using dialogs::testing::DialogTurns;
using study_kit::SyntheticBars;

// The data kinds that compute from bars alone.
constexpr int32_t kBarKinds[] = {11, 13, 15, 16, 17, 18, 22, 23, 24};

// A column of each test over rows whose series the test router hands out
// and the test fills, as the feed would.
class DataColumnTest : public TaggedRecordTest {
protected:
    // Remembers the feed services before changing them, so that the destructor can put them back
    // for other tests. With useFeed off the router hands out series and leaves the filling to the
    // test.
    DataColumnTest() : m_services(GetFeedServices()) {
        zebfake::Reset();
        SetFeedServices(0x7);  // intraday intervals in the dialogs' combos
        router.useFeed = false;
    }
    ~DataColumnTest() override {
        zebfake::Reset();
        SetFeedServices(m_services);
    }

    // Swaps the column under test. The object passes from the base pointer to the derived one:
    // reset takes it, and release makes the first owner give it up, so it is deleted once. The
    // column made before is destroyed here, and references to it, as returned by an earlier Make,
    // end with it.
    CDataColumn& Make(int32_t typeId) {
        auto made = CreateQuoteColumn(typeId, kOwner);
        auto* data = dynamic_cast<CDataColumn*>(made.get());
        EXPECT_NE(data, nullptr) << typeId;
        column.reset(data);
        made.release();
        return *column;
    }
    CQuoteItem& Row(const std::string& symbol) {
        CQuoteItem& item = grid.AddRow(symbol);
        column->AddRow(item);
        return item;
    }
    CDataSeries* SeriesOf(const CQuoteItem& item) const {
        // Goes through a const reference to pick the const FindRow. The row must have been added,
        // as a row the column does not know yields null.
        const CDataColumn& c = *column;
        return c.FindRow(item)->series;
    }
    // The bars arrive whole: the series loads.
    int LoadBars(CQuoteItem& item, const SyntheticBars& bars, int32_t count = -1) {
        // A count below 0 means the whole set; a smaller count leaves the later bars for Tick.
        // SetLoaded comes before the notice, since a series that is not loaded gives the column no
        // value.
        CDataSeries* series = SeriesOf(item);
        study_kit::AppendBars(*series, bars, 0, count < 0 ? bars.Size() : count);
        series->SetLoaded(true);
        return column->OnSeriesLoaded(item, series);
    }
    // A bar notice as the sheet passes it on: the row recomputes when it
    // hears the series.
    void BarChanged(CQuoteItem& item) {
        if (column->OnBarChanged(item, SeriesOf(item))) column->RecalcOnBar(item);
    }
    // One more bar, first as its open, then whole, each change told.
    void Tick(CQuoteItem& item, const SyntheticBars& bars, int32_t i) {
        CDataSeries* series = SeriesOf(item);
        const auto k = static_cast<size_t>(i);
        SyntheticBars first = bars;
        // The new bar starts with high, low and close all at its open, as a bar does on its first
        // trade, and UpdateBar then gives it its final prices. The column thus hears two notices
        // for each bar.
        first.high[k] = first.low[k] = first.close[k] = bars.open[k];
        study_kit::AppendBars(*series, first, i, 1);
        BarChanged(item);
        series->UpdateBar(i, bars.close[k], bars.high[k], bars.low[k], bars.volume[k]);
        BarChanged(item);
    }
    struct Cell {
        int has = 0;
        double value = 0;
        std::string text;
        int32_t textColor = 0;
        int32_t cellColor = 0;
    };
    Cell CellOf(const CQuoteItem& item) const {
        Cell cell;
        cell.has = column->GetValue(item, cell.value);
        column->GetText(item, cell.text);
        column->GetCellColors(item, cell.textColor, cell.cellColor);
        return cell;
    }
    std::vector<uint8_t> SavedColumn() { return Saved(*column); }

    // The column below is declared after the router, the services and the grid, so it is destroyed
    // before them and can still give its series back to the router.
    TestSeriesRouter router;
    FakeServerServices services;
    TestGrid grid;
    std::unique_ptr<CDataColumn> column;

private:
    uint32_t m_services;
};

TEST(DataColumnFactoryTest, KindsTheirTitlesAndDefaults) {
    struct Kind {
        int32_t id;
        const char* title;
        int32_t format;
        int32_t alignment;
        int32_t flagA;
    };
    // The titles carry the interval after the last colon, D being daily. Kinds 20 and 21 have no
    // such ending, and they are also among the kinds that do not save an interval.
    const Kind kinds[] = {
        {10, "", -1, 2, 0},           {11, "QTD:D", -1, 6, 1},     {13, "DMA Channel:D", -1, 6, 1},
        {15, "QNS:D", 0, 6, 0},       {16, "QVS:D", 2, 6, 0},      {17, "ROCAdj:D", 102, 6, 0},
        {18, "QROC:D", -1, 6, 1},     {19, "QVL:PP:D", 2, 6, 0},   {20, "KQO Sector", -1, 6, 0},
        {21, "KQO Group", -1, 6, 0},  {22, "DMA High:D", 4, 2, 0}, {23, "DMA Low:D", 4, 2, 0},
        {24, "QCSpread:D", -1, 6, 1},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.id);
        const auto column = CreateQuoteColumn(k.id, kOwner);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->GetTypeId(), k.id);
        EXPECT_EQ(column->GetTitle(), k.title);
        EXPECT_EQ(column->GetFormatCode(), k.format);
        EXPECT_EQ(column->GetAlignment(), k.alignment);
        EXPECT_EQ(column->GetFlagA(), k.flagA);
        EXPECT_FALSE(column->SortsAsText());
        EXPECT_EQ(static_cast<CDataColumn&>(*column).GetOwner(), kOwner);
    }
    const auto sector = CreateQuoteColumn(20, kOwner);
    ASSERT_EQ(sector->GetConditions().GetCount(), 2);
    platform::ui::COLORREF color = 0;
    int32_t second = 0;
    EXPECT_EQ(sector->GetConditions().Match(-1.0, color, second), 1);
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_EQ(second, 0);
}

TEST(DataColumnTitleTest, LetterForDaysNumberForMinutes) {
    EXPECT_EQ(DataColumnTitle("DMA Channel", -1), "DMA Channel:D");
    EXPECT_EQ(DataColumnTitle("DMA Channel", -2), "DMA Channel:W");
    EXPECT_EQ(DataColumnTitle("QVL:Resist", -4), "QVL:Resist:Q");
    EXPECT_EQ(DataColumnTitle("QTD", 15), "QTD:15");
    // A stem is never a format.
    EXPECT_EQ(DataColumnTitle("%s%n%d", 5), "%s%n%d:5");
}

TEST_F(DataColumnTest, RowsSubscribeAndRelease) {
    Make(13);
    CQuoteItem& blank = Row("");
    CQuoteItem& row = Row("IBM");
    EXPECT_EQ(SeriesOf(blank), nullptr);
    CDataSeries* series = SeriesOf(row);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetInterval(), -1);
    CSeriesCacheEntry* entry = router.cache.FindBySeries(series);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetRequestedBarCount(), GetDefaultBarCount(-1));
    EXPECT_EQ(entry->GetClientCount(), 1);
    // Added again (the sheet re-adds every row after a dialog): one reference.
    column->AddRow(row);
    EXPECT_EQ(entry->GetClientCount(), 1);
    column->RemoveRow(row);
    EXPECT_EQ(entry->GetClientCount(), 0);
    EXPECT_EQ(static_cast<const CDataColumn&>(*column).FindRow(row), nullptr);
    // The cache entry outlives its last client, so a new row for the same symbol takes it up again
    // and the count goes back to 1.
    Row("IBM");
    EXPECT_EQ(entry->GetClientCount(), 1);
    column.reset();
    EXPECT_EQ(entry->GetClientCount(), 0);
}

// A row without a loaded series, or with too few bars, shows nothing and
// reports no change; never a NaN.
TEST_F(DataColumnTest, NoValueWithoutLoadedBars) {
    for (int32_t kind : kBarKinds) {
        SCOPED_TRACE(kind);
        Make(kind);
        // Each kind gets a symbol of its own, because the router's cache outlives the column and a
        // repeated symbol could bring back a series that already has bars.
        CQuoteItem& row = Row("K" + std::to_string(kind));
        EXPECT_EQ(column->Recalc(row), 0);
        // One bar is too few for any of these kinds, even once the series is marked as loaded.
        EXPECT_EQ(LoadBars(row, study_kit::MakeCompleteBars(0, 1)), 0);
        const Cell cell = CellOf(row);
        EXPECT_EQ(cell.has, 0);
        EXPECT_EQ(cell.cellColor, -1);
        std::string text;
        EXPECT_EQ(column->GetText(row, text), 0);
    }
}

// However the bars arrive, one tick at a time or all at once, every kind
// ends on the same value, text and colours.
TEST_F(DataColumnTest, TicksEndWhereAFullComputationDoes) {
    const SyntheticBars bars = study_kit::MakeSyntheticBars(260, 7);
    for (int32_t kind : kBarKinds) {
        SCOPED_TRACE(kind);
        Make(kind);
        CQuoteItem& ticked = Row("T" + std::to_string(kind));
        CQuoteItem& whole = Row("W" + std::to_string(kind));
        LoadBars(ticked, bars, 120);
        for (int32_t i = 120; i < bars.Size(); ++i) Tick(ticked, bars, i);
        // The second row is filled from the first one's series, not from the source bars, so both
        // results rest on the same stored prices and volumes.
        LoadBars(whole, study_kit::BarsOf(*SeriesOf(ticked)));
        const Cell a = CellOf(ticked);
        const Cell b = CellOf(whole);
        EXPECT_EQ(a.has, 1);
        EXPECT_EQ(a.has, b.has);
        // Compares the bits, so even the sign of a zero counts. Two equal NaNs would pass this,
        // which is why isnan is checked as well.
        EXPECT_EQ(std::memcmp(&a.value, &b.value, sizeof a.value), 0)
            << std::hexfloat << a.value << " " << b.value;
        EXPECT_FALSE(std::isnan(a.value));
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.cellColor, b.cellColor);
        EXPECT_EQ(a.textColor, b.textColor);
    }
}

// Flat-topped bars: high x + 1, low x - 1, close x; a channel of two bars
// shifted by one.
SyntheticBars ChannelBars(const std::vector<double>& closes) {
    SyntheticBars bars;
    for (size_t i = 0; i < closes.size(); ++i) {
        // One bar a day from 1 March 2024 on, times being in seconds.
        bars.dates.push_back(ComposeTime(2024, 3, 1, 0, 0, 0) + static_cast<int32_t>(i) * 86400);
        bars.open.push_back(closes[i]);
        bars.high.push_back(closes[i] + 1);
        bars.low.push_back(closes[i] - 1);
        bars.close.push_back(closes[i]);
        bars.volume.push_back(1000);
    }
    return bars;
}

TEST_F(DataColumnTest, DmaChannelRemembersTheSideTheCloseCameFrom) {
    auto& channel = static_cast<CQuoteColumnDMAChannel&>(Make(13));
    channel.SetPeriod(2);
    channel.SetDisplacement(1);
    CQuoteItem& row = Row("DMA");
    // With two bars shifted by one, bar i is held against the highs and lows of bars i - 2 and i -
    // 1. Bar 3 closes at 20 over a channel of 9 to 11: above. Bar 4 closes at 15 between 9 and 21,
    // bar 5 at 17 between 14 and 21, bar 6 at 17 between 14 and 18: inside, coming from above. Bar
    // 7 closes at 5 under 16: below. Bar 8 closes at 11 between 4 and 18: inside, coming from
    // below.
    const SyntheticBars bars = ChannelBars({10, 10, 10, 20, 15, 17, 17, 5, 11});
    struct Step {
        const char* text;
        int32_t color;
    };
    const CQuoteColumnDMAChannel::Colors colors;
    const Step steps[] = {{"Above", colors.above},
                          {"Inside From Above", colors.insideFromAbove},
                          {"Inside From Above", colors.insideFromAbove},
                          {"Inside From Above", colors.insideFromAbove},
                          {"Below", colors.below},
                          {"Inside From Below", colors.insideFromBelow}};
    LoadBars(row, bars, 3);
    for (int32_t i = 3; i < bars.Size(); ++i) {
        SCOPED_TRACE(i);
        study_kit::AppendBars(*SeriesOf(row), bars, i, 1);
        BarChanged(row);
        const Cell cell = CellOf(row);
        EXPECT_EQ(cell.text, steps[i - 3].text);
        EXPECT_EQ(cell.cellColor, steps[i - 3].color);
        EXPECT_EQ(cell.textColor, static_cast<int32_t>(dialogs::ContrastTextColor(
                                      static_cast<platform::ui::COLORREF>(steps[i - 3].color))));
    }
    // A row without a state yet takes it from the last bar outside.
    CQuoteItem& late = Row("DMA2");
    // Takes the first six bars, which end at 17 inside the channel. The last close outside it was
    // 20 in bar 3, above, so the text names that side.
    LoadBars(late, study_kit::BarsOf(*SeriesOf(row)), 6);
    EXPECT_EQ(CellOf(late).text, "Inside From Above");
}

TEST_F(DataColumnTest, QcSpreadNeedsFortyBars) {
    Make(24);
    CQuoteItem& row = Row("QCS");
    const SyntheticBars bars = study_kit::MakeCompleteBars(120, 3);
    // 39 bars give nothing, one short of the forty needed, and the ticks from there on pass
    // through the first usable count.
    EXPECT_EQ(LoadBars(row, bars, 39), 0);
    EXPECT_EQ(column->Recalc(row), 0);
    EXPECT_EQ(CellOf(row).has, 0);
    for (int32_t i = 39; i < bars.Size(); ++i) Tick(row, bars, i);
    EXPECT_EQ(CellOf(row).has, 1);
}

// Closes whose rate of change keeps growing (or falling): the smoothed rate
// stays above (below) its signal.
SyntheticBars Accelerating(double sign) {
    std::vector<double> closes;
    // The logarithm of the close grows with the square of i, so its step from one bar to the next
    // is 0.0002 x (2i - 1): 0.0002 at bar 1 and 0.0474 at bar 119. Falling, the last close is
    // still about 5.9, which keeps the lows of ChannelBars, one less, above zero.
    for (int32_t i = 0; i < 120; ++i) closes.push_back(100 * std::exp(sign * 0.0002 * i * i));
    return ChannelBars(closes);
}

TEST_F(DataColumnTest, MomentumStatesAndTheirColours) {
    {
        const int32_t kind = 18;
        Make(kind);
        CQuoteItem& up = Row("UP" + std::to_string(kind));
        CQuoteItem& down = Row("DN" + std::to_string(kind));
        EXPECT_EQ(LoadBars(up, Accelerating(1)), 1);
        EXPECT_EQ(LoadBars(down, Accelerating(-1)), 1);
        EXPECT_EQ(CellOf(up).text, "Up");
        EXPECT_EQ(CellOf(up).cellColor, 0x00FF00);
        EXPECT_EQ(CellOf(down).text, "Down");
        EXPECT_EQ(CellOf(down).cellColor, 0x0000FF);
        EXPECT_EQ(CellOf(down).textColor,
                  static_cast<int32_t>(dialogs::ContrastTextColor(0x0000FF)));
        // Nothing changed, nothing to flash.
        EXPECT_EQ(column->Recalc(up), 0);
    }
}

// Flat bars: every range, deviation and change is 0. No kind divides by it.
TEST_F(DataColumnTest, FlatBarsNeverGiveANaN) {
    const SyntheticBars flat = ChannelBars(std::vector<double>(120, 50.0));
    // The bars in flat have a high of 51 and a low of 49 around each close of 50. The copy takes
    // that away too, so a bar's own range is 0 as well; the closes do not move in either.
    SyntheticBars still = flat;
    still.high = still.low = still.close;
    for (int32_t kind : kBarKinds) {
        SCOPED_TRACE(kind);
        Make(kind);
        for (const SyntheticBars* bars : std::vector<const SyntheticBars*>{&flat, &still}) {
            CQuoteItem& row = Row("F" + std::to_string(kind) + (bars == &flat ? "a" : "b"));
            LoadBars(row, *bars);
            const Cell cell = CellOf(row);
            EXPECT_FALSE(std::isnan(cell.value));
            EXPECT_FALSE(std::isinf(cell.value));
        }
    }
}

// A trend with swings: the state names the trend's side.
TEST_F(DataColumnTest, TrendDirectionTakesTheTrendsSide) {
    std::vector<double> rising, falling;
    for (int32_t i = 0; i < 200; ++i) {
        // The drift is 0.5 a bar while the sine adds or takes up to about 1, so the closes really
        // do turn back for a while in each swing. The series may end on either leg, and that is
        // why two texts are accepted for a direction; the sign of the value tells the trend's side
        // in both.
        rising.push_back(100 + 0.5 * i + 3 * std::sin(i / 3.0));
        falling.push_back(300 - 0.5 * i + 3 * std::sin(i / 3.0));
    }
    Make(11);
    CQuoteItem& up = Row("QTDUP");
    CQuoteItem& down = Row("QTDDN");
    LoadBars(up, ChannelBars(rising));
    LoadBars(down, ChannelBars(falling));
    const std::string upText = CellOf(up).text;
    const std::string downText = CellOf(down).text;
    EXPECT_TRUE(upText == "Up Trend" || upText == "Pullback") << upText;
    EXPECT_TRUE(downText == "Down Trend" || downText == "Rally") << downText;
    EXPECT_EQ(CellOf(up).value > 0, true);
    EXPECT_EQ(CellOf(down).value < 0, true);
}

TEST_F(DataColumnTest, TrendDirectionNamesItsColour) {
    Make(11);
    const auto& colors = static_cast<CQuoteColumnQTD&>(*column).GetColors();
    int seen = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        CQuoteItem& row = Row("QTD" + std::to_string(seed));
        LoadBars(row, study_kit::MakeCompleteBars(200, seed));
        const Cell cell = CellOf(row);
        // A seed whose bars give no state is passed over; the count at the end makes sure that not
        // all of them were.
        if (!cell.has) continue;
        ++seen;
        // -2 stands for an unknown text. It differs from the -1 of a cell without a colour, so
        // such a cell cannot pass by accident.
        const int32_t expected = cell.text == "Up Trend"     ? colors.up
                                 : cell.text == "Pullback"   ? colors.pullback
                                 : cell.text == "Down Trend" ? colors.down
                                 : cell.text == "Rally"      ? colors.rally
                                                             : -2;
        EXPECT_EQ(cell.cellColor, expected) << cell.text;
    }
    EXPECT_GT(seen, 0);
}

TEST_F(DataColumnTest, QnsAndQvsColourOnlyTheCell) {
    auto& qns = static_cast<CQuoteColumnQNS&>(Make(15));
    CQuoteColumnQNS::Settings settings;
    settings.upperLevel = -1000;  // every value is at or above
    qns.SetSettings(settings);
    CQuoteItem& row = Row("QNS");
    LoadBars(row, study_kit::MakeCompleteBars(120, 5));
    Cell cell = CellOf(row);
    ASSERT_EQ(cell.has, 1);
    EXPECT_EQ(cell.cellColor, settings.upperColor);
    EXPECT_EQ(cell.textColor, -1);
    EXPECT_EQ(cell.text, std::to_string(static_cast<int>(std::lround(cell.value))));

    // Replaces the column, so neither qns nor the first row's cell can be used after this.
    Make(16);
    CQuoteItem& swing = Row("QVS");
    LoadBars(swing, study_kit::MakeCompleteBars(120, 5));
    cell = CellOf(swing);
    ASSERT_EQ(cell.has, 1);
    EXPECT_EQ(cell.textColor, -1);
}

TEST_F(DataColumnTest, ValueLineColoursByTheSideOfTheTrade) {
    auto& qvl = static_cast<CQuoteColumnQVL&>(Make(19));
    // The level type is part of the title: QVL:PP:D becomes QVL:Resist:D without a call to
    // SetTitle.
    qvl.ChooseLevelType(1);
    EXPECT_EQ(qvl.GetTitle(), "QVL:Resist:D");
    // Yesterday: high 12, low 8, close 10: pivot 10, resistance 12.
    SyntheticBars bars = ChannelBars({10, 10});
    // Pivot (12 + 8 + 10) / 3 = 10 and resistance 2 x 10 - 8 = 12. Both bars have these prices, so
    // the line is 12 whichever of the two counts as yesterday.
    bars.high = {12, 12};
    bars.low = {8, 8};
    const int32_t today = ComposeTime(2024, 3, 2, 10, 30, 0);
    zebfake::QuoteData quote;
    quote.values = {{ZEB_QF_LAST_TRADE, 13}, {ZEB_QF_TRADE_TIME, today}};
    zebfake::CompleteQuote("QVL", quote);
    CQuoteItem& row = Row("QVL");
    row.SetQuote(feed::Quote::Create("QVL", nullptr, 0));
    EXPECT_EQ(LoadBars(row, bars), 1);
    Cell cell = CellOf(row);
    EXPECT_EQ(cell.value, 12);
    EXPECT_EQ(cell.text, "12.00");
    EXPECT_EQ(cell.cellColor, 0x00FF00);
    // Below the line with the below flag off: no colour.
    zebfake::UpdateQuote("QVL", {{ZEB_QF_LAST_TRADE, 11}});
    EXPECT_EQ(column->RecalcOnBar(row), 1);
    cell = CellOf(row);
    EXPECT_EQ(cell.value, 12);
    EXPECT_EQ(cell.cellColor, -1);
    EXPECT_EQ(cell.textColor, -1);
    // Another field changed: nothing recomputed.
    zebfake::UpdateQuote("QVL", {{ZEB_QF_BID, 14}});
    EXPECT_EQ(column->RecalcOnBar(row), 0);
    // The line is computed once: new bars don't move it.
    study_kit::AppendBars(*SeriesOf(row), ChannelBars({10, 10, 50}), 2, 1);
    EXPECT_EQ(column->OnBarChanged(row, SeriesOf(row)), 0);
    zebfake::UpdateQuote("QVL", {{ZEB_QF_LAST_TRADE, 12.5}});
    EXPECT_EQ(column->RecalcOnBar(row), 1);
    EXPECT_EQ(CellOf(row).value, 12);
    EXPECT_EQ(CellOf(row).cellColor, 0x00FF00);
}

TEST_F(DataColumnTest, ValueLineWithoutATradeWaits) {
    Make(19);
    CQuoteItem& row = Row("NOQ");
    // The bars are loaded, but the row has no quote and so no trade to set against the line; the
    // column then shows nothing rather than a line without a side.
    EXPECT_EQ(LoadBars(row, ChannelBars({10, 10})), 0);
    EXPECT_EQ(CellOf(row).has, 0);
}

TEST_F(DataColumnTest, SectorAsksForItsFieldAndShowsItsSign) {
    Make(20);
    CQuoteItem& row = Row("IBM");
    // Loading the bars adds an array for the field to the series and asks the router to fill it,
    // starting at that array's index. Until the answer is there the cell has no value.
    EXPECT_EQ(LoadBars(row, study_kit::MakeCompleteBars(60, 2)), 0);
    ASSERT_EQ(router.fieldRequests.size(), 1u);
    CDataSeries* series = SeriesOf(row);
    const int32_t index = series->FindArray("SectorSixMonthHiLo");
    ASSERT_GE(index, 0);
    EXPECT_EQ(router.fieldRequests[0].series, series);
    EXPECT_EQ(router.fieldRequests[0].firstArrayIndex, index);
    EXPECT_EQ(router.fieldRequests[0].names, std::vector<std::string>{"SectorSixMonthHiLo"});
    // Loaded again (a reload of the history): asked for once.
    column->OnSeriesLoaded(row, series);
    EXPECT_EQ(router.fieldRequests.size(), 1u);
    EXPECT_EQ(column->OnSeriesReloaded(row, series), 0);  // not filled yet

    CSeries& array = *series->GetArray(index);
    // Values from 0 to 59 give Positive, and the same values negated give Negative. SetArrayValid
    // reports the array as filled; before that the reload returned 0.
    for (int32_t i = 0; i < series->GetBarCount(); ++i) array.GetBuffer()[i] = i;
    series->SetArrayValid(index);
    EXPECT_EQ(column->OnSeriesReloaded(row, series), 1);
    const Cell cell = CellOf(row);
    EXPECT_EQ(cell.text, "Positive");
    EXPECT_EQ(cell.cellColor, 0x008000);
    EXPECT_EQ(cell.textColor, 0xFFFFFF);
    for (int32_t i = 0; i < series->GetBarCount(); ++i) array.GetBuffer()[i] = -i;
    EXPECT_EQ(column->Recalc(row), 1);
    EXPECT_EQ(CellOf(row).text, "Negative");
}

// Kind 10 reads the row's own daily subscription, asking for it when the row
// has none.
TEST_F(DataColumnTest, ServerFieldUsesTheRowsSubscription) {
    auto& field = static_cast<CQuoteColumnServerField&>(Make(10));
    field.SetKey("ADV10");
    zebfake::CompleteQuote("IBM", {});
    CQuoteItem& row = Row("IBM");
    EXPECT_EQ(SeriesOf(row), nullptr);
    EXPECT_EQ(column->Recalc(row), 0);  // no quote handle yet
    EXPECT_EQ(row.GetSeries(), nullptr);
    row.SetQuote(feed::Quote::Create("IBM", nullptr, 0));
    // With a quote handle Recalc asks for the subscription, puts it in the row and returns 0, as
    // there are no bars yet. It is of interval -6 and asks for two bars.
    EXPECT_EQ(column->Recalc(row), 0);
    CDataSeries* series = row.GetSeries();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetInterval(), -6);
    EXPECT_EQ(router.cache.FindBySeries(series)->GetRequestedBarCount(), 2);

    study_kit::AppendBars(*series, study_kit::MakeCompleteBars(2, 1), 0, 2);
    series->SetLoaded(true);
    EXPECT_EQ(column->OnSeriesLoaded(row, series), 0);
    ASSERT_EQ(router.fieldRequests.size(), 1u);
    EXPECT_EQ(router.fieldRequests[0].names, std::vector<std::string>{"ADV10"});
    const int32_t index = series->FindArray("ADV10");
    EXPECT_EQ(router.fieldRequests[0].firstArrayIndex, index);
    // Index 1 is the last of the two bars, and its 1234 is what the cell shows.
    series->GetArray(index)->GetBuffer()[1] = 1234;
    EXPECT_EQ(column->OnSeriesReloaded(row, series), 1);
    EXPECT_EQ(CellOf(row).value, 1234);
    // Another series is not the row's.
    EXPECT_EQ(column->OnSeriesReloaded(row, nullptr), 0);
    // The subscription sits in the row and not in the column, so the row itself is told to give it
    // up.
    row.Release();
}

TEST_F(DataColumnTest, ServerFieldTitleFromTheCatalogue) {
    DataTypeEntry entry;
    entry.key = "ADV10";
    entry.flags = 0x8;
    entry.valueFormat = 3;
    services.catalog.push_back(entry);
    struct Case {
        const char* title;
        const char* key;
        const char* loadedTitle;
        const char* loadedKey;
        int32_t format;
    };
    // %s stands for Sector and %g for Group, replaced as plain text. The third case shows that %g
    // is left alone when %s is there, and that %n and %d stay as they are. The format comes from
    // the catalogue entry. A key the catalogue does not have clears title and key and leaves the
    // format at -1.
    const Case cases[] = {
        {"%s Advances", "ADV10", "Sector Advances", "ADV10", 3},
        {"%g Advances %g", "ADV10", "Group Advances Group", "ADV10", 3},
        {"%s %g %n %d", "ADV10", "Sector %g %n %d", "ADV10", 3},
        {"%s Advances", "NOPE", "", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto& field = static_cast<CQuoteColumnServerField&>(Make(10));
        field.SetTitle(c.title);
        field.SetKey(c.key);
        // The bytes must be taken before the next Make, which destroys the column that field
        // refers to.
        const std::vector<uint8_t> bytes = SavedColumn();
        auto& loaded = static_cast<CQuoteColumnServerField&>(Make(10));
        Load(bytes, loaded);
        EXPECT_EQ(loaded.GetTitle(), c.loadedTitle);
        EXPECT_EQ(loaded.GetKey(), c.loadedKey);
        EXPECT_EQ(loaded.GetFormatCode(), c.format);
    }
}

// Each kind's settings, changed from the defaults, survive a save and a load
// through the column slot, byte for byte.
TEST_F(DataColumnTest, EveryKindRoundTrips) {
    // Kind 10 loses its key on loading when the catalogue lacks it, so the entry has to be there
    // first.
    DataTypeEntry entry;
    entry.key = "K";
    entry.flags = 1;
    services.catalog.push_back(entry);
    // The loop below runs over these entries, so a kind without one is not tested here and a new
    // kind needs its own.
    const std::map<int32_t, std::function<void(CDataColumn&)>> change = {
        {10,
         [](CDataColumn& c) {
             static_cast<CQuoteColumnServerField&>(c).SetKey("K");
             c.SetFormatCode(2);  // -1 would take the catalogue's on loading
         }},
        {11,
         [](CDataColumn& c) {
             static_cast<CTrendStateColumn&>(c).SetColors({1, 2, 3, 4});
         }},
        {13,
         [](CDataColumn& c) {
             auto& d = static_cast<CQuoteColumnDMAChannel&>(c);
             d.SetPeriod(9);
             d.SetDisplacement(2);
             d.SetColors({5, 6, 7, 8, -1});
         }},
        {15,
         [](CDataColumn& c) {
             static_cast<CQuoteColumnQNS&>(c).SetSettings({2, 30.5, -20.25, 9, 10});
         }},
        {16,
         [](CDataColumn& c) {
             static_cast<CQuoteColumnQVS&>(c).SetSettings({20, 14, 11, 12});
         }},
        {17,
         [](CDataColumn& c) {
             static_cast<CQuoteColumnROCAdj&>(c).SetSettings({9, 3, 1});
         }},
        {18,
         [](CDataColumn& c) {
             static_cast<CTrendStateColumn&>(c).SetColors({1, 2, 3, 4});
         }},
        {19,
         [](CDataColumn& c) {
             static_cast<CQuoteColumnQVL&>(c).SetSettings({4, 13, 14, 1, 1});
         }},
        {20, [](CDataColumn& c) { c.GetConditions().RemoveAll(); }},
        {21, [](CDataColumn& c) { c.SetFormatCode(2); }},
        {22, [](CDataColumn& c) { static_cast<CQuoteColumnDMAHighLow&>(c).SetPeriod(3); }},
        {23, [](CDataColumn& c) { static_cast<CQuoteColumnDMAHighLow&>(c).SetDisplacement(0); }},
        {24,
         [](CDataColumn& c) {
             static_cast<CTrendStateColumn&>(c).SetColors({1, 2, 3, 4});
         }},
    };
    for (const auto& [kind, alter] : change) {
        SCOPED_TRACE(kind);
        CColumnSlot slot(kOwner, 60);
        slot.CreateColumn("Mine", kind, 0);
        auto& data = static_cast<CDataColumn&>(*slot.GetColumn());
        alter(data);
        // The server kinds keep their interval to themselves.
        const bool savesInterval = kind != 10 && kind != 20 && kind != 21;
        if (savesInterval) data.SetInterval(30);
        // Set last, so the record holds this title whatever the setters before it did to it.
        data.SetTitle("Mine");
        const std::vector<uint8_t> bytes = Saved(slot);
        CColumnSlot loaded(kOwner, 10);
        Load(bytes, loaded);
        ASSERT_NE(loaded.GetColumn(), nullptr);
        EXPECT_EQ(loaded.GetColumn()->GetTypeId(), kind);
        if (savesInterval) {
            EXPECT_EQ(static_cast<CDataColumn&>(*loaded.GetColumn()).GetInterval(), 30);
        }
        // Saving the loaded slot again and comparing bytes covers all the settings in the record
        // without naming them by kind.
        EXPECT_EQ(Saved(loaded), bytes);
    }
}

// Each kind of column with a dialog, and its dialog's template.
const std::map<int32_t, int32_t> kColumnDialogTemplates = {
    {11, 1556}, {13, 1557}, {15, 1564}, {16, 1565}, {17, 1566}, {18, 1567}, {19, 1568},
    {22, 1572}, {23, 1572}, {24, 316},  {10, 300},  {20, 300},  {21, 300}};

// Every dialog shows the column's settings and gives them back untouched on
// OK; Cancel leaves everything.
TEST_F(DataColumnTest, DialogsOpenOnTheColumnsSettings) {
    for (const auto& [kind, idd] : kColumnDialogTemplates) {
        SCOPED_TRACE(kind);
        Make(kind);
        const std::vector<uint8_t> before = SavedColumn();
        DialogTurns turns;
        // The turns are queued first and played one by one as EditProperties opens the dialog: the
        // first call meets Cancel and returns 0, the second meets OK and returns 1.
        turns.Then(idd, [](FakeControls& c) { c.Click(dialogs::kIdCancel); })
            .Then(idd, [](FakeControls& c) { c.Click(dialogs::kIdOk); });
        EXPECT_EQ(column->EditProperties(kOwner), 0);
        EXPECT_EQ(SavedColumn(), before);
        const std::string title = column->GetTitle();
        EXPECT_EQ(column->EditProperties(kOwner), 1);
        // QC Spread's own title has no blank; the one rebuilt on OK has.
        if (kind == 24) {
            EXPECT_EQ(column->GetTitle(), "QC Spread:D");
        }
        // OK builds the title anew, so the old one is put back before the rest of the record is
        // compared.
        column->SetTitle(title);
        EXPECT_EQ(SavedColumn(), before);
        EXPECT_TRUE(turns.AllPlayed());
    }
}

// What the user sets in a column's dialog shows when it opens again (and
// OK on what it shows leaves the column's record, above).
TEST_F(DataColumnTest, EveryDialogGivesBackWhatTheUserSet) {
    using dialogs::testing::ChangeEverything;
    using dialogs::testing::Read;
    using dialogs::testing::Shown;
    for (const auto& [kind, idd] : kColumnDialogTemplates) {
        SCOPED_TRACE(kind);
        Make(kind);
        Shown original;
        Shown set;
        Shown reopened;
        // The queued lambdas run inside EditProperties and write to the three locals by reference.
        // The second turn cancels, so it reads the dialog without changing the column again.
        DialogTurns turns;
        turns
            .Then(idd,
                  [&](FakeControls& c) {
                      original = Read(c);
                      ChangeEverything(c);
                      set = Read(c);
                      c.Click(dialogs::kIdOk);
                  })
            .Then(idd, [&](FakeControls& c) {
                reopened = Read(c);
                c.Click(dialogs::kIdCancel);
            });
        EXPECT_EQ(column->EditProperties(kOwner), 1);
        EXPECT_EQ(column->EditProperties(kOwner), 0);
        EXPECT_TRUE(turns.AllPlayed());
        EXPECT_EQ(reopened, set);
        // Without this check a dialog in which nothing could be changed would pass.
        EXPECT_NE(reopened, original);
    }
}

TEST_F(DataColumnTest, DialogChangesTakeEffectOnOkOnly) {
    using namespace dialogs::column_ids;
    using namespace dialogs::property_ids;
    auto& qtd = static_cast<CQuoteColumnQTD&>(Make(11));
    DialogTurns turns;
    turns.Then(CDlgPropQuoteQTD::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(kInterval), "Daily");
        EXPECT_EQ(c.GetColor(kUpColor), 0x00FF00u);
        // Item 1 is stored as interval -2, and the title's ending follows it from D to W.
        c.Select(kInterval, 1);  // "Weekly"
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(qtd.EditProperties(kOwner), 1);
    EXPECT_EQ(qtd.GetInterval(), -2);
    EXPECT_EQ(qtd.GetTitle(), "QTD:W");

    auto& qns = static_cast<CQuoteColumnQNS&>(Make(15));
    turns.Then(CDlgPropQuoteQNS::IDD, [](FakeControls& c) {
        c.Click(kQnsFast);
        // Item 6 depends on the intraday services the fixture turned on; a change there may shift
        // what this index selects.
        c.Select(kInterval, 6);  // "60"
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(qns.EditProperties(kOwner), 1);
    EXPECT_EQ(qns.GetSettings().mode, 1);
    EXPECT_EQ(qns.GetTitle(), "QNS Fast:60");

    // The pivot strength shows in steps of 7; the tightest is 2.
    auto& qvs = static_cast<CQuoteColumnQVS&>(Make(16));
    turns
        .Then(CDlgPropQuoteQVS::IDD,
              [](FakeControls& c) {
                  EXPECT_EQ(c.GetCurSel(kDetectionMethod), 1);
                  c.Select(kDetectionMethod, 0);
                  c.Click(dialogs::kIdOk);
              })
        .Then(CDlgPropQuoteQVS::IDD, [](FakeControls& c) {
            c.Select(kDetectionMethod, 2);
            c.Click(dialogs::kIdOk);
        });
    // The first call plays item 0, which stores 2 in place of 0 x 7; the second plays item 2,
    // which stores 2 x 7 = 14.
    qvs.EditProperties(kOwner);
    EXPECT_EQ(qvs.GetSettings().pivotStrength, 2);
    qvs.EditProperties(kOwner);
    EXPECT_EQ(qvs.GetSettings().pivotStrength, 14);

    auto& dma = static_cast<CQuoteColumnDMAChannel&>(Make(13));
    turns.Then(CDlgPropQuoteDMA::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(kLength), "6");
        EXPECT_EQ(c.GetText(kOffset), "4");
        c.Type(kLength, "12");
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(dma.EditProperties(kOwner), 0);
    EXPECT_EQ(dma.GetPeriod(), 6);
    EXPECT_TRUE(turns.AllPlayed());
}

}  // namespace
