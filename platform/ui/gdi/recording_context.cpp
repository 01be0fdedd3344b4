/*
 * Turns drawing calls into lines of text in m_log, which Log and Calls hand out. Calls that change
 * the context's state write their line and then pass on to DeviceContext, so the base goes on
 * tracking what is selected, mapped, clipped and saved. The drawing calls stop at the line, except
 * that LineTo also moves the current position. Numbers are logged as the caller passed them,
 * before any mapping, and text is measured with fixed sizes.
 */
#include "platform/ui/gdi/recording_context.h"

#include <cstdio>

namespace platform::ui {
namespace {

// Values widen to long long, so int32_t and uint32_t arguments can share a list without narrowing,
// and flags of 0xFFFFFFFF print as 4294967295, not -1. An empty list gives an empty string.
std::string Join(std::initializer_list<long long> values) {
    std::string out;
    for (long long v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}

std::string Call(const char* name, std::initializer_list<long long> values) {
    return std::string(name) + "(" + Join(values) + ")";
}

// The last two numbers are the right and bottom edges, whereas PatBlt and BitBlt log a width and
// height.
std::string RectText(const Rect& r) {
    return Join({r.left, r.top, r.right, r.bottom});
}

// The hatch number follows its word directly, as in "hatch2,0x000000FF"; a hollow brush is written
// without a colour.
std::string BrushText(const Brush& b) {
    switch (b.kind) {
        case BrushKind::kSolid:
            return "solid," + ColorText(b.color);
        case BrushKind::kHatched:
            return "hatch" + std::to_string(b.hatch) + "," + ColorText(b.color);
        case BrushKind::kHollow:
            return "hollow";
    }
    // Reached when kind holds none of the three values; the brush part of the line is then empty.
    return {};
}

}  // namespace

std::string ColorText(COLORREF color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", color);
    return buf;
}

std::vector<std::string> RecordingContext::Calls(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& line : m_log) {
        // The bracket is part of the match, so "Set" does not find "SetPixel(...". A line shorter
        // than the name simply compares unequal.
        if (line.compare(0, name.size() + 1, name + "(") == 0) out.push_back(line);
    }
    return out;
}

Pen RecordingContext::SelectPen(const Pen& pen) {
    Record("SelectPen(" + Join({pen.style, pen.width}) + "," + ColorText(pen.color) + ")");
    return DeviceContext::SelectPen(pen);
}

Brush RecordingContext::SelectBrush(const Brush& brush) {
    Record("SelectBrush(" + BrushText(brush) + ")");
    return DeviceContext::SelectBrush(brush);
}

LogFont RecordingContext::SelectFont(const LogFont& font) {
    Record("SelectFont(" + font.GetFaceName() + "," + Join({font.height, font.weight}) + ")");
    return DeviceContext::SelectFont(font);
}

COLORREF RecordingContext::SetTextColor(COLORREF color) {
    Record("SetTextColor(" + ColorText(color) + ")");
    return DeviceContext::SetTextColor(color);
}

COLORREF RecordingContext::SetBkColor(COLORREF color) {
    Record("SetBkColor(" + ColorText(color) + ")");
    return DeviceContext::SetBkColor(color);
}

int32_t RecordingContext::SetBkMode(int32_t mode) {
    Record(Call("SetBkMode", {mode}));
    return DeviceContext::SetBkMode(mode);
}

uint32_t RecordingContext::SetTextAlign(uint32_t flags) {
    Record(Call("SetTextAlign", {flags}));
    return DeviceContext::SetTextAlign(flags);
}

Point RecordingContext::SetWindowOrg(int32_t x, int32_t y) {
    Record(Call("SetWindowOrg", {x, y}));
    return DeviceContext::SetWindowOrg(x, y);
}

int32_t RecordingContext::SetMapMode(int32_t mode) {
    Record(Call("SetMapMode", {mode}));
    return DeviceContext::SetMapMode(mode);
}

Size RecordingContext::SetWindowExt(int32_t cx, int32_t cy) {
    Record(Call("SetWindowExt", {cx, cy}));
    return DeviceContext::SetWindowExt(cx, cy);
}

Size RecordingContext::SetViewportExt(int32_t cx, int32_t cy) {
    Record(Call("SetViewportExt", {cx, cy}));
    return DeviceContext::SetViewportExt(cx, cy);
}

Point RecordingContext::SetViewportOrg(int32_t x, int32_t y) {
    Record(Call("SetViewportOrg", {x, y}));
    return DeviceContext::SetViewportOrg(x, y);
}

void RecordingContext::IntersectClipRect(const Rect& logical) {
    Record("IntersectClipRect(" + RectText(logical) + ")");
    DeviceContext::IntersectClipRect(logical);
}

void RecordingContext::SelectClipRect(const std::optional<Rect>& logical) {
    // An absent rectangle reads "none", so it can be told from an empty one such as "0,0,0,0".
    Record("SelectClipRect(" + (logical ? RectText(*logical) : std::string("none")) + ")");
    DeviceContext::SelectClipRect(logical);
}

int32_t RecordingContext::SaveDC() {
    Record("SaveDC()");
    return DeviceContext::SaveDC();
}

bool RecordingContext::RestoreDC(int32_t level) {
    // The level is logged as asked for, before the base decides whether it can be restored; the
    // outcome is not logged.
    Record(Call("RestoreDC", {level}));
    return DeviceContext::RestoreDC(level);
}

Point RecordingContext::MoveTo(int32_t x, int32_t y) {
    Record(Call("MoveTo", {x, y}));
    return DeviceContext::MoveTo(x, y);
}

void RecordingContext::LineTo(int32_t x, int32_t y) {
    Record(Call("LineTo", {x, y}));
    // The line's end becomes the current position here, as after a GDI line, because this override
    // does not call the base.
    SetPosition({x, y});
}

void RecordingContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Record(Call("Rectangle", {left, top, right, bottom}));
}

void RecordingContext::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Record(Call("Ellipse", {left, top, right, bottom}));
}

void RecordingContext::FillRect(const Rect& rect, const Brush& brush) {
    Record("FillRect(" + RectText(rect) + "," + BrushText(brush) + ")");
}

void RecordingContext::FillSolidRect(const Rect& rect, COLORREF color) {
    Record("FillSolidRect(" + RectText(rect) + "," + ColorText(color) + ")");
}

void RecordingContext::PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
    Record(Call("PatBlt", {x, y, width, height, rop}));
}

// The line names the point in the source where copying starts, but not which context the source
// is.
void RecordingContext::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height,
                              const DeviceContext&, int32_t sx, int32_t sy, uint32_t rop) {
    Record(Call("BitBlt", {x, y, width, height, sx, sy, rop}));
}

void RecordingContext::SetPixel(int32_t x, int32_t y, COLORREF color) {
    Record("SetPixel(" + Join({x, y}) + "," + ColorText(color) + ")");
}

// With nothing drawn there is no pixel to read, so any point gives kColorNone. The query leaves no
// line in the log.
COLORREF RecordingContext::GetPixel(int32_t, int32_t) const {
    return kColorNone;
}

void RecordingContext::TextOut(int32_t x, int32_t y, std::string_view text) {
    Record("TextOut(" + Join({x, y}) + ",\"" + std::string(text) + "\")");
}

void RecordingContext::ExtTextOut(int32_t x, int32_t y, uint32_t options,
                                  const std::optional<Rect>& rect, std::string_view text) {
    Record("ExtTextOut(" + Join({x, y, options}) + "," +
           (rect ? RectText(*rect) : std::string("none")) + ",\"" + std::string(text) + "\")");
}

TextMetrics RecordingContext::GetTextMetrics() const {
    // Fields not set here keep TextMetrics' own defaults. The height, 12 + 3 = 15, has to match
    // the one GetTextExtent returns.
    TextMetrics tm;
    tm.ascent = kAscent;
    tm.descent = kDescent;
    tm.height = kAscent + kDescent;
    tm.aveCharWidth = kCharWidth;
    tm.maxCharWidth = kCharWidth;
    return tm;
}

Size RecordingContext::GetTextExtent(std::string_view text) const {
    // Counts bytes, whatever they are: "abc" gives 21 by 15, and an empty text 0 by 15.
    return {static_cast<int32_t>(text.size()) * kCharWidth, kAscent + kDescent};
}

}  // namespace platform::ui
