#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/window/window.h"

// The pop-up tip with a coloured title band that the quick-load bar shows
// over its buttons: the title in a band of the title colour (its text black
// or white, whichever reads), below it the body on white, wrapped at 64
// average characters of the status font. It never takes the activation or
// the mouse, and stays on top.
class CToolTipWnd : public platform::ui::Window {
public:
    static constexpr const char* kClassName = "MXToolTip";

    ~CToolTipWnd() override { DestroyWindow(); }

    // Makes the hidden tip, 100 x 100 at (0, 0), for the owner's use (the
    // stand-in's pop-ups have no owner window; it is only kept). False when
    // it exists already.
    bool Create(platform::ui::Window* owner);

    // The owner sets the texts and the colour before showing the tip.
    void SetTitle(std::string title) { m_title = std::move(title); }
    void SetTitleColor(platform::ui::COLORREF color) { m_titleColor = color; }
    void SetBody(std::string body) { m_body = std::move(body); }
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetBody() const { return m_body; }
    // The title band's height, known once the size was computed.
    int32_t GetTitleHeight() const { return m_titleHeight; }

    // The window size the texts need: the band (the font's height + 8) over
    // the body as it wraps, with 10 pixels of margins and border.
    platform::ui::Size ComputeSize();
    // Sized for its texts, below the mouse pointer (or above it when there
    // is no room below) and left of it when there is no room to the right,
    // inside the work area of the screen nearest the pointer; shown without
    // taking the activation.
    void ShowAtCursor();
    void Hide();

protected:
    bool OnEraseBkgnd(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    std::string m_title;
    platform::ui::COLORREF m_titleColor = 0;
    std::string m_body;
    int32_t m_titleHeight = 0;
    platform::ui::WindowHandle m_owner = platform::ui::kNoWindow;
};
