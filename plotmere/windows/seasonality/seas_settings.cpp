/*
 * Holds the seasonality window's default settings, their copying and their saved record.
 * WriteSeasRecord and ReadSeasRecord must keep the same sequence: two groups of settings, the
 * highlighted years, the placement, then five line styles outside the groups. Inside the settings
 * groups the items are recognised by tag, so their order there is free. The reader goes on past an
 * item of the wrong kind and reports it at the end, which keeps the file position right for what
 * follows.
 */
#include "plotmere/windows/seasonality/seas_settings.h"

#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using platform::ui::COLORREF;

namespace {

// These numbers are the saved format. With one changed, the item in an existing file would pass as
// an unknown tag and its setting would keep the value it had.
constexpr int32_t kTagSymbol = 102;
constexpr int32_t kTagSymbolLock = 104;
constexpr int32_t kTagFont = 106;
constexpr int32_t kTagBackgroundStart = 110;
constexpr int32_t kTagBackgroundEnd = 111;
constexpr int32_t kTagGrid = 113;
constexpr int32_t kTagText = 116;
constexpr int32_t kTagHighlightedCount = 131;
constexpr int32_t kTagSmoothing = 133;
constexpr int32_t kTagHighlighted = 154;
constexpr int32_t kTagMaximumZones = 189;
constexpr int32_t kTagMinimumDays = 190;
constexpr int32_t kTagYears = 229;
constexpr int32_t kTagShowHalves = 230;
constexpr int32_t kTagShowHistory = 231;
constexpr int32_t kTagOnlyHighlighted = 232;
constexpr int32_t kTagShowNotice = 233;
constexpr int32_t kTagShowStatistics = 235;
constexpr int32_t kTagAutomaticYears = 262;
constexpr int32_t kTagShowZones = 263;
constexpr int32_t kTagZoneLong = 264;
constexpr int32_t kTagZoneShort = 265;
constexpr int32_t kTagShowHeatMap = 266;
constexpr int32_t kTagHeatLong = 267;
constexpr int32_t kTagHeatShort = 268;
constexpr int32_t kTagPlacement = 284;
constexpr int32_t kTagTitle = 334;
// Files up to this version hold no placement group.
constexpr int32_t kLastVersionWithoutPlacement = 1000;

void SetStyle(CPlotStyle& style, COLORREF color, int32_t width) {
    style.m_penColor = color;
    style.m_penWidth = width;
}

// Points into the settings, or is null when the tag isn't one of a whole number; ReadSetting then
// tries the colours. A new number needs a case here and an entry in WriteSeasRecord. altNotice has
// neither, so it isn't part of the record.
int32_t* IntOfTag(SeasSettings& s, int32_t tag) {
    switch (tag) {
        case kTagSymbolLock:
            return &s.symbolLock;
        case kTagYears:
            return &s.years;
        case kTagAutomaticYears:
            return &s.automaticYears;
        case kTagSmoothing:
            return &s.smoothing;
        case kTagMaximumZones:
            return &s.maximumZones;
        case kTagMinimumDays:
            return &s.minimumDays;
        case kTagShowHalves:
            return &s.showHalves;
        case kTagShowHistory:
            return &s.showHistory;
        case kTagOnlyHighlighted:
            return &s.onlyHighlighted;
        case kTagShowNotice:
            return &s.showNotice;
        case kTagShowStatistics:
            return &s.showStatistics;
        case kTagShowZones:
            return &s.showZones;
        case kTagShowHeatMap:
            return &s.showHeatMap;
        default:
            return nullptr;
    }
}

// The counterpart of IntOfTag for colours, which are stored as integers too. It is kept apart
// because the fields are of type COLORREF and need a cast.
COLORREF* ColorOfTag(SeasSettings& s, int32_t tag) {
    switch (tag) {
        case kTagText:
            return &s.text;
        case kTagGrid:
            return &s.grid;
        case kTagBackgroundStart:
            return &s.backgroundStart;
        case kTagBackgroundEnd:
            return &s.backgroundEnd;
        case kTagZoneLong:
            return &s.zoneLong;
        case kTagZoneShort:
            return &s.zoneShort;
        case kTagHeatLong:
            return &s.heatLong;
        case kTagHeatShort:
            return &s.heatShort;
        default:
            return nullptr;
    }
}

bool IsString(const CTaggedItem& item) {
    // The symbol is written as a string and the title as a long string; either form is accepted
    // for both.
    return item.GetType() == CTaggedItem::kString || item.GetType() == CTaggedItem::kLongString;
}

// One item of the first two groups; false when it is of a kind its tag
// never has.
bool ReadSetting(const CTaggedItem& item, SeasSettings& s) {
    const int32_t tag = item.GetTag();
    const bool isInt = item.GetType() == CTaggedItem::kInt;
    if (int32_t* value = IntOfTag(s, tag)) {
        // The type is checked before the assignment, so an item of the wrong kind leaves the
        // setting as it was.
        if (!isInt) return false;
        *value = item.GetInt();
        return true;
    }
    if (COLORREF* color = ColorOfTag(s, tag)) {
        if (!isInt) return false;
        *color = static_cast<COLORREF>(item.GetInt());
        return true;
    }
    switch (tag) {
        case kTagSymbol:
            if (!IsString(item)) return false;
            s.symbol = item.GetText();
            return true;
        case kTagTitle:
            if (!IsString(item)) return false;
            s.title = item.GetText();
            return true;
        case kTagFont: {
            int32_t length = 0;
            const uint8_t* blob = item.GetBlob(&length);
            // A blob of any other size can't be a font record; the font then stays and the item
            // counts as wrong.
            if (length != static_cast<int32_t>(platform::ui::LogFont::kSize)) return false;
            s.font = *platform::ui::LogFont::FromBytes(blob, static_cast<size_t>(length));
            return true;
        }
        default:
            // An unknown tag isn't an error, so a record with additional items still reads well.
            return true;
    }
}

// The highlighted years' group: the count, then one flag an item. Flags past
// the count or past the 16 entries are passed over.
bool ReadHighlighted(CTaggedFile& file, SeasSettings& s) {
    bool clean = true;
    // Holds until a count item arrives, so a group without one can fill the whole array.
    int32_t count = SeasSettings::kHighlightedYears;
    size_t next = 0;
    while (const CTaggedItem* item = file.ReadItem()) {
        // Other tags are passed over before the type check and so can't make the record fail.
        if (item->GetTag() != kTagHighlightedCount && item->GetTag() != kTagHighlighted) continue;
        if (item->GetType() != CTaggedItem::kInt) {
            clean = false;
            continue;
        }
        if (item->GetTag() == kTagHighlightedCount) {
            count = item->GetInt();
        } else if (static_cast<int32_t>(next) < count && next < s.highlighted.size()) {
            s.highlighted[next++] = item->GetInt();
        }
    }
    return clean;
}

bool ReadPlacement(CTaggedFile& file, SeasSettings& s) {
    bool clean = true;
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() != kTagPlacement) continue;
        int32_t length = 0;
        const uint8_t* blob = item->GetBlob(&length);
        // A blob of the wrong size and one that FromBytes turns down end the same way, as no
        // placement.
        const auto placement =
            length == static_cast<int32_t>(platform::ui::WindowPlacement::kSize)
                ? platform::ui::WindowPlacement::FromBytes(blob, static_cast<size_t>(length))
                : std::nullopt;
        // The earlier placement survives a bad item. A group without a placement item, as written
        // outside a workspace, leaves it alone and isn't an error.
        if (!placement) {
            clean = false;
            continue;
        }
        s.placement = *placement;
    }
    return clean;
}

}  // namespace

SeasSettings::SeasSettings() : font(CChartData::DefaultFont()) {
    // The first entry is highlighted from the start, so a new window has one year standing out.
    highlighted[0] = 1;
    // A COLORREF holds red in its lowest byte: 0x0000FF is red, 0xFF0000 blue and 0xFFFF00 cyan.
    // The historical line sets just its colour and keeps the width a new CPlotStyle has.
    SetStyle(seasonalityLine, 0xFF99CC, 5);
    SetStyle(firstHalfLine, 0x0000FF, 1);
    SetStyle(lastHalfLine, 0x0033CC, 3);
    SetStyle(highlightedLine, 0xFF0000, 3);
    historicalLine.m_penColor = 0xFFFF00;
}

SeasSettings& SeasSettings::operator=(const SeasSettings& other) {
    // Nothing to do for a self-assignment, which also spares the styles a Copy from themselves.
    if (this == &other) return *this;
    // The fields are listed one by one because the line styles go through CPlotStyle::Copy. A
    // field added to the settings has to be added here too, or an assignment would silently leave
    // the old value.
    symbol = other.symbol;
    symbolLock = other.symbolLock;
    title = other.title;
    years = other.years;
    automaticYears = other.automaticYears;
    smoothing = other.smoothing;
    maximumZones = other.maximumZones;
    minimumDays = other.minimumDays;
    showHalves = other.showHalves;
    showHistory = other.showHistory;
    onlyHighlighted = other.onlyHighlighted;
    showNotice = other.showNotice;
    showStatistics = other.showStatistics;
    altNotice = other.altNotice;
    text = other.text;
    grid = other.grid;
    backgroundStart = other.backgroundStart;
    backgroundEnd = other.backgroundEnd;
    showZones = other.showZones;
    zoneLong = other.zoneLong;
    zoneShort = other.zoneShort;
    showHeatMap = other.showHeatMap;
    heatLong = other.heatLong;
    heatShort = other.heatShort;
    highlighted = other.highlighted;
    seasonalityLine.Copy(other.seasonalityLine);
    firstHalfLine.Copy(other.firstHalfLine);
    lastHalfLine.Copy(other.lastHalfLine);
    highlightedLine.Copy(other.highlightedLine);
    historicalLine.Copy(other.historicalLine);
    font = other.font;
    placement = other.placement;
    return *this;
}

void WriteSeasRecord(CTaggedFile& file, const SeasSettings& s, bool intoWorkspace) {
    file.BeginGroup();
    file.WriteString(kTagSymbol, s.symbol);
    // The first entry names std::pair and so fixes the element type; the braces after it follow.
    for (const auto& [tag, value] : {std::pair{kTagSymbolLock, s.symbolLock},
                                     {kTagYears, s.years},
                                     {kTagAutomaticYears, s.automaticYears},
                                     {kTagSmoothing, s.smoothing},
                                     {kTagMaximumZones, s.maximumZones},
                                     {kTagMinimumDays, s.minimumDays},
                                     {kTagShowHalves, s.showHalves},
                                     {kTagShowHistory, s.showHistory},
                                     {kTagOnlyHighlighted, s.onlyHighlighted},
                                     {kTagShowStatistics, s.showStatistics},
                                     {kTagShowNotice, s.showNotice}}) {
        file.WriteInt(tag, value);
    }
    const auto font = s.font.ToBytes();
    file.WriteBlob(kTagFont, font.data(), font.size());
    // The title goes along just in a workspace and when there is one. Otherwise no item is
    // written, and reading the record leaves the title the settings already have.
    if (intoWorkspace && !s.title.empty()) file.WriteLongString(kTagTitle, s.title);
    file.EndGroup();

    file.BeginGroup();
    for (const auto& [tag, value] : {std::pair{kTagText, s.text},
                                     {kTagGrid, s.grid},
                                     {kTagBackgroundStart, s.backgroundStart},
                                     {kTagBackgroundEnd, s.backgroundEnd},
                                     {kTagShowZones, static_cast<COLORREF>(s.showZones)},
                                     {kTagZoneLong, s.zoneLong},
                                     {kTagZoneShort, s.zoneShort},
                                     {kTagShowHeatMap, static_cast<COLORREF>(s.showHeatMap)},
                                     {kTagHeatLong, s.heatLong},
                                     {kTagHeatShort, s.heatShort}}) {
        file.WriteInt(tag, static_cast<int32_t>(value));
    }
    file.EndGroup();

    file.BeginGroup();
    // The count has to precede the flags, because the reader tests each flag against it as the
    // flag arrives.
    file.WriteInt(kTagHighlightedCount, SeasSettings::kHighlightedYears);
    for (const int32_t flag : s.highlighted) file.WriteInt(kTagHighlighted, flag);
    file.EndGroup();

    // The group is written even when it stays empty: the reader opens one for every file version
    // above 1000 and would otherwise take what follows for it.
    file.BeginGroup();
    if (intoWorkspace) {
        // A workspace record carries a placement in any case, a default one when the settings have
        // none.
        const auto placement = s.placement.value_or(platform::ui::WindowPlacement{}).ToBytes();
        file.WriteBlob(kTagPlacement, placement.data(), placement.size());
    }
    file.EndGroup();

    s.seasonalityLine.Save(file);
    s.firstHalfLine.Save(file);
    s.lastHalfLine.Save(file);
    s.highlightedLine.Save(file);
    s.historicalLine.Save(file);
}

bool ReadSeasRecord(CTaggedFile& file, SeasSettings& s, std::string* error) {
    // Sets the reason if the caller asked for one; a null error is allowed.
    const auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    bool clean = true;
    // Both groups go through the same ReadSetting, so a setting is recognised in either of them.
    for (int32_t group = 0; group < 2; ++group) {
        file.BeginGroup();
        while (const CTaggedItem* item = file.ReadItem()) {
            if (!ReadSetting(*item, s)) clean = false;
        }
        file.EndGroup();
    }
    file.BeginGroup();
    if (!ReadHighlighted(file, s)) clean = false;
    file.EndGroup();
    // Version 1000 goes straight on to the line styles, while 1001 has the placement group first.
    if (file.GetVersion() > kLastVersionWithoutPlacement) {
        file.BeginGroup();
        if (!ReadPlacement(file, s)) clean = false;
        file.EndGroup();
    }
    // The styles are loaded even after a wrong item, so the record is read to its end and the
    // settings are filled as far as possible. They are changed in place: when the result is false,
    // the values read so far remain in them.
    s.seasonalityLine.Load(file);
    s.firstHalfLine.Load(file);
    s.lastHalfLine.Load(file);
    s.highlightedLine.Load(file);
    s.historicalLine.Load(file);
    // Damage to the file is reported ahead of a wrong item, as it may well be the cause of it.
    if (file.HasError()) return fail("The seasonality layout is damaged or cut short.");
    if (!clean) return fail("The seasonality layout holds a value it can't have.");
    return true;
}
