/*
 * Keeps fifteen horizontal levels for the current day, fed by nine subscriptions of the study's
 * own instead of an input. A load of the chart's series clears the day and the values and requests
 * the feeds. Their notices then reach OnSeriesUpdated, where the hourly day feed sets `m_day` and
 * the other feeds go to UpdateFeed. Nothing is computed until the day is known, so the feeds may
 * arrive in any order. Drawing and ranging only read the stored values. The tables below tie
 * groups, feeds and lines together and must stay in step with the enums.
 */
#include "plotmere/studies/overlays/study_qvl.h"

#include <algorithm>
#include <vector>

#include "plotmere/charts/plot/plot_levels.h"
#include "plotmere/core/math/day_prices.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qvl.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"

namespace {

using A = CDataSeries::StandardArray;
using S = CStudyQVL;

constexpr int32_t kHourly = 60;
constexpr int32_t kNoTime = -1;
// The upper limit for a minute count, applied both to the dialog's values and to the record's
// items.
constexpr int32_t kLargestMinutes = 500;

// The record's tags of each group's flag and minute count.
constexpr int32_t kShownTags[S::kGroupCount] = {269, 271, 360, 362, 273, 364};
// Both tag tables are indexed by Group, and the numbers do not rise with it: kRange3, at index 4,
// has 273 and 274, between the 362 and 363 of kRange2 and the 364 and 365 of kRange4. Reordering
// either table would load saved values into the wrong group.
constexpr int32_t kMinuteTags[S::kGroupCount] = {270, 272, 361, 363, 274, 365};

// Each opening range's group, feed and lines, range 1 first.
struct OpeningRange {
    int32_t group;
    int32_t feed;
    int32_t high;
    int32_t low;
};
// Lines are numbered from range 4 down to range 1 while groups and feeds run from 1 to 4, so the
// match is spelled out here and not computed from an index.
constexpr OpeningRange kRanges[] = {{S::kRange1, S::kFeedRange1, S::kRange1High, S::kRange1Low},
                                    {S::kRange2, S::kFeedRange2, S::kRange2High, S::kRange2Low},
                                    {S::kRange3, S::kFeedRange3, S::kRange3High, S::kRange3Low},
                                    {S::kRange4, S::kFeedRange4, S::kRange4High, S::kRange4Low}};

// These are the lines for which GroupOf gives -1. They alone set the value range, so the optional
// lines never stretch it.
constexpr int32_t kAlwaysShown[] = {S::kPivot, S::kResistance, S::kSupport, S::kTwoHourHigh,
                                    S::kTwoHourLow};
// Later levels are painted over earlier ones, so where opening ranges coincide range 1 ends on
// top.
constexpr int32_t kDrawOrder[] = {S::kPivot,      S::kResistance, S::kSupport,   S::kTwoHourHigh,
                                  S::kTwoHourLow, S::kCloseOne,   S::kCloseTwo,  S::kRange4High,
                                  S::kRange4Low,  S::kRange3High, S::kRange3Low, S::kRange2High,
                                  S::kRange2Low,  S::kRange1High, S::kRange1Low};
constexpr int32_t kLabelOrder[] = {S::kPivot,      S::kResistance, S::kSupport,   S::kTwoHourHigh,
                                   S::kTwoHourLow, S::kCloseOne,   S::kCloseTwo,  S::kRange1High,
                                   S::kRange1Low,  S::kRange2High, S::kRange2Low, S::kRange3High,
                                   S::kRange3Low,  S::kRange4High, S::kRange4Low};

// Days counted as the value lines' lookups count them: floored, so a time
// before 1970 falls on its own day.
int32_t DayOf(int32_t time) {
    // Plain division would round towards zero and put -1 on day 0. Here -1 gives -(86400 / 86400)
    // = -1 and -86401 gives -(172800 / 86400) = -2. The 64-bit step keeps the negation and the
    // addition from overflowing at the lowest times.
    return time >= 0 ? time / 86400 : static_cast<int32_t>(-((-int64_t{time} + 86399) / 86400));
}

// The group a line belongs to; -1 for the five always shown.
int32_t GroupOf(int32_t line) {
    if (line == S::kCloseOne) return S::kGroupCloseOne;
    if (line == S::kCloseTwo) return S::kGroupCloseTwo;
    for (const OpeningRange& r : kRanges) {
        if (line == r.high || line == r.low) return r.group;
    }
    return -1;
}

// A group's flag or minute count as an item of the record.
StudyRecord::Item GroupItem(int32_t tag, int32_t group, int32_t S::LineGroup::*member,
                            StudyRecord::Item::Kind kind, int32_t low = 0, int32_t high = 0) {
    // The low and high limits matter for a kRange item; a flag is passed as kInt and leaves both
    // at 0.
    StudyRecord::Item item;
    item.tag = tag;
    item.kind = kind;
    item.low = low;
    item.high = high;
    const auto g = static_cast<size_t>(group);
    // The field sits inside an array element, which one member pointer into the study cannot name,
    // so the item finds it through a function. Group and member are captured by value because the
    // item outlives this call. The cast holds because these items are used only in this study's
    // own record.
    item.field = [g, member](CStudy& study) -> StudyRecord::Field {
        return &(static_cast<S&>(study).groups[g].*member);
    };
    item.constField = [g, member](const CStudy& study) -> StudyRecord::ConstField {
        return &(static_cast<const S&>(study).groups[g].*member);
    };
    return item;
}

// Saves and loads the style of one line. Both functions use the same index, so a style returns to
// the line it was saved from.
StudyRecord::Group StyleGroup(int32_t line) {
    const auto l = static_cast<size_t>(line);
    return {[l](const CStudy& study, CTaggedFile& file) {
                static_cast<const S&>(study).lines[l].style.Save(file);
            },
            [l](CStudy& study, CTaggedFile& file) {
                static_cast<S&>(study).lines[l].style.Load(file);
            }};
}

}  // namespace

// The base gets a null input and the input id is set to -1, so the study depends on no other
// study. `chart` must not be null, as each subscription is built from a reference to it.
CStudyQVL::CStudyQVL(CStudy*, CChartData* chart, int32_t id) : RecordedStudy(nullptr, chart, id) {
    commandId = kCommand;
    overlay = 1;
    m_input.studyId = -1;
    const auto styleOf = [this](int32_t line) -> CPlotStyle& {
        return lines[static_cast<size_t>(line)].style;
    };
    const auto wide = [&](int32_t line, platform::ui::COLORREF color) {
        styleOf(line).m_penWidth = 3;
        styleOf(line).m_penColor = color;
    };
    // Colours hold blue in the high byte and red in the low one, so 0x0000FF is a red resistance
    // line.
    wide(kPivot, 0xFF00FF);
    wide(kResistance, 0x0000FF);
    wide(kSupport, 0x008000);
    wide(kTwoHourHigh, 0xFFCC00);
    wide(kTwoHourLow, 0x000080);
    const auto dotted = [&](int32_t line, platform::ui::COLORREF color) {
        CPlotStyle& style = styleOf(line);
        // Pen style 5 draws no line, so a close level shows as a row of square markers; the pen
        // colour is still set because the value label uses it.
        style.m_penStyle = 5;
        style.m_markerType = kMarkerSquare;
        style.m_markerSize = 3;
        style.m_penColor = color;
        style.m_markerColor = color;
    };
    dotted(kCloseOne, 0x999999);
    dotted(kCloseTwo, 0x4C4C4C);
    const auto range = [&](int32_t high, int32_t low, int32_t penStyle, int32_t width,
                           platform::ui::COLORREF color) {
        for (const int32_t line : {high, low}) {
            styleOf(line).m_penStyle = penStyle;
            styleOf(line).m_penWidth = width;
            styleOf(line).m_penColor = color;
        }
    };
    range(kRange1High, kRange1Low, 1, 1, 0xFF9999);
    range(kRange2High, kRange2Low, 3, 3, 0x990099);
    range(kRange3High, kRange3Low, 1, 3, 0xFFCC00);
    range(kRange4High, kRange4Low, 0, 5, 0xFF9966);
    // In Group order, each pair is the shown flag and the minutes: both close lines show, at 1 and
    // 5 minutes, and of the opening ranges only 2 and 4 do, at 5 and 60.
    groups = {{{1, 1}, {1, 5}, {0, 1}, {1, 5}, {0, 30}, {1, 60}}};

    // The position in `m_feeds` is the Feed value, and every lookup by feed relies on this order.
    for (int32_t feed = 0; feed < kFeedCount; ++feed) {
        m_feeds.push_back(std::make_unique<StudySubscription>(*chart));
        m_feeds.back()->Register();
    }
}

int32_t CStudyQVL::GetSubscriptionId(int32_t feed) const {
    if (feed < 0 || feed >= kFeedCount) return -1;
    return m_feeds[static_cast<size_t>(feed)]->GetId();
}

bool CStudyQVL::IsShown(int32_t line) const {
    const int32_t group = GroupOf(line);
    return group < 0 || groups[static_cast<size_t>(group)].shown != 0;
}

int32_t CStudyQVL::FeedInterval(int32_t feed) const {
    switch (feed) {
        case kFeedDay:
        case kFeedTwoHours:
            return kHourly;
        case kFeedPivots:
            return kIntervalDaily;
        default: {
            // Feeds from kFeedCloseOne on follow the order of the groups, so the difference is the
            // group index: kFeedRange1 is 5, less 3 gives 2, which is kRange1. A count of 0 asks
            // for daily bars, whose open serves as today's open.
            const int32_t minutes = groups[static_cast<size_t>(feed - kFeedCloseOne)].minutes;
            return minutes > 0 ? minutes : kIntervalDaily;
        }
    }
}

void CStudyQVL::RequestFeeds() {
    const CDataSeries* series = m_chart->GetSeries();
    // Without bars in the chart's own series nothing is requested; a later load notice of that
    // series comes through here again.
    if (!series || series->GetBarCount() == 0) return;
    for (int32_t feed = 0; feed < kFeedCount; ++feed)
        m_feeds[static_cast<size_t>(feed)]->Request(m_chart->symbol, FeedInterval(feed));
}

void CStudyQVL::ClearLines() {
    for (ValueLine& line : lines) line.value = kNoValue;
}

void CStudyQVL::OnSeriesLoaded(int32_t subscriptionId) {
    if (IsMainSeries(subscriptionId)) {
        // Forgetting the day makes the next notice of the day feed count as a new day, which
        // recomputes the lines even if the date is the same as before.
        m_day = -1;
        ClearLines();
        RequestFeeds();
        RebindLineTools();
        return;
    }
    OnSeriesUpdated(subscriptionId);
}

void CStudyQVL::OnSeriesReloaded(int32_t subscriptionId) {
    // A reload of the chart's own series leaves the day, the values and the requests as they are;
    // only a load resets them.
    if (!IsMainSeries(subscriptionId)) OnSeriesUpdated(subscriptionId);
}

void CStudyQVL::OnSeriesUpdated(int32_t subscriptionId) {
    for (int32_t feed = 0; feed < kFeedCount; ++feed) {
        // The search goes on after a match, so every feed that answers to the id is served.
        if (!m_feeds[static_cast<size_t>(feed)]->Is(subscriptionId)) continue;
        if (feed != kFeedDay) {
            UpdateFeed(feed);
            continue;
        }
        const CDataSeries* hourly = m_feeds[kFeedDay]->GetSeries();
        if (!hourly) continue;
        int32_t day = -1;
        // Bars without a time are passed over from the newest back. A newest time of 1700000000
        // gives day 19675.
        for (int32_t i = hourly->GetBarCount() - 1; i >= 0 && day == -1; --i) {
            if (hourly->GetDate(i) != kNoTime) day = DayOf(hourly->GetDate(i));
        }
        // Ticks within the same day end here, so the other feeds are recomputed from this one only
        // when the day changes.
        if (day == m_day) continue;
        m_day = day;
        // Every line belongs to the new day at once, not only when its own
        // series next ticks.
        for (int32_t other = 0; other < kFeedCount; ++other) {
            if (other != kFeedDay) UpdateFeed(other);
        }
    }
}

void CStudyQVL::UpdateFeed(int32_t feed) {
    // A feed that arrives before the day is known is not lost: its series stays with the
    // subscription and is read when the day feed sets `m_day`.
    if (m_day == -1) return;
    const CDataSeries* series = m_feeds[static_cast<size_t>(feed)]->GetSeries();
    if (!series) return;
    const auto value = [this](int32_t line) -> double& {
        return lines[static_cast<size_t>(line)].value;
    };
    switch (feed) {
        case kFeedPivots:
            // Cleared first, so that a calculation that finds nothing for the day leaves no level
            // of an earlier day behind. The other cases do the same.
            value(kPivot) = value(kResistance) = value(kSupport) = kNoValue;
            CalcPivotPoints(series, m_day, &value(kPivot), &value(kResistance), &value(kSupport));
            return;
        case kFeedTwoHours:
            value(kTwoHourHigh) = value(kTwoHourLow) = kNoValue;
            CalcPriorHighLow(series, m_day, &value(kTwoHourHigh), &value(kTwoHourLow));
            return;
        case kFeedCloseOne:
        case kFeedCloseTwo: {
            const int32_t line = feed == kFeedCloseOne ? kCloseOne : kCloseTwo;
            const bool open = groups[static_cast<size_t>(feed - kFeedCloseOne)].minutes == 0;
            // Today's open is there with the day's first tick; a close only
            // once its bar is done, so the newest bar is passed over.
            value(line) = kNoValue;
            FirstValueOfDay(series, open ? A::kOpen : A::kClose, open ? 0 : 1, m_day, value(line));
            return;
        }
        default:
            for (const OpeningRange& r : kRanges) {
                if (r.feed != feed) continue;
                value(r.high) = value(r.low) = kNoValue;
                // The day's first bar in a series of R-minute bars is the opening range itself.
                // The 1 passes over the newest bar, as for the closes, so the range appears only
                // once its bar is done.
                FirstValueOfDay(series, A::kHigh, 1, m_day, value(r.high));
                FirstValueOfDay(series, A::kLow, 1, m_day, value(r.low));
            }
            return;
    }
}

void CStudyQVL::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    for (const int32_t line : kDrawOrder) {
        const ValueLine& l = lines[static_cast<size_t>(line)];
        // A hidden group's lines keep their values up to date, so turning its flag on needs no new
        // calculation.
        if (IsShown(line) && !IsNoValue(l.value)) plot::DrawHorizontalLevel(*ctx, l.value, l.style);
    }
}

void CStudyQVL::ComputeValueRange(int32_t, int32_t) {
    ClearValueRange(*this);
    for (const int32_t line : kAlwaysShown) {
        const double value = lines[static_cast<size_t>(line)].value;
        if (IsNoValue(value)) continue;
        rangeMax = std::max(rangeMax, value);
        rangeMin = std::min(rangeMin, value);
    }
    if (!lastValueLabel) return;
    ResetValueLabels(*this);
    for (const int32_t line : kLabelOrder) {
        const ValueLine& l = lines[static_cast<size_t>(line)];
        if (IsShown(line)) AddValueLabel(*this, l.value, l.style.m_penColor);
    }
}

int32_t CStudyQVL::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQVL;
    using V = QVLValues;
    static const DialogBindings<S, V> bindings{
        param::Custom<S, V>(
            [](const S& s, V& v) {
                for (size_t g = 0; g < kGroupCount; ++g) {
                    v.shown[g] = s.groups[g].shown;
                    v.minutes[g] = s.groups[g].minutes;
                }
                for (size_t l = 0; l < kLineCount; ++l) v.lines[l].Copy(s.lines[l].style);
            },
            [](S& s, const V& v) {
                for (size_t g = 0; g < kGroupCount; ++g) {
                    s.groups[g].shown = v.shown[g];
                    // The first two groups are the close lines, which may hold 0 for today's open;
                    // a range count of 0 becomes 1, and 900 becomes 500 in any group.
                    s.groups[g].minutes = std::clamp(v.minutes[g], g < 2 ? 0 : 1, kLargestMinutes);
                }
                for (size_t l = 0; l < kLineCount; ++l) s.lines[l].style.Copy(v.lines[l]);
            }),
    };
    CDlgPropQVL dialog;
    // Copied before the dialog runs, since the edit writes straight into `groups` and the old
    // minute counts would be gone.
    const std::array<LineGroup, kGroupCount> before = groups;
    const int32_t result = EditStudyProperties(*this, inputs, dialog, bindings);
    if (result != kDialogOk) return result;
    // Series of other minutes are asked for now, not at the chart's next load.
    const bool minutesChanged =
        !std::ranges::equal(groups, before, {}, &LineGroup::minutes, &LineGroup::minutes);
    // Takes the path of a load of the chart's series, so values from the old intervals are cleared
    // before the new requests. A change of flags or styles alone skips this.
    if (minutesChanged && m_chart) OnSeriesLoaded(m_chart->subscriptionId);
    return result;
}

const StudyRecord& CStudyQVL::Record() {
    using Kind = StudyRecord::Item::Kind;
    static const StudyRecord shape = [] {
        // The close lines' counts take 0 (today's open); the ranges' not.
        const auto pair = [](int32_t group, int32_t low) {
            return std::vector<StudyRecord::Item>{
                GroupItem(kShownTags[group], group, &LineGroup::shown, Kind::kInt),
                GroupItem(kMinuteTags[group], group, &LineGroup::minutes, Kind::kRange, low,
                          kLargestMinutes)};
        };
        std::vector<StudyRecord::Group> styles;
        // The styles are written in Line order, so changing that enum would change the layout of
        // saved records.
        for (int32_t line = 0; line < kLineCount; ++line) styles.push_back(StyleGroup(line));
        styles.push_back(record::ValueScale());
        styles.push_back(record::Tools());
        return StudyRecord{
            StudyRecord::CommonItems::kAll,
            JoinItems({pair(kGroupCloseOne, 0), pair(kGroupCloseTwo, 0), pair(kRange1, 1),
                       pair(kRange2, 1), pair(kRange3, 1), pair(kRange4, 1)}),
            std::move(styles)};
    }();
    return shape;
}
