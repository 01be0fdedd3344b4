/*
 * Hosts one view inside an MDI child frame and keeps the view's size and focus, and the frame's
 * title, in step. A fixed table gives each kind its names, styles and resource numbers; OnCreate
 * finds the matching view maker and creates the view's window. The later handlers check that this
 * window exists before using it, because creation can fail.
 */
#include "plotmere/charts/view/base_frame.h"

#include <array>

#include "platform/ui/window/window_input.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/messages/program_messages.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kViewStyle = kWsChild | kWsVisible | kWsClipChildren | kWsBorder;

// The frame resources, also the frames' small icons, and the shared menus.
constexpr std::array<ChildFrameTraits, 5> kTraits{{
    {kViewKindChart, "Chart", "", kViewStyle, 259, 178},
    {kViewKindSeasonality, "Seasonality", "", kViewStyle, 260, 178},
    {kViewKindLevel2, "Level2", "", kViewStyle, 263, 266},
    {kViewKindQuoteSheet, "Quote Sheet", "Quote Sheet", kViewStyle | kWsVScroll | kWsHScroll, 264,
     269},
    {kViewKindBrowser, "Browser", "", kViewStyle, 265, 274},
}};

}  // namespace

// The result points into the constant table, so it stays valid and must not be deleted; null means
// that no row has this kind.
const ChildFrameTraits* FindChildFrameTraits(int32_t kind) {
    for (const ChildFrameTraits& traits : kTraits) {
        if (traits.kind == kind) return &traits;
    }
    return nullptr;
}

CBaseFrame::CBaseFrame(const ChildFrameTraits& traits) : m_traits(traits) {}

// The window goes before the view object it holds.
CBaseFrame::~CBaseFrame() {
    DestroyWindow();
}

void CBaseFrame::OnCreate() {
    const ChildViewKind* kind = FindChildViewKind(m_traits.kind);
    m_view = kind ? kind->makeView() : nullptr;
    // The tests run left to right: an unknown kind leaves m_view null, and Create is then not
    // called. Either failure takes the frame's window down too.
    if (!m_view || !m_view->Create(this, {}, m_traits.viewStyle, kViewId, m_traits.viewName)) {
        DestroyWindow();
        return;
    }
    SetActiveView(m_view.get());
    // The kind's name stands in as the title until the view reports its own through kWmFrameTitle.
    m_title = m_traits.kindName;
}

void CBaseFrame::OnSize(uint32_t, int32_t cx, int32_t cy) {
    if (m_view && m_view->IsCreated()) m_view->MoveWindow({0, 0, cx, cy});
}

void CBaseFrame::OnSetFocus(WindowHandle) {
    if (m_view && m_view->IsCreated()) SetFocus(*m_view);
}

// Closing may delete the frame: nothing of it is touched afterwards.
bool CBaseFrame::OnCommand(uint32_t id) {
    if (id != kCmdClose) return MdiChildFrame::OnCommand(id);
    SendMessage(kWmClose);
    return true;
}

LRESULT CBaseFrame::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == kWmFrameTitle && wParam == kFrameTitleFromView) {
        if (m_view && m_view->IsCreated()) {
            // The message carries no text, only where to get it; the title is read from the view,
            // then both stored and shown so that the two agree.
            m_title = m_view->GetWindowText();
            SetWindowText(m_title);
        }
        return 0;
    }
    return MdiChildFrame::WindowProc(message, wParam, lParam);
}
