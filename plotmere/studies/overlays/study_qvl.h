#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_subscription.h"

class StudyRecord;

// "Quenlor Value Lines" (32839): horizontal value lines over the prices for
// the current day, from series of the chart's symbol at other intervals that
// the study loads itself: yesterday's pivot point, resistance and support
// (daily bars), the high and low of the last two hourly bars before today,
// the close of today's first N-minute bar (N = 0: today's open) twice, and
// the high and low of today's first bar of four opening ranges. No outputs
// and nothing to calculate: the lines follow the series' notices. The day is
// that of the newest hourly bar; no line has a value before it is known.
class CStudyQVL final : public RecordedStudy<CStudyQVL, CStudy> {
public:
    static constexpr int32_t kCommand = 32839;

    // The lines, in the order the styles are saved.
    enum Line : int32_t {
        kPivot,
        kResistance,
        kSupport,
        kTwoHourHigh,
        kTwoHourLow,
        kCloseOne,
        kCloseTwo,
        kRange4High,
        kRange4Low,
        kRange3High,
        kRange3Low,
        kRange2High,
        kRange2Low,
        kRange1High,
        kRange1Low,
        kLineCount
    };
    // The optional groups, each shown by its flag with a minute count.
    enum Group : int32_t { kGroupCloseOne, kGroupCloseTwo, kRange1, kRange2, kRange3, kRange4 };
    static constexpr int32_t kGroupCount = 6;
    // The series the study asks for, by their place among its subscriptions.
    enum Feed : int32_t {
        kFeedDay,       // 60 minutes: the day
        kFeedPivots,    // daily
        kFeedTwoHours,  // 60 minutes
        kFeedCloseOne,  // N1 minutes, daily when N1 is 0
        kFeedCloseTwo,  // N2 minutes, daily when N2 is 0
        kFeedRange1,    // R1 to R4 minutes
        kFeedRange2,
        kFeedRange3,
        kFeedRange4,
        kFeedCount
    };

    struct ValueLine {
        double value = kNoValue;
        CPlotStyle style;
    };
    struct LineGroup {
        int32_t shown = 0;
        int32_t minutes = 0;
    };

    // The input is ignored. The nine subscriptions are registered now and
    // given up with the study, whichever way it goes.
    CStudyQVL(CStudy* input, CChartData* chart, int32_t id);

    // Nothing: the lines follow the series.
    void Calculate() override {}
    // The chart's series: the day unknown and every line without a value;
    // when it has bars the nine series are asked for with the chart's
    // session and each interval's default bar count; the drawing tools
    // re-bound. One of the study's series: as OnSeriesUpdated.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // The hourly day series: the day from its newest bar with a time; a new
    // day recomputes every line from the series there are. Another of the
    // study's series: its lines for the day, once the day is known.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // Each line with a value whose group shows, as a horizontal level in its
    // style: pivot, resistance, support, two-hour high and low, close lines
    // one and two, opening ranges 4, 3, 2, 1 (high, then low).
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The range of the five lines always shown (empty without values); with
    // the label flag the labels reset and one per shown line with a value:
    // the five, close lines one and two, opening ranges 1 to 4.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // No rows.
    void AddReportRows(int32_t, int32_t, CChartData&) override {}
    int32_t GetValueFormat() const override { return 2; }
    // CDlgPropQVL: scale flags, the fifteen styles, the six groups' flags
    // and minute counts. Changed minute counts are asked for at once.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = "QVL"; }
    platform::ui::COLORREF GetColor() const override { return 0; }
    // The common items, the groups' flags and minute counts (269-274,
    // 360-365); the fifteen styles; the value scale; the drawing tools.
    static const StudyRecord& Record();

    // The subscription id of a feed (-1 outside them).
    int32_t GetSubscriptionId(int32_t feed) const;
    int32_t GetDay() const { return m_day; }
    // Whether the line is drawn and labelled: the five always, the others
    // by their group's flag.
    bool IsShown(int32_t line) const;

    std::array<ValueLine, kLineCount> lines;
    std::array<LineGroup, kGroupCount> groups;

private:
    // The feed's interval: 60 minutes, daily or its group's minutes.
    int32_t FeedInterval(int32_t feed) const;
    void RequestFeeds();
    // The lines of the feed for the current day from its series.
    void UpdateFeed(int32_t feed);
    void ClearLines();

    std::vector<std::unique_ptr<StudySubscription>> m_feeds;
    int32_t m_day = -1;
};
