/*
 * Keeps one line's anchors, style and flags, ties the anchors to bars of the shown series, and
 * moves the line to and from a tagged file. A bar index means something only within one series, so
 * it is not written: Load leaves the line off-series, and BindToSeries must run before the line
 * can show. Save and Load walk the same nested groups in the same order, so a change to one needs
 * its match in the other.
 */
#include "plotmere/charts/tools/tool_line.h"

#include <algorithm>

#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

constexpr int32_t kToolTagKind = 132;
constexpr int32_t kTagFlags = 277;
constexpr int32_t kTagTime = 276;
constexpr int32_t kTagPrice = 275;
constexpr int32_t kPenNone = 5;

void SaveAnchor(CTaggedFile& file, const CToolAnchor& anchor) {
    file.BeginGroup();
    file.WriteInt(kTagTime, anchor.time);
    file.WriteDouble(kTagPrice, anchor.price);
    file.EndGroup();
}

void LoadAnchor(CTaggedFile& file, CToolAnchor& anchor) {
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        // Tag and type must both match; other items are skipped, and a field without a matching
        // item keeps the value it had.
        if (item->GetTag() == kTagTime && item->GetType() == CTaggedItem::kInt) {
            anchor.time = item->GetInt();
        }
        if (item->GetTag() == kTagPrice && item->GetType() == CTaggedItem::kDouble) {
            anchor.price = item->GetDouble();
        }
    }
    file.EndGroup();
    anchor.bar = CToolAnchor::kNone;
}

}  // namespace

CToolLine::CToolLine(int32_t k, const CToolAnchor& at, const CSlopeLineStyle& s, int32_t f)
    : kind(k), style(s), flags(f), anchor1(at), anchor2(at) {}

std::unique_ptr<CToolLine> CToolLine::ForLevel(const CToolLevel& values, int32_t flags) {
    auto line = std::make_unique<CToolLine>();
    line->kind = kLevel;
    line->style = values.style;
    line->flags = flags;
    line->level = std::make_unique<CToolLevel>(values);
    line->level->style = CSlopeLineStyle();
    return line;
}

// The owned level needs a deep copy, so the members are listed by hand; a field added to the class
// must be added here too, or copies lose it.
CToolLine::CToolLine(const CToolLine& other)
    : kind(other.kind),
      style(other.style),
      flags(other.flags),
      anchor1(other.anchor1),
      anchor2(other.anchor2),
      level(other.level ? std::make_unique<CToolLevel>(*other.level) : nullptr) {}

int32_t CToolLine::HitTolerance() const {
    if (style.m_penStyle == kPenNone) return style.m_markerSize;
    if (style.m_markerType != 0) return std::max(style.m_width, style.m_markerSize);
    return style.m_width;
}

void CToolLine::BindToSeries(const CTimeScale& timeScale) {
    const auto barOf = [&](int32_t time) {
        return time == CToolAnchor::kNone ? CToolAnchor::kNone : timeScale.BarOfTime(time);
    };
    anchor1.bar = barOf(anchor1.time);
    anchor2.bar = barOf(anchor2.time);
    // Cleared before the test so that a line can come back: flags 5 (visible, off-series) become 1
    // once both bars are found.
    flags &= ~kOffSeries;
    if (anchor1.bar < 0 || anchor2.bar < 0) flags |= kOffSeries;
}

void CToolLine::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.BeginGroup();
    file.WriteInt(kToolTagKind, kind);
    file.WriteInt(kTagFlags, flags & ~(kSelected | kOffSeries));
    file.EndGroup();
    style.Save(file);
    SaveAnchor(file, anchor1);
    SaveAnchor(file, anchor2);
    if (kind == kLevel && level) level->SaveValues(file);
    file.EndGroup();
}

bool CToolLine::Load(CTaggedFile& file) {
    bool present = false;
    file.BeginGroup();
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        // One item of whatever tag or type is enough for the line to count as present; an empty
        // header group ends the load with the members unchanged.
        present = true;
        if (item->GetType() != CTaggedItem::kInt) continue;
        if (item->GetTag() == kToolTagKind) kind = item->GetInt();
        if (item->GetTag() == kTagFlags) flags = item->GetInt();
    }
    file.EndGroup();
    if (present) {
        style.Load(file);
        LoadAnchor(file, anchor1);
        LoadAnchor(file, anchor2);
        flags |= kOffSeries;
        // Drops a level held from before, so that a line loaded as another kind does not keep it.
        level.reset();
        if (kind == kLevel) {
            level = std::make_unique<CToolLevel>();
            level->LoadValues(file);
        }
    }
    file.EndGroup();
    return present;
}
