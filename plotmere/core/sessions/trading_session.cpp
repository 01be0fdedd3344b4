#include "plotmere/core/sessions/trading_session.h"

#include <cstdio>

#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

constexpr int32_t kTagName = 212;
constexpr int32_t kTagAutoSymbol = 102;
constexpr int32_t kTagAutoType = 132;
constexpr int32_t kTagStart = 344;
constexpr int32_t kTagEnd = 345;
constexpr int32_t kSecondsPerDay = 86400;

// A window's times are times of day: one past the day's end, which only a damaged file holds,
// is taken within the day, so everything that reads the window reads a time of day.
int32_t WithinDay(int32_t seconds) {
    return seconds < kSecondsPerDay ? seconds : seconds % kSecondsPerDay;
}

std::string HoursMinutes(int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 3600, seconds % 3600 / 60);
    return text;
}

}  // namespace

void CTradingSession::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.WriteString(kTagName, name);
    file.WriteString(kTagAutoSymbol, autoSymbol);
    file.WriteInt(kTagAutoType, autoType);
    file.WriteInt(kTagStart, start);
    file.WriteInt(kTagEnd, end);
    file.EndGroup();
}

bool CTradingSession::Load(CTaggedFile& file) {
    file.BeginGroup();
    bool any = false;
    while (const CTaggedItem* item = file.ReadItem()) {
        any = true;
        const bool isInt = item->GetType() == CTaggedItem::kInt;
        const char* text = item->GetText();
        switch (item->GetTag()) {
            case kTagName:
                if (text) name = text;
                break;
            case kTagAutoSymbol:
                if (text) autoSymbol = text;
                break;
            case kTagAutoType:
                if (isInt) autoType = item->GetInt();
                break;
            case kTagStart:
                if (isInt) start = WithinDay(item->GetInt());
                break;
            case kTagEnd:
                if (isInt) end = WithinDay(item->GetInt());
                break;
            default:
                break;
        }
    }
    file.EndGroup();
    return any && !file.HasError();
}

void CTradingSession::Describe(std::string& text) const {
    text = name;
    if (start == -1)
        text += " : Auto";
    else if (start == end)
        text += " : 24 Hour";
    else
        text += " : " + HoursMinutes(start) + " - " + HoursMinutes(end);
    if (!autoSymbol.empty()) text += " : Auto Symbol : " + autoSymbol;
    if (autoType == -1) return;
    // A kind this program doesn't know (a newer file) shows as its number.
    const char* kind = SymbolKindText(autoType);
    text += " : Auto Type : ";
    text += kind ? kind : std::to_string(autoType);
}
