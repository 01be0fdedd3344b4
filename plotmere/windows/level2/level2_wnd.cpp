/*
 * Shows one symbol's bids and asks side by side and handles the window's symbol, colours, font,
 * layouts and menu. Choosing a symbol opens its book at once and, unless the symbol is already
 * known, asks for its daily bars; the answer confirms the symbol or brings back the one before.
 * The book's callback only marks the window for repainting, and Draw then reads the book under a
 * lock. Painting relies on values that SetColors and SetFont work out, so both settings should be
 * changed through them.
 */
#include "plotmere/windows/level2/level2_wnd.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/ui/font_dialog.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/invalidate.h"
#include "plotmere/charts/view/view_layout_file.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/format/symbol_chars.h"
#include "plotmere/core/format/value_format.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/drawing/drawing_routines.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/windows/level2/level2_bands.h"
#include "plotmere/windows/level2/level2_layout.h"
#include "plotmere/windows/market_services.h"

using namespace platform::ui;

namespace {

constexpr const char* kLayoutFilter = "Level 2 Layout(*.llo)|*.llo|All Files (*.*)|*.*||";
constexpr int32_t kPriceFormat = 2;
constexpr const char* kTitle = "Level 2";

// Null when the view has no parent or its parent isn't a FrameWindow; callers then leave the
// placement alone.
FrameWindow* FrameOf(const Window& view) {
    return dynamic_cast<FrameWindow*>(view.GetParent());
}

}  // namespace

CLevel2Wnd::CLevel2Wnd()
    : CChildView(kViewKindLevel2),
      m_colors(DefaultLevel2Colors()),
      m_font(CChartData::DefaultFont()) {
    // The colours are already in place, but this call also counts the coloured levels that
    // DrawSide needs.
    SetColors(m_colors);
    m_checkId = m_symbolCheck.Register();
}

CLevel2Wnd::~CLevel2Wnd() {
    // Destroyed here and not left to a base destructor, where virtual calls would no longer reach
    // this class's OnDestroy. The release after it covers a window that was never created.
    DestroyWindow();
    ReleaseBook();
}

// The window is named by its handle, never its address: a callback that
// comes late for a window that has gone finds nothing.
void CLevel2Wnd::OnBook(uint32_t /*handle*/, int32_t /*reason*/, uint32_t user) {
    // No erase is asked for, because Draw fills the whole client area itself.
    platform::ui::InvalidateRect(user, std::nullopt, false);
}

LRESULT CLevel2Wnd::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmViewBroadcast:
            if (wParam == kBroadcastApplySymbol) ApplyCurrentSymbol(false);
            return 0;
        case kWmSeriesUpdate:
            OnSeriesUpdate(static_cast<uint32_t>(wParam), reinterpret_cast<CDataSeries*>(lParam));
            return 0;
        default:
            return CChildView::WindowProc(message, wParam, lParam);
    }
}

void CLevel2Wnd::OnCreate() {
    // The check was registered in the constructor, before the window had a handle to give it.
    m_symbolCheck.SetOwner(GetHandle());
    MeasureFont();
}

void CLevel2Wnd::OnDestroy() {
    CChildView::OnDestroy();
    m_symbolCheck.UnsubscribeAll();
    ReleaseBook();
}

void CLevel2Wnd::ReleaseBook() {
    m_book.Reset();
}

// Measures on a 1 by 1 image, so it also works before the window exists. The row height is kept at
// 1 or more, since a height of 0 would put all rows on top of each other.
void CLevel2Wnd::MeasureFont() {
    ImageContext screen(1, 1);
    screen.SelectFont(m_font);
    m_rowHeight = std::max(screen.GetTextMetrics().height, 1);
    m_spaceWidth = screen.GetTextExtent(" ").cx;
}

void CLevel2Wnd::SetFont(const LogFont& font) {
    m_font = font;
    MeasureFont();
    if (IsCreated()) Invalidate();
}

void CLevel2Wnd::SetColors(const Level2ColorsValues& colors) {
    m_colors = colors;
    // These counts must follow every colour change, because DrawSide takes them as they are and
    // doesn't count again.
    m_bidColored = ColoredLevelCount(m_colors.bidLevels);
    m_askColored = ColoredLevelCount(m_colors.askLevels);
    if (IsCreated()) Invalidate();
}

// An empty or refused symbol is ignored, and so is any symbol while the window is locked, unless
// forced. Only a known symbol becomes the fallback: with A known, choosing B and then C before B
// is answered still keeps A to return to.
void CLevel2Wnd::SetSymbol(const std::string& symbol, int32_t, int32_t, bool force) {
    if (symbol.empty() || IsRefusedSymbol(symbol) || (m_symbolLock && !force)) return;
    if (symbol != m_symbol) {
        if (m_symbolKnown) m_fallbackSymbol = m_symbol;
        m_symbolKnown = false;
    }
    ShowSymbol(symbol);
    // Choosing the known symbol again reopens its book but sends no new request.
    if (!m_symbolKnown) AskWhetherKnown();
}

void CLevel2Wnd::ShowSymbol(const std::string& symbol) {
    m_symbol = symbol;
    // The old book goes first, so an empty symbol leaves the window with no book and the plain
    // title.
    ReleaseBook();
    if (!m_symbol.empty()) {
        // The handle passed here comes back to OnBook as its user value.
        m_book = feed::Level2Book::Create(m_symbol, OnBook, GetHandle());
        m_book.Init();
    }
    SetWindowText(m_symbol.empty() ? std::string(kTitle) : std::string(kTitle) + ": " + m_symbol);
    // Sent after the window text is set, since the message tells the frame to take its title from
    // the view.
    if (Window* frame = GetParent()) frame->SendMessage(kWmFrameTitle, kFrameTitleFromView, 0);
    if (IsCreated()) Invalidate();
}

// The daily closes the quote sheet's rows ask for: the servers alone answer
// them, and no live quote comes with them.
void CLevel2Wnd::AskWhetherKnown() {
    m_symbolCheck.SetOwner(GetHandle());
    m_symbolCheck.Request(m_symbol, kIntervalDaily2, 0, 0, GetDefaultBarCount(kIntervalDaily2),
                          m_checkId, false);
}

// Only the answer for the symbol shown counts: asking for another let the
// earlier request go. The window needs no bars, so a known symbol's series
// is given back at once.
void CLevel2Wnd::OnSeriesUpdate(uint32_t code, CDataSeries* series) {
    switch (code) {
        case kSeriesLoaded:
            if (m_symbolCheck.OnSeriesLoaded(series) == 0) return;
            m_symbolKnown = true;
            m_symbolCheck.ReleaseSeries(series);
            return;
        case kSeriesFailed:
            if (m_symbolCheck.DropPending(series, false)) ForgetUnknownSymbol();
            return;
        case kSeriesRelease:
            m_symbolCheck.ReleaseSeries(series);
            return;
        default:
            return;
    }
}

// The symbol shown before comes back first, so that while the message is up
// the window no longer stands under the unknown one.
void CLevel2Wnd::ForgetUnknownSymbol() {
    // A copy is needed, because ShowSymbol overwrites m_symbol.
    const std::string unknown = m_symbol;
    // This has to be read before the exchange below empties the fallback. A fallback was known
    // when it was stored, so it needs no new request; without one the window ends up with no
    // symbol.
    m_symbolKnown = !m_fallbackSymbol.empty();
    ShowSymbol(std::exchange(m_fallbackSymbol, {}));
    TellSymbolNotFound(unknown);
}

// --- Painting ----------------------------------------------------------------

void CLevel2Wnd::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    const int32_t w = client.Width();
    const int32_t h = client.Height();
    // The width left for the two sides. If a is 600, each side gets 300 in three columns of c =
    // 100 (source, price, size), and a / 12 = 50 is the middle of a column.
    const int32_t a = w - kSeparatorWidth;
    const int32_t half = a / 2;
    const int32_t c = a / 6;
    const int32_t askLeft = half + kSeparatorWidth;

    DrawVertSplitter(dc, half, 0, askLeft, h, GetSysColor(kColorBtnFace),
                     GetSysColor(kColorBtnShadow), GetSysColor(kColorBtnHighlight),
                     GetSysColor(kColor3dDkShadow));
    // Filled before the rows, so the space below the last row, or the whole side when there is no
    // book, shows the side's background.
    dc.FillSolidRect({0, 0, half, h}, m_colors.bidBack);
    dc.FillSolidRect({askLeft, 0, w, h}, m_colors.askBack);
    if (!m_book) return;

    dc.SelectFont(m_font);
    dc.SelectPen(Pen{kPsSolid, 1, m_colors.grid});
    {
        // One lock spans both sides, so their counts and entries are read together. The block ends
        // it before the column lines, which don't need the book.
        const feed::Level2Lock lock(m_book);
        DrawSide(dc, true, 0, half, c, a / 12, h);
        DrawSide(dc, false, askLeft, w, c, a / 12, h);
    }
    // The column lines come after the rows, whose opaque cells would otherwise paint over them.
    for (const int32_t x : {c, 2 * c, askLeft + c, askLeft + 2 * c}) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, h);
    }
    // DrawSide can leave centred alignment selected.
    dc.SetTextAlign(kTaLeft | kTaTop);
}

void CLevel2Wnd::DrawSide(DeviceContext& dc, bool bids, int32_t left, int32_t right,
                          int32_t columnWidth, int32_t centreOffset, int32_t height) {
    const int32_t count = bids ? m_book.BidCount() : m_book.AskCount();
    // A new rule for each side and each paint, because the band count has to start again at the
    // best price.
    Level2BandRule rule(
        bids ? m_colors.bidLevels : m_colors.askLevels, bids ? m_bidColored : m_askColored,
        bids ? m_colors.bidBack : m_colors.askBack, m_colors.showOnlyColoredLevels != 0);
    dc.SetTextColor(bids ? m_colors.bidText : m_colors.askText);
    std::string text;
    // Stops at the first row that starts below the client area; a row cut off by the bottom edge
    // is still drawn.
    for (int32_t i = 0, y = 0; i < count && y < height; ++i, y += m_rowHeight) {
        const std::optional<feed::Level2Entry> entry = bids ? m_book.Bid(i) : m_book.Ask(i);
        // A missing entry leaves its row blank: y still moves down, and the rule doesn't see the
        // entry, so no band starts.
        if (!entry) continue;
        const std::optional<COLORREF> background = rule.Next(entry->price);
        // Once the coloured bands are used up the rule gives no more colours, so the rest of the
        // side can be left out.
        if (!background) return;
        dc.SetBkColor(*background);
        const int32_t bottom = y + m_rowHeight;
        const int32_t priceLeft = left + columnWidth;
        const int32_t sizeLeft = left + 2 * columnWidth;

        dc.SetTextAlign(kTaLeft | kTaTop);
        // The opaque flag fills the whole cell with the row's background, and the clip flag keeps
        // long text out of the next column.
        dc.ExtTextOut(left + m_spaceWidth, y, kEtoOpaque | kEtoClipped,
                      Rect{left, y, priceLeft, bottom}, entry->source);
        dc.SetTextAlign(kTaCenter | kTaTop);
        text.clear();
        FormatValue(text, entry->price, kPriceFormat);
        dc.ExtTextOut(priceLeft + centreOffset, y, kEtoOpaque | kEtoClipped,
                      Rect{priceLeft, y, sizeLeft, bottom}, text);
        // Room enough for a 32-bit number, which takes at most 11 characters and the closing null.
        char size[16];
        std::snprintf(size, sizeof size, "%d", entry->size);
        dc.ExtTextOut(sizeLeft + centreOffset, y, kEtoOpaque | kEtoClipped,
                      Rect{sizeLeft, y, right, bottom}, size);
        // The grid line lies on the row's last pixel line: a row at y 30 with height 15 has it at
        // 44.
        dc.MoveTo(left, bottom - 1);
        dc.LineTo(right, bottom - 1);
    }
}

// --- Layouts -----------------------------------------------------------------

Level2Layout CLevel2Wnd::CurrentLayout() const {
    Level2Layout layout;
    layout.symbol = m_symbol;
    layout.symbolLock = m_symbolLock;
    layout.colors = m_colors;
    layout.font = m_font;
    if (const FrameWindow* frame = FrameOf(*this)) layout.placement = frame->GetWindowPlacement();
    layout.title = GetTitle();
    return layout;
}

// With layoutOnly the window keeps its symbol and its frame's place; the lock, title, font and
// colours are applied either way.
void CLevel2Wnd::ApplyLayout(const Level2Layout& layout, bool layoutOnly) {
    if (!layoutOnly) {
        // Cleared here because a later SetSymbol finds the two names equal and wouldn't clear it,
        // so the new symbol would go unchecked. No book is opened at this point; SetSymbol does
        // that.
        if (layout.symbol != m_symbol) m_symbolKnown = false;
        m_symbol = layout.symbol;
        FrameWindow* frame = FrameOf(*this);
        if (frame != nullptr && layout.placement) frame->SetWindowPlacement(*layout.placement);
    }
    m_symbolLock = layout.symbolLock;
    SetTitle(layout.title);
    SetFont(layout.font);
    SetColors(layout.colors);
}

void CLevel2Wnd::SaveLayout(CTaggedFile& file, bool layoutOnly) {
    WriteLevel2Layout(file, CurrentLayout(), !layoutOnly);
}

void CLevel2Wnd::LoadLayout(CTaggedFile& file, bool applySymbol, bool layoutOnly) {
    // Starting from the current layout lets values absent from the record stay as they are. The
    // placement is dropped, so the frame moves only if the record holds one.
    Level2Layout staging = CurrentLayout();
    staging.placement.reset();
    std::string error;
    if (!ReadLevel2Layout(file, staging, &error)) {
        // Thrown before ApplyLayout, so a bad record leaves the window unchanged.
        throw CWorkspaceException(CWorkspaceException::Cause::kBadFormat, 0, error);
    }
    ApplyLayout(staging, layoutOnly);
    // A locked window shows its saved symbol even when applySymbol is false. Force is needed,
    // because the lock just loaded would otherwise turn the symbol away.
    if (applySymbol || m_symbolLock) SetSymbol(m_symbol, -1, 0, true);
}

bool CLevel2Wnd::LoadLayoutFile(const std::string& path) {
    if (!LoadViewLayoutFile(*this, path, "level 2")) return false;
    Invalidate();
    return true;
}

bool CLevel2Wnd::SaveLayoutFile(const std::string& path) {
    return SaveViewLayoutFile(*this, path, kLayoutFileVersion, true, "level 2");
}

// --- Menu and commands -----------------------------------------------------

bool CLevel2Wnd::OnContextMenu(WindowHandle, Point screen) {
    Menu menu;
    menu.AppendItem(kCmdChangeSymbol, "Change Symbol...");
    menu.AppendItem(kCmdSymbolLock, "Symbol Lock");
    menu.CheckItem(kCmdSymbolLock, m_symbolLock);
    menu.AppendItem(kCmdColors, "Colors...");
    menu.AppendItem(kCmdFont, "Font...");
    auto layout = std::make_unique<Menu>();
    layout->AppendItem(kCmdLoadLayout, "Load Layout...");
    layout->AppendItem(kCmdSaveLayout, "Save Layout...");
    menu.AppendPopup(std::move(layout), "Layout");
    menu.AppendItem(kCmdClose, "Close Level 2");
    TrackContextMenu(menu, screen, *this);
    return true;
}

bool CLevel2Wnd::OnCommand(uint32_t id) {
    switch (id) {
        case kCmdChangeSymbol:
            ChangeSymbol();
            return true;
        case kCmdSymbolLock:
            // The symbol shown stays; the lock only holds off later SetSymbol calls that aren't
            // forced.
            m_symbolLock = !m_symbolLock;
            MarkModified();
            return true;
        case kCmdColors:
            EditColors();
            return true;
        case kCmdFont:
            EditFont();
            return true;
        case kCmdLoadLayout:
            if (const auto path = AskForMarketLayoutFile(false, kLayoutFilter, "llo"))
                LoadLayoutFile(*path);
            return true;
        case kCmdSaveLayout:
            if (const auto path = AskForMarketLayoutFile(true, kLayoutFilter, "llo"))
                SaveLayoutFile(*path);
            return true;
        case kCmdClose:
            CloseParentFrame();
            return true;
        default:
            return CChildView::OnCommand(id);
    }
}

void CLevel2Wnd::ChangeSymbol() {
    ExpressionEntry entry;
    entry.symbol = m_symbol;
    // Refused symbols are caught here so that the user is told, since SetSymbol drops them
    // silently.
    if (!EditExpression(GetHandle(), 0, true, entry) || TellIfRefused(entry.symbol)) return;
    // Forced, so a symbol the user enters here gets past the lock.
    SetSymbol(entry.symbol, 0, 0, true);
}

void CLevel2Wnd::EditColors() {
    CDlgPropLevel2Colors dialog;
    // The dialog edits a copy, so Cancel leaves the window's colours alone.
    Level2ColorsValues colors = m_colors;
    if (dialogs::RunValuesDialog(dialog, colors) != dialogs::kIdOk) return;
    SetColors(colors);
    MarkModified();
}

void CLevel2Wnd::EditFont() {
    const std::optional<LogFont> font = GetFontDialogService().ChooseFont(m_font);
    if (!font) return;
    SetFont(*font);
    MarkModified();
}

void CLevel2Wnd::MarkModified() {
    GetMainFrameModified();
}
