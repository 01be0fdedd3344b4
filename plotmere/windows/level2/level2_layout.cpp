/*
 * Turns a level-2 window's layout into tagged items and back, and supplies the starting colours.
 * Writing uses a fixed order, but reading takes the items in whatever order they come and finds
 * the field by tag: colours through ColorOfTag, the rest through the switch in ReadItem. A failed
 * read may already have changed some fields of the layout passed in, so a caller should read into
 * a copy.
 */
#include "plotmere/windows/level2/level2_layout.h"

#include "plotmere/core/stream/tagged_file.h"

using platform::ui::COLORREF;

namespace {

constexpr int32_t kTagSymbol = 102;
constexpr int32_t kTagSymbolLock = 104;
constexpr int32_t kTagFont = 106;
constexpr int32_t kTagGrid = 113;
constexpr int32_t kTagPlacement = 284;
constexpr int32_t kTagBidText = 287;
constexpr int32_t kTagAskText = 288;
// Each side's level colours take ten tags in a row from its base tag, so 293 is the fourth bid
// level.
constexpr int32_t kTagBidLevels = 290;
constexpr int32_t kTagAskLevels = 300;
constexpr int32_t kTagBidBack = 310;
constexpr int32_t kTagAskBack = 311;
constexpr int32_t kTagShowOnlyColored = 312;
constexpr int32_t kTagTitle = 334;

// Colours travel as int items holding the COLORREF's bits.
int32_t AsInt(COLORREF color) {
    return static_cast<int32_t>(color);
}

// Gives the field that a colour tag stands for, or null for other tags, so that ReadItem can check
// and store every colour in one place.
COLORREF* ColorOfTag(Level2ColorsValues& colors, int32_t tag) {
    switch (tag) {
        case kTagBidText:
            return &colors.bidText;
        case kTagAskText:
            return &colors.askText;
        case kTagBidBack:
            return &colors.bidBack;
        case kTagAskBack:
            return &colors.askBack;
        case kTagGrid:
            return &colors.grid;
        default:
            break;
    }
    // The upper bound keeps the index within the ten levels: in the ask range below, tag 305 gives
    // askLevels[5].
    if (tag >= kTagBidLevels && tag < kTagBidLevels + 10) {
        return &colors.bidLevels[static_cast<size_t>(tag - kTagBidLevels)];
    }
    if (tag >= kTagAskLevels && tag < kTagAskLevels + 10) {
        return &colors.askLevels[static_cast<size_t>(tag - kTagAskLevels)];
    }
    return nullptr;
}

// Either string type will do, since the symbol is written with WriteString and the title with
// WriteLongString.
bool IsString(const CTaggedItem& item) {
    return item.GetType() == CTaggedItem::kString || item.GetType() == CTaggedItem::kLongString;
}

// One item into the layout; false when it is of a kind its tag never has.
bool ReadItem(const CTaggedItem& item, Level2Layout& layout) {
    const int32_t tag = item.GetTag();
    const bool isInt = item.GetType() == CTaggedItem::kInt;
    if (COLORREF* color = ColorOfTag(layout.colors, tag)) {
        if (!isInt) return false;
        *color = static_cast<COLORREF>(item.GetInt());
        return true;
    }
    // Only the font and placement cases use the blob and its length.
    int32_t length = 0;
    const uint8_t* blob = item.GetBlob(&length);
    switch (tag) {
        case kTagSymbol:
            if (!IsString(item)) return false;
            layout.symbol = item.GetText();
            return true;
        case kTagTitle:
            if (!IsString(item)) return false;
            layout.title = item.GetText();
            return true;
        case kTagSymbolLock:
            if (!isInt) return false;
            layout.symbolLock = item.GetInt() != 0;
            return true;
        case kTagShowOnlyColored:
            if (!isInt) return false;
            layout.colors.showOnlyColoredLevels = item.GetInt() != 0 ? 1 : 0;
            return true;
        case kTagFont: {
            // The result of FromBytes is dereferenced at once, so the size has to be checked
            // first.
            if (length != static_cast<int32_t>(platform::ui::LogFont::kSize)) return false;
            layout.font = *platform::ui::LogFont::FromBytes(blob, static_cast<size_t>(length));
            return true;
        }
        case kTagPlacement: {
            if (length != static_cast<int32_t>(platform::ui::WindowPlacement::kSize)) return false;
            const auto placement =
                platform::ui::WindowPlacement::FromBytes(blob, static_cast<size_t>(length));
            // The right size isn't enough: FromBytes can still give nothing, and the layout then
            // keeps the placement it had.
            if (!placement) return false;
            layout.placement = *placement;
            return true;
        }
        default:
            // An unknown tag is passed over and doesn't make the record bad.
            return true;
    }
}

}  // namespace

Level2ColorsValues DefaultLevel2Colors() {
    constexpr COLORREF kNone = platform::ui::kColorNone;
    // Four colours and then kColorNone: ColoredLevelCount gives 4, so from the fifth price band
    // on, rows take the side's background.
    constexpr Level2ColorsValues::Levels kLevels{0x66FFFF, 0xCCFFCC, 0xFFFF99, 0xCCCCFF, kNone,
                                                 kNone,    kNone,    kNone,    kNone,    kNone};
    Level2ColorsValues colors;
    colors.grid = 0x000000;
    colors.bidText = 0x800000;
    colors.askText = 0x333300;
    colors.bidBack = 0xCCFFFF;
    colors.askBack = 0xCCFFFF;
    colors.bidLevels = kLevels;
    colors.askLevels = kLevels;
    colors.showOnlyColoredLevels = 0;
    return colors;
}

void WriteLevel2Layout(CTaggedFile& file, const Level2Layout& layout, bool withPlacement) {
    const Level2ColorsValues& colors = layout.colors;
    file.BeginGroup();
    file.BeginGroup();
    file.WriteString(kTagSymbol, layout.symbol);
    file.WriteInt(kTagSymbolLock, layout.symbolLock ? 1 : 0);
    file.WriteInt(kTagShowOnlyColored, colors.showOnlyColoredLevels != 0 ? 1 : 0);
    const auto font = layout.font.ToBytes();
    file.WriteBlob(kTagFont, font.data(), font.size());
    file.WriteInt(kTagBidText, AsInt(colors.bidText));
    file.WriteInt(kTagAskText, AsInt(colors.askText));
    file.WriteInt(kTagBidBack, AsInt(colors.bidBack));
    file.WriteInt(kTagAskBack, AsInt(colors.askBack));
    file.WriteInt(kTagGrid, AsInt(colors.grid));
    for (size_t i = 0; i < colors.bidLevels.size(); ++i) {
        file.WriteInt(kTagBidLevels + static_cast<int32_t>(i), AsInt(colors.bidLevels[i]));
    }
    for (size_t i = 0; i < colors.askLevels.size(); ++i) {
        file.WriteInt(kTagAskLevels + static_cast<int32_t>(i), AsInt(colors.askLevels[i]));
    }
    if (withPlacement) {
        // With no placement in the layout a default one is written, so the item is there even for
        // a view outside a frame.
        const auto placement = layout.placement.value_or(platform::ui::WindowPlacement{}).ToBytes();
        file.WriteBlob(kTagPlacement, placement.data(), placement.size());
        // An empty title leaves no item, and a reader then keeps the title it started with.
        if (!layout.title.empty()) file.WriteLongString(kTagTitle, layout.title);
    }
    file.EndGroup();
    file.EndGroup();
}

bool ReadLevel2Layout(CTaggedFile& file, Level2Layout& layout, std::string* error) {
    // The error pointer may be null; the caller then learns only that the read failed.
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    file.BeginGroup();
    file.BeginGroup();
    bool clean = true;
    while (const CTaggedItem* item = file.ReadItem()) {
        // A bad item only clears the flag. The loop still runs to the end of the items, so that
        // both groups are closed before the failure is reported.
        if (!ReadItem(*item, layout)) clean = false;
    }
    file.EndGroup();
    file.EndGroup();
    // When there is both a read error and a bad item, the read error is the reason given.
    if (file.HasError()) return fail("The level 2 layout is damaged or cut short.");
    if (!clean) return fail("The level 2 layout holds a value it can't have.");
    return true;
}
