/*
 * Keeps the span of a vertical axis together with its logarithmic counterpart, hands out label
 * slots, and stores the scale's settings as one tagged group. The spans are not saved: loading
 * goes back through SetRange, which derives them again from the two ends.
 */
#include "plotmere/charts/scales/value_scale.h"

#include "plotmere/core/format/log10_safe.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

constexpr int32_t kTagShown = 154;
constexpr int32_t kTagInverted = 168;
constexpr int32_t kTagSideMask = 329;
constexpr int32_t kTagAutoScale = 262;
constexpr int32_t kTagHigh = 189;
constexpr int32_t kTagLow = 190;

}  // namespace

CValueScale::CValueScale() {
    // Slot 0 exists from the start, because ResetLabels sets the count to 1 without touching the
    // vector.
    labels.push_back(std::make_unique<CScaleLabel>());
}

void CValueScale::SetRange(double newHigh, double newLow) {
    if (newHigh == high && newLow == low) return;
    high = newHigh;
    low = newLow;
    range = high - low;
    logHigh = Log10Safe(high);
    logLow = Log10Safe(low);
    logRange = logHigh - logLow;
    dirty = 1;
}

int32_t CValueScale::AddLabel(double value, int32_t code, platform::ui::COLORREF text,
                              platform::ui::COLORREF background) {
    const auto n = static_cast<size_t>(labelsInUse);
    // Slots outlive a reset and are overwritten. After the first ResetLabels n is 1, so a second
    // slot is allocated and 2 returned; after the next reset the same slot is refilled.
    if (n >= labels.size()) labels.push_back(std::make_unique<CScaleLabel>());
    *labels[n] = {value, code, text, background};
    return ++labelsInUse;
}

void CValueScale::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.WriteInt(kTagShown, shown);
    file.WriteInt(kTagInverted, inverted);
    file.WriteInt(kTagSideMask, sideMask);
    file.WriteInt(kTagAutoScale, autoScale);
    file.WriteDouble(kTagHigh, high);
    file.WriteDouble(kTagLow, low);
    file.EndGroup();
}

void CValueScale::Load(CTaggedFile& file) {
    // The ends arrive as separate items, so they wait here until the group is read. Unless both
    // came, the present range stays.
    double readHigh = kNoValue;
    double readLow = kNoValue;
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        switch (item->GetTag()) {
            case kTagShown:
                shown = file.GetInt();
                break;
            case kTagInverted:
                inverted = file.GetInt();
                break;
            case kTagAutoScale:
                autoScale = file.GetInt();
                break;
            case kTagSideMask:
                sideMask = file.GetInt();
                break;
            case kTagHigh:
                readHigh = file.GetDouble();
                break;
            case kTagLow:
                readLow = file.GetDouble();
                break;
            default:
                break;
        }
    }
    file.EndGroup();
    if (!IsNoValue(readHigh) && !IsNoValue(readLow)) SetRange(readHigh, readLow);
}
