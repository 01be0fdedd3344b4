#include <utility>
#include <vector>

#include "plotmere/core/sessions/session_time_zone.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

// One outer group holding the settings group and the colours group. Files keep
// the session window in Eastern time, memory in local time.

namespace {

constexpr int32_t kTagSymbol = 102;
constexpr int32_t kTagFont = 106;

// The chart's scales, panes and back buffer are sized from its font: a record of a font larger
// than any screen's text, which only a damaged file holds, would make windows of gigabytes.
constexpr int32_t kLargestFontPixels = 1000;

bool IsChartFontSize(const platform::ui::LogFont& font) {
    const auto within = [](int32_t pixels) {
        return pixels >= -kLargestFontPixels && pixels <= kLargestFontPixels;
    };
    return within(font.height) && within(font.width);
}

// The integer settings in the order they are written, between the symbol and
// the session window (the font goes after the interval-lock flag).
std::vector<std::pair<int32_t, int32_t CChartData::*>> IntSettings() {
    return {
        {103, &CChartData::interval},          {337, &CChartData::allHours},
        {199, &CChartData::displayLocks},      {104, &CChartData::symbolLock},
        {105, &CChartData::intervalLock},      {107, &CChartData::crosshairs},
        {200, &CChartData::dataWindow},        {343, &CChartData::snapshotWindow},
        {179, &CChartData::barSpacing},        {180, &CChartData::barThickness},
        {192, &CChartData::reportColumnWidth}, {213, &CChartData::hideReports},
        {134, &CChartData::chartType},         {201, &CChartData::logScale},
        {168, &CChartData::invertedScale},     {233, &CChartData::notice},
        {237, &CChartData::chartOffset},       {323, &CChartData::hideMinorAxis},
        {344, &CChartData::sessionStart},      {345, &CChartData::sessionEnd},
    };
}

constexpr size_t kFontAfter = 5;  // the font follows the first five integers

}  // namespace

void CChartData::Save(CTaggedFile& file) const {
    int32_t start = sessionStart;
    int32_t end = sessionEnd;
    if (start != end) ConvertSessionToEastern(start, end);
    file.BeginGroup();
    file.BeginGroup();
    file.WriteString(kTagSymbol, symbol);
    const auto settings = IntSettings();
    for (size_t i = 0; i < settings.size(); ++i) {
        if (i == kFontAfter) {
            const auto bytes = font_.ToBytes();
            file.WriteBlob(kTagFont, bytes.data(), bytes.size());
        }
        const auto& [tag, field] = settings[i];
        int32_t value = this->*field;
        if (field == &CChartData::sessionStart) value = start;
        if (field == &CChartData::sessionEnd) value = end;
        file.WriteInt(tag, value);
    }
    file.EndGroup();
    file.BeginGroup();
    for (size_t i = 0; i < kThemeColorCount; ++i) {
        file.WriteInt(ThemeColorTag(i), static_cast<int32_t>(colors[i]));
    }
    file.EndGroup();
    file.EndGroup();
}

bool CChartData::Load(CTaggedFile& file) {
    altNotice = 0;
    file.BeginGroup();
    const bool sessionRead = ReadSettings(file);
    ReadColors(file);
    file.EndGroup();
    // Only a window read from the file is in Eastern time; one kept from
    // before is local already and must not be shifted again.
    if (sessionRead && sessionStart != sessionEnd) ConvertSessionToLocal(sessionStart, sessionEnd);
    return !file.HasError();
}

bool CChartData::ReadSettings(CTaggedFile& file) {
    const auto settings = IntSettings();
    bool sessionRead = false;
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        const int32_t tag = item->GetTag();
        if (tag == kTagSymbol) {
            if (const char* text = item->GetText()) symbol = text;
            continue;
        }
        if (tag == kTagFont) {
            int32_t length = 0;
            const uint8_t* blob = item->GetBlob(&length);
            // Only a whole font record replaces the font; its face name is
            // cut short of the record's end so it always ends.
            if (!blob || length != static_cast<int32_t>(platform::ui::LogFont::kSize)) continue;
            auto font = platform::ui::LogFont::FromBytes(blob, platform::ui::LogFont::kSize);
            font->faceName.back() = '\0';
            if (!IsChartFontSize(*font)) continue;
            SetFont(*font);
            continue;
        }
        if (item->GetType() != CTaggedItem::kInt) continue;
        for (const auto& [known, field] : settings) {
            if (known != tag) continue;
            this->*field = item->GetInt();
            sessionRead |= field == &CChartData::sessionStart || field == &CChartData::sessionEnd;
        }
    }
    file.EndGroup();
    return sessionRead;
}

void CChartData::ReadColors(CTaggedFile& file) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        const int32_t i = ThemeColorIndexOfTag(item->GetTag());
        if (i < 0 || item->GetType() != CTaggedItem::kInt) continue;
        colors[static_cast<size_t>(i)] = static_cast<ColorRef>(item->GetInt());
    }
    file.EndGroup();
}
