#pragma once

#include <cstdint>
#include <string>

#include "plotmere/charts/view/buffered_wnd.h"

class CTaggedFile;

// The kinds of MDI child view: the number each view holds and a workspace
// file keeps before the view's record.
inline constexpr int32_t kViewKindChart = 1;
inline constexpr int32_t kViewKindSeasonality = 5;
inline constexpr int32_t kViewKindLevel2 = 8;
inline constexpr int32_t kViewKindQuoteSheet = 9;
inline constexpr int32_t kViewKindBrowser = 10;

// The base of every MDI child view: a buffered window of a kind, with a title
// that each view saves in its layout, and the operations the workspace and
// the application call on any view. The bases do nothing (a view without a
// layout record writes and reads none), except ApplyCurrentSymbol, which sets
// the application's current symbol.
class CChildView : public CBufferedWnd {
public:
    explicit CChildView(int32_t kind = 0) : m_kind(kind) {}

    int32_t GetKind() const { return m_kind; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    // The view's record in a workspace or layout file (the file carries the
    // format version its loaders go by). Loading: keepSymbol keeps the stored
    // symbol (else the caller sets one afterwards), ignorePlacement leaves
    // the frame where it is. A record the view can't take may end the load
    // by throwing CWorkspaceException (plotmere/core/stream).
    virtual void LoadLayout(CTaggedFile&, bool /*keepSymbol*/, bool /*ignorePlacement*/) {}
    virtual void SaveLayout(CTaggedFile&, bool /*withoutPlacement*/) {}
    // Draws the whole view into a device context, for printing; the default
    // is the view's own painting.
    virtual void DrawToDC(platform::ui::DeviceContext& dc) { Draw(dc); }
    // Shows the symbol at the interval (a chart's all-sessions flag as the
    // second value); unforced, a view locked to its symbol or interval keeps
    // it.
    virtual void SetSymbol(const std::string& /*symbol*/, int32_t /*interval*/,
                           int32_t /*allSessions*/, bool /*force*/) {}
    // SetSymbol with the application's current symbol, interval and
    // all-sessions flag.
    virtual void ApplyCurrentSymbol(bool force);
    // True while the view still waits for its data; printing waits for it.
    virtual bool HasPendingRequests() const { return false; }
    // After a template load: the interval to show, unless the view's
    // interval is locked already (then nonzero, and nothing changes).
    virtual int32_t LockInterval(int32_t /*interval*/, int32_t /*allSessions*/) { return 0; }
    // A newly made window of the kind: its user's default layout.
    virtual void LoadDefaultLayout() {}
    // A window made as a copy: takes over the layout being copied.
    virtual void LoadClone() {}

    // The print command (kPrintViewCommand) is enabled for a view whose kind
    // put it in its frames' menu; the view prints on it.
    bool OnUpdateCommandUi(platform::ui::CommandUi& ui) override;

    void CloseParentFrame();
    void OpenTemplateHelp();
    // The "Title" dialog on the view's title; OK keeps the new text.
    bool EditTitle();
    // Marks the main frame modified and returns it (null when there is none).
    platform::ui::Window* GetMainFrameModified();

private:
    int32_t m_kind;
    std::string m_title;
};
