#pragma once

#include <string>

#include "plotmere/charts/view/buffered_wnd.h"

// The base of every MDI child view: a buffered window with a title that each
// view saves in its layout, and the operations the views share.
class CChildView : public CBufferedWnd {
public:
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    // Draws the whole view into a device context, for printing; the default
    // is the view's own painting.
    virtual void DrawToDC(platform::ui::DeviceContext& dc) { Draw(dc); }

    void CloseParentFrame();
    void OpenTemplateHelp();
    // The "Title" dialog on the view's title; OK keeps the new text.
    bool EditTitle();
    // Marks the main frame modified and returns it (null when there is none).
    platform::ui::Window* GetMainFrameModified();

private:
    std::string m_title;
};
