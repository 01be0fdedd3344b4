#pragma once

#include <cstdint>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/window/window.h"

// The double-buffered window under every chart pane and view. All of them
// share one back buffer, which only ever grows: to the largest width and the
// largest height any buffered window has had.
class CBufferedWnd : public platform::ui::Window {
public:
    // The window's whole painting, onto the back buffer when there is one.
    // The buffer is clipped to the part being painted (its GetClipBox) and
    // carries the paint region (RectVisible), and only the region is copied
    // to the window.
    virtual void Draw(platform::ui::DeviceContext& dc) = 0;

    // Null until a buffered window has had a size.
    static const platform::ui::ImageContext* GetSharedBuffer();
    // At exit (and between tests): the buffer goes.
    static void FreeSharedBuffer();

protected:
    // The buffer grows before the window's own size handling runs.
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnPaint(platform::ui::DeviceContext& dc) final;
    // Every buffered window paints its whole area.
    bool OnEraseBkgnd(platform::ui::DeviceContext&) final { return true; }

private:
    static void GrowSharedBuffer(int32_t cx, int32_t cy);
};
