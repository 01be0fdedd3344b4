/*
 * Ties a chart to its series subscription and keeps its text measurements in step with its font.
 * The constructor registers one subscription id, which requests and lookups then use until the
 * destructor gives it up. Each font change made through SetFont or the dialog ends in MeasureFont,
 * so the sizes always follow font_.
 */
#include "plotmere/core_ui/chart_data/chart_data.h"

#include <algorithm>

#include "platform/ui/font_dialog.h"
#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/sessions/session_list.h"

namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

platform::ui::LogFont CChartData::DefaultFont() {
    platform::ui::LogFont font;
    font.height = -11;
    font.weight = platform::ui::kFwNormal;
    font.outPrecision = platform::ui::kOutStrokePrecis;
    font.clipPrecision = platform::ui::kClipStrokePrecis;
    font.pitchAndFamily = platform::ui::kFfSwiss | platform::ui::kVariablePitch;
    font.SetFaceName("Arial");
    return font;
}

// Members are initialised in declaration order, so the subscriber exists before it registers the
// id, and the font is set before it is measured.
CChartData::CChartData() : subscriptionId(subscriber.Register()), font_(DefaultFont()) {
    MeasureFont();
}

CChartData::~CChartData() {
    subscriber.Unsubscribe(subscriptionId);
}

CDataSeries* CChartData::GetSeries() const {
    return subscriber.GetSeries(subscriptionId);
}

void CChartData::RequestSeries() {
    if (symbol.empty()) return;
    int32_t start = sessionStart;
    int32_t end = sessionEnd;
    if (allHours) {
        // An equal start and end of 0 asks for the whole day; the stored session window stays
        // unchanged for when allHours is cleared.
        start = end = 0;
    } else if (sessionStart == -1) {
        FindSessionTimes(symbol, &start, &end);
    }
    subscriber.Request(symbol, interval, start, end, GetDefaultBarCount(interval), subscriptionId,
                       false);
}

void CChartData::SetFont(const platform::ui::LogFont& font) {
    font_ = font;
    MeasureFont();
}

void CChartData::MeasureFont() {
    platform::ui::EnsureGuiApplication();
    // Nothing is drawn on this one-pixel image; it only provides a context to measure text in.
    platform::ui::ImageContext screen(1, 1);
    screen.SelectFont(font_);
    lineHeight = screen.GetTextMetrics().height;
    spaceWidth = screen.GetTextExtent(" ").cx;
    monthLabelWidth = 0;
    for (const char* month : kMonths) {
        // Overwritten on each pass, so it ends as the width of the last name; the order of kMonths
        // matters.
        labelSpacingWidth = screen.GetTextExtent(month).cx;
        monthLabelWidth = std::max(monthLabelWidth, labelSpacingWidth);
    }
}

bool CChartData::ChooseFont() {
    const std::optional<platform::ui::LogFont> chosen =
        platform::ui::GetFontDialogService().ChooseFont(font_);
    if (!chosen) return false;
    SetFont(*chosen);
    return true;
}
