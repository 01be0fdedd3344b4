#pragma once

#include <string>
#include <vector>

#include "platform/ui/gdi/device_context.h"

namespace platform::ui {

// A device context that draws nothing and logs every call as one line of
// text, so tests can assert what was drawn, with which text and in which
// order, whatever fonts the machine has. Text metrics are fixed: every
// character is kCharWidth wide, a line kAscent + kDescent high.
class RecordingContext final : public DeviceContext {
public:
    static constexpr int32_t kCharWidth = 7;
    static constexpr int32_t kAscent = 12;
    static constexpr int32_t kDescent = 3;

    const std::vector<std::string>& Log() const { return m_log; }
    // For surfaces built on this one (a recording printer logs its pages).
    void Note(std::string line) { Record(std::move(line)); }
    void ClearLog() { m_log.clear(); }
    // The lines of the log that start with the given operation name.
    std::vector<std::string> Calls(const std::string& name) const;

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    LogFont SelectFont(const LogFont& font) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int32_t SetBkMode(int32_t mode) override;
    uint32_t SetTextAlign(uint32_t flags) override;
    Point SetWindowOrg(int32_t x, int32_t y) override;
    int32_t SetMapMode(int32_t mode) override;
    Size SetWindowExt(int32_t cx, int32_t cy) override;
    Size SetViewportExt(int32_t cx, int32_t cy) override;
    Point SetViewportOrg(int32_t x, int32_t y) override;
    void IntersectClipRect(const Rect& logical) override;
    void SelectClipRect(const std::optional<Rect>& logical) override;
    int32_t SaveDC() override;
    bool RestoreDC(int32_t level) override;
    Point MoveTo(int32_t x, int32_t y) override;

    void LineTo(int32_t x, int32_t y) override;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillRect(const Rect& rect, const Brush& brush) override;
    void FillSolidRect(const Rect& rect, COLORREF color) override;
    void PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) override;
    void BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const DeviceContext& source,
                int32_t sx, int32_t sy, uint32_t rop) override;
    void SetPixel(int32_t x, int32_t y, COLORREF color) override;
    COLORREF GetPixel(int32_t x, int32_t y) const override;
    void TextOut(int32_t x, int32_t y, std::string_view text) override;
    void ExtTextOut(int32_t x, int32_t y, uint32_t options, const std::optional<Rect>& rect,
                    std::string_view text) override;
    TextMetrics GetTextMetrics() const override;
    Size GetTextExtent(std::string_view text) const override;

private:
    void Record(std::string line) { m_log.push_back(std::move(line)); }

    std::vector<std::string> m_log;
};

// "0x00BBGGRR", as the log writes colours.
std::string ColorText(COLORREF color);

}  // namespace platform::ui
