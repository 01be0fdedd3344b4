/*
 * Turns a symbol's daily series into a seasonal pattern and keeps the settings, the menu and the
 * layouts around it. SetSymbol asks for the series, the router answers with kWmSeriesUpdate, and
 * OnSeriesUpdate passes a loaded one on to Recompute, which fills m_data, m_hasResult and
 * m_statistics. Edits that change the computation go through ApplySettings so that they recompute,
 * while edits of colours, lines or font only repaint. The legend methods map a client position to
 * a year row and on to a highlight flag, and rely on the text height that MeasureFont took last.
 */
#include "plotmere/windows/seasonality/seas_view.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/ui/font_dialog.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_runner.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/print_view_window.h"
#include "plotmere/charts/view/view_layout_file.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/format/symbol_chars.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/engine/dialog_bindings.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_colors.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_lines.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/seasonality/seas_plot_area.h"

using namespace platform::ui;

namespace {

constexpr const char* kLayoutFilter = "Seasonality Layout(*.slo)|*.slo|All Files (*.*)|*.*||";
constexpr const char* kTitle = "Seasonality";

// Null when the view has no parent or the parent is another kind of window, so callers test the
// result before using it.
FrameWindow* FrameOf(const Window& view) {
    return dynamic_cast<FrameWindow*>(view.GetParent());
}

// The computation's settings as the window holds them, kept in the ranges
// its dialog allows (a record from a file may hold anything).
SeasonSettings ComputeSettings(const SeasSettings& s) {
    // The clamped values go only into the computation; m_settings keeps what was loaded, and a
    // later save writes that back. For example years = 0 computes with 2 and smoothing = 500 with
    // 100.
    return {std::clamp(s.years, 2, CSeasonData::kMostYears), s.automaticYears != 0,
            std::clamp(s.smoothing, 1, 100), std::clamp(s.maximumZones, 1, 50),
            std::clamp(s.minimumDays, 1, 100)};
}

}  // namespace

CSeasView::CSeasView() : CChildView(kViewKindSeasonality) {
    m_subscription = m_subscriber.Register();
}

// The window has to go while the object is still a CSeasView: once the base destructor runs,
// virtual calls no longer reach the overrides here, OnDestroy among them.
CSeasView::~CSeasView() {
    DestroyWindow();
}

void CSeasView::OnCreate() {
    // Series updates arrive as messages to this window, so the subscriber needs the handle, which
    // does not exist yet in the constructor.
    m_subscriber.SetOwner(GetHandle());
    MeasureFont();
}

void CSeasView::OnDestroy() {
    CChildView::OnDestroy();
    m_subscriber.UnsubscribeAll();
    m_data.Free();
    // Cleared together with the data, so that LegendRowAt and other readers of the flag don't go
    // to freed rows.
    m_hasResult = false;
}

CDataSeries* CSeasView::GetCurrentSeries() const {
    return m_subscriber.GetSeries(m_subscription);
}

CDataSeries* CSeasView::GetPendingSeries() const {
    return m_subscriber.GetPendingSeries(m_subscription);
}

bool CSeasView::HasPendingRequests() const {
    return m_subscriber.HasPendingRequests();
}

// Has to run after every change of m_settings.font, since the legend's hit test uses these sizes.
// A one-pixel image is enough because nothing is drawn, only measured.
void CSeasView::MeasureFont() {
    ImageContext screen(1, 1);
    screen.SelectFont(m_settings.font);
    // At least 1, because LegendRowAt divides by it.
    m_textHeight = std::max(screen.GetTextMetrics().height, 1);
    m_spaceWidth = screen.GetTextExtent(" ").cx;
    // Room for a four-digit year with a space on either side.
    m_legendWidth = screen.GetTextExtent(" 9999 ").cx;
}

void CSeasView::ApplySettings(const SeasSettings& settings) {
    // The current series belongs to this symbol, so the one in the new settings is ignored. A
    // caller that wants another symbol sets it afterwards, as LoadLayout does.
    const std::string symbol = m_settings.symbol;
    m_settings = settings;
    m_settings.symbol = symbol;
    MeasureFont();
    // Without a series the new settings simply wait: OnSeriesUpdate computes with them when one
    // loads.
    if (GetCurrentSeries() != nullptr) Recompute();
    if (IsCreated()) Invalidate();
}

// --- The series ----------------------------------------------------------------

void CSeasView::SetSymbol(const std::string& symbol, int32_t, int32_t, bool force) {
    // Force overrides the lock only; an empty or refused symbol is turned away even then. The
    // interval and session arguments are not used, as the window works on daily bars alone.
    if (symbol.empty() || IsRefusedSymbol(symbol) || (m_settings.symbolLock != 0 && !force)) return;
    // Stored before the data arrive, so for a while the settings name the new symbol while m_data
    // still holds the previous pattern.
    m_settings.symbol = symbol;
    m_subscriber.SetOwner(GetHandle());
    m_subscriber.Request(symbol, kDailyInterval, 0, 0, kBarCount, m_subscription, true);
}

void CSeasView::ApplyCurrentSymbol(bool force) {
    const auto& current = GetViewServices().currentSymbol;
    // The service is an optional hook; when it isn't set, the window keeps its symbol.
    if (current) SetSymbol(current().symbol, kDailyInterval, 0, force);
}

LRESULT CSeasView::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmViewBroadcast:
            // Unforced, so a window with its symbol locked ignores the broadcast.
            if (wParam == kBroadcastApplySymbol) ApplyCurrentSymbol(false);
            return 0;
        case kWmSeriesUpdate:
            OnSeriesUpdate(static_cast<uint32_t>(wParam), reinterpret_cast<CDataSeries*>(lParam));
            return 0;
        default:
            return CChildView::WindowProc(message, wParam, lParam);
    }
}

// Only a load or reload that concerns this window leaves the switch by break and recomputes; the
// other codes are bookkeeping for the subscriber and return.
void CSeasView::OnSeriesUpdate(uint32_t code, CDataSeries* series) {
    switch (code) {
        case kSeriesLoaded:
            // A load for which the subscriber answers 0 is dropped unless it is for the series
            // already current, whose bars may then be new.
            if (m_subscriber.OnSeriesLoaded(series) == 0 && series != GetCurrentSeries()) return;
            break;
        case kSeriesReloaded:
            if (series != GetCurrentSeries()) return;
            break;
        case kSeriesFailed:
            // Only the pending request goes; the pattern on show and its statistics stay.
            m_subscriber.DropPending(series, false);
            return;
        case kSeriesRerequest:
            m_subscriber.Rerequest(series);
            return;
        // The cache lets the series go: the window must not keep its pointer,
        // but the pattern already computed stays on show.
        case kSeriesRelease:
            m_subscriber.ReleaseSeries(series);
            return;
        default:
            return;
    }
    Recompute();
    if (IsCreated()) Invalidate();
}

void CSeasView::Recompute() {
    CDataSeries* series = GetCurrentSeries();
    // Leaves the earlier result, statistics and window text untouched, so a series without bars
    // doesn't blank the window.
    if (series == nullptr || series->GetBarCount() == 0) return;
    m_data.Free();
    // The lock covers both the computation and the reading of the name. The name is copied, so it
    // can be used after Unlock; a return added in between would have to unlock first.
    series->Lock();
    m_hasResult = m_data.Compute(*series, ComputeSettings(m_settings)) != 0;
    const std::string name = series->GetName().empty() ? series->GetSymbol() : series->GetName();
    series->Unlock();
    if (m_hasResult) {
        char text[160];
        // With yearsUsedPlusOne = 16, firstYear = 2005 and yearCount = 20 the text reads like "15
        // Years, Cycle r = 0.62, 2024 r = 0.48": the current year is left out of the first number,
        // and 2005 + 20 - 1 gives the last. Longer text would be cut to fit the buffer.
        std::snprintf(text, sizeof text, "%d Years, Cycle r = %0.2f, %d r = %0.2f",
                      m_data.yearsUsedPlusOne - 1, m_data.cycleR,
                      m_data.firstYear + m_data.yearCount - 1, m_data.currentYearR);
        m_statistics = text;
        SetWindowText(std::string(kTitle) + " - " + name);
    } else {
        m_statistics = "No Stats";
        SetWindowText(kTitle);
    }
    // Sent last, when the window text that the frame's title follows is already set.
    if (Window* frame = GetParent()) frame->SendMessage(kWmFrameTitle, kFrameTitleFromView, 0);
}

// --- The legend -----------------------------------------------------------------

int32_t CSeasView::FirstShownRow() const {
    // The current year is the last row. With 20 rows and yearsUsedPlusOne = 16 the first shown is
    // row 4, which leaves 15 past years and the current one; with only 10 rows the -6 becomes 0.
    return std::max(m_data.yearCount - m_data.yearsUsedPlusOne, 0);
}

int32_t CSeasView::FlagIndexOf(int32_t row) const {
    // Counts back from the newest row: of 20 rows, row 19 gives 0, row 4 gives 15, and row 3 gives
    // 16, which has no flag. The test for row >= 0 is needed with short histories: with 10 rows,
    // row -1 would give 10 and pass as a valid entry.
    const int32_t back = m_data.yearCount - 1 - row;
    return row >= 0 && back >= 0 && back < SeasSettings::kHighlightedYears ? back : -1;
}

bool CSeasView::IsHighlighted(int32_t row) const {
    const int32_t index = FlagIndexOf(row);
    return index >= 0 && m_settings.highlighted[static_cast<size_t>(index)] != 0;
}

int32_t CSeasView::LegendRowAt(int32_t y) const {
    // No legend to hit without a result or with the history hidden. FlagIndexOf turns this -1 into
    // -1 again, so OnMouse needs no check in between.
    if (!m_hasResult || m_settings.showHistory == 0) return -1;
    const int32_t top = PlotArea().Top();
    // Needed before the division, which rounds toward zero: a point just above the plot would
    // otherwise count as the first line.
    if (y < top) return -1;
    // With top = 40, a text height of 15 and first row 4, y = 75 gives 35 / 15 = 2 and so row 6.
    const int32_t row = FirstShownRow() + (y - top) / m_textHeight;
    return row < m_data.yearCount ? row : -1;
}

void CSeasView::OnMouse(uint32_t message, uint32_t flags, Point point) {
    if (message == kWmLButtonUp && point.x < m_legendWidth) {
        if (const int32_t index = FlagIndexOf(LegendRowAt(point.y)); index >= 0) {
            // The flag stands for a number of years back, not for a calendar year, so a highlight
            // moves on when the series gains a year. It plays no part in the computation, and a
            // repaint is enough.
            int32_t& flag = m_settings.highlighted[static_cast<size_t>(index)];
            flag = flag != 0 ? 0 : 1;
            MarkModified();
            Invalidate();
            return;
        }
    }
    CChildView::OnMouse(message, flags, point);
}

// --- Layouts ---------------------------------------------------------------------

void CSeasView::SaveLayout(CTaggedFile& file, bool layoutOnly) {
    SeasSettings record = m_settings;
    // Title and placement are read from the window at this moment into a copy; m_settings is not
    // kept up to date with them.
    record.title = GetTitle();
    if (const FrameWindow* frame = FrameOf(*this)) record.placement = frame->GetWindowPlacement();
    WriteSeasRecord(file, record, !layoutOnly);
}

void CSeasView::LoadLayout(CTaggedFile& file, bool applySymbol, bool layoutOnly) {
    // Read into a copy, so the throw below leaves the window as it was. Starting from the present
    // settings keeps the values of items the record lacks.
    SeasSettings staging = m_settings;
    staging.title = GetTitle();
    // Only a placement read from this record may move the frame, not one left from an earlier
    // load.
    staging.placement.reset();
    std::string error;
    if (!ReadSeasRecord(file, staging, &error)) {
        throw CWorkspaceException(CWorkspaceException::Cause::kBadFormat, 0, error);
    }
    // A layout brings looks and options only, so the symbol and title it may have read are
    // replaced by the window's own.
    if (layoutOnly) {
        staging.symbol = m_settings.symbol;
        staging.title = GetTitle();
    } else if (FrameWindow* frame = FrameOf(*this); frame && staging.placement) {
        frame->SetWindowPlacement(*staging.placement);
    }
    // ApplySettings puts the window's old symbol back, so the record's is set again after it.
    const std::string symbol = staging.symbol;
    SetTitle(staging.title);
    ApplySettings(staging);
    m_settings.symbol = symbol;
    // A record with the lock set gets its symbol loaded even when applySymbol is false. Force is
    // needed because that same lock, already applied, would refuse the request.
    if (applySymbol || m_settings.symbolLock != 0) SetSymbol(symbol, -1, 0, true);
}

bool CSeasView::LoadLayoutFile(const std::string& path) {
    return LoadViewLayoutFile(*this, path, "seasonality");
}

bool CSeasView::SaveLayoutFile(const std::string& path) {
    // The version has to stay above 1000, or a reader would not look for the placement group in
    // the record.
    return SaveViewLayoutFile(*this, path, kSeasLayoutVersion, true, "seasonality");
}

// --- Menu and commands --------------------------------------------------------------

bool CSeasView::OnContextMenu(WindowHandle, Point screen) {
    Menu menu;
    menu.AppendItem(kCmdProperties, "Properties...");
    menu.AppendItem(kCmdChangeSymbol, "Change Symbol...");
    menu.AppendItem(kCmdSymbolLock, "Symbol Lock");
    menu.CheckItem(kCmdSymbolLock, m_settings.symbolLock != 0);
    menu.AppendSeparator();
    menu.AppendItem(kCmdLines, "Lines...");
    menu.AppendItem(kCmdColors, "Colors...");
    menu.AppendItem(kCmdFont, "Font...");
    menu.AppendSeparator();
    menu.AppendItem(kCmdDisplayStatistics, "Display Statistics");
    menu.CheckItem(kCmdDisplayStatistics, m_settings.showStatistics != 0);
    menu.AppendItem(kCmdDisplayNotice, "Display Notice");
    menu.CheckItem(kCmdDisplayNotice, m_settings.showNotice != 0);
    menu.AppendItem(kCmdAltNotice, "Use Alt Display Notice");
    menu.CheckItem(kCmdAltNotice, m_settings.altNotice != 0);
    menu.AppendSeparator();
    auto layout = std::make_unique<Menu>();
    layout->AppendItem(kCmdLoadLayout, "Load Layout...");
    layout->AppendItem(kCmdSaveLayout, "Save Layout...");
    // The menu takes ownership of the popup here, so its items have to be added before.
    menu.AppendPopup(std::move(layout), "Layout");
    menu.AppendItem(kCmdTemplateHelp, "Template Help");
    menu.AppendSeparator();
    menu.AppendItem(kCmdClose, "Close Seasonality");
    const auto& closeDisabled = GetViewServices().closeDisabled;
    // Close stays enabled when the hook isn't set.
    if (closeDisabled && closeDisabled()) menu.EnableItem(kCmdClose, false);
    TrackContextMenu(menu, screen, *this);
    return true;
}

bool CSeasView::OnCommand(uint32_t id) {
    switch (id) {
        case kPrintViewCommand:
            PrintViewWindow(*this);
            return true;
        case kCmdProperties:
            EditProperties();
            return true;
        case kCmdChangeSymbol:
            ChangeSymbol();
            return true;
        case kCmdSymbolLock:
            // Takes effect at the next unforced SetSymbol; the series on show stays.
            m_settings.symbolLock = m_settings.symbolLock != 0 ? 0 : 1;
            MarkModified();
            return true;
        case kCmdLines:
            EditLines();
            return true;
        case kCmdColors:
            EditColors();
            return true;
        case kCmdFont:
            EditFont();
            return true;
        case kCmdDisplayStatistics:
            Toggle(m_settings.showStatistics);
            return true;
        case kCmdDisplayNotice:
            Toggle(m_settings.showNotice);
            return true;
        case kCmdAltNotice:
            Toggle(m_settings.altNotice);
            return true;
        case kCmdLoadLayout:
            // A cancelled file dialog gives no path and changes nothing, but the command still
            // counts as handled.
            if (const auto path = AskForMarketLayoutFile(false, kLayoutFilter, "slo")) {
                LoadLayoutFile(*path);
            }
            return true;
        case kCmdSaveLayout:
            if (const auto path = AskForMarketLayoutFile(true, kLayoutFilter, "slo")) {
                SaveLayoutFile(*path);
            }
            return true;
        case kCmdTemplateHelp:
            OpenTemplateHelp();
            return true;
        case kCmdClose:
            CloseParentFrame();
            return true;
        default:
            return CChildView::OnCommand(id);
    }
}

void CSeasView::Toggle(int32_t& flag) {
    // Any value but 0 counts as on, so a 5 from a record becomes 0 and then 1.
    flag = flag != 0 ? 0 : 1;
    Invalidate();
}

void CSeasView::EditProperties() {
    using V = SeasonalityWindowValues;
    static const DialogBindings<SeasSettings, V> bindings{
        param::Same(&SeasSettings::years, &V::years),
        param::Same(&SeasSettings::automaticYears, &V::automaticYears),
        param::Same(&SeasSettings::maximumZones, &V::maximumZones),
        param::Same(&SeasSettings::minimumDays, &V::minimumDays),
    };
    CDlgSeasonality dialog;
    // The dialog works on a copy because these values feed the computation: ApplySettings has to
    // bring them in so that the pattern is computed again. Settings without a binding, such as
    // smoothing, pass through the copy unchanged.
    SeasSettings edited = m_settings;
    if (dialogs::RunBoundDialog(dialog, bindings, edited) != dialogs::kIdOk) return;
    ApplySettings(edited);
    MarkModified();
}

void CSeasView::ChangeSymbol() {
    ExpressionEntry entry;
    entry.symbol = m_settings.symbol;
    if (!EditExpression(GetHandle(), 0, true, entry) || TellIfRefused(entry.symbol)) return;
    // Forced, since a symbol the user picks here goes past the lock.
    SetSymbol(entry.symbol, 0, 0, true);
}

void CSeasView::EditLines() {
    using V = SeasonalityLinesValues;
    static const DialogBindings<SeasSettings, V> bindings{
        param::Same(&SeasSettings::showHalves, &V::showHalves),
        param::Same(&SeasSettings::showHistory, &V::showHistory),
        param::Same(&SeasSettings::onlyHighlighted, &V::onlyHighlighted),
        param::Style(&SeasSettings::seasonalityLine, &V::seasonality),
        param::Style(&SeasSettings::firstHalfLine, &V::firstHalf),
        param::Style(&SeasSettings::lastHalfLine, &V::lastHalf),
        param::Style(&SeasSettings::historicalLine, &V::historical),
        param::Style(&SeasSettings::highlightedLine, &V::highlighted),
    };
    CDlgSeasonalityLines dialog;
    // Bound straight to m_settings, as none of these values is read by ComputeSettings and a
    // repaint shows them. A binding for one that is would need the way EditProperties takes.
    if (dialogs::RunBoundDialog(dialog, bindings, m_settings) != dialogs::kIdOk) return;
    MarkModified();
    Invalidate();
}

void CSeasView::EditColors() {
    using V = SeasonalityColorsValues;
    static const DialogBindings<SeasSettings, V> bindings{
        param::Same(&SeasSettings::text, &V::text),
        param::Same(&SeasSettings::grid, &V::grid),
        param::Same(&SeasSettings::backgroundStart, &V::backgroundStart),
        param::Same(&SeasSettings::backgroundEnd, &V::backgroundEnd),
        param::Same(&SeasSettings::showZones, &V::showZones),
        param::Same(&SeasSettings::zoneLong, &V::zoneLong),
        param::Same(&SeasSettings::zoneShort, &V::zoneShort),
        param::Same(&SeasSettings::showHeatMap, &V::showHeatMap),
        param::Same(&SeasSettings::heatLong, &V::heatLong),
        param::Same(&SeasSettings::heatShort, &V::heatShort),
    };
    CDlgSeasonalityColors dialog;
    if (dialogs::RunBoundDialog(dialog, bindings, m_settings) != dialogs::kIdOk) return;
    MarkModified();
    Invalidate();
}

void CSeasView::EditFont() {
    const std::optional<LogFont> font = GetFontDialogService().ChooseFont(m_settings.font);
    if (!font) return;
    m_settings.font = *font;
    // Before the repaint, so that the legend's lines and its hit test use the new font's sizes.
    MeasureFont();
    MarkModified();
    Invalidate();
}

void CSeasView::MarkModified() {
    GetMainFrameModified();
}
