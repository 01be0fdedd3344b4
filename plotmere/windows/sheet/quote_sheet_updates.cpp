// Live data: the quote callback on the feed's thread, the series and quote
// notices on the window's thread, and the flash timer. Each repaints only
// the cells that changed, where they show.
#include <iterator>
#include <optional>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window/invalidate.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/windows/quotes/column_slot.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_registry.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

namespace {

// These share the wParam of kWmSeriesUpdate with the series codes, and OnSeriesNotice switches
// over both kinds, so their values have to differ from those codes.
constexpr WPARAM kQuoteCompleteNotice = 9;
constexpr WPARAM kQuoteUpdateNotice = 10;

}  // namespace

void CQuoteSheetWnd::OnQuote(uint32_t handle, int32_t reason, uint32_t user) {
    // The lookup lives until the function returns, so the sheet can't leave the registry, and its
    // destructor can't go on, while the callback uses it. The registry's lock is thus taken before
    // the sheet's; taking them the other way round could deadlock.
    const QuoteSheetRegistry::Lookup lookup(user);
    CQuoteSheetWnd* sheet = lookup.Get();
    if (sheet == nullptr) return;
    if (reason == feed::kReasonUpdated) {
        sheet->OnQuoteUpdated(handle);
    } else if (reason == feed::kReasonComplete) {
        sheet->OnQuoteComplete(handle);
    } else {
        // A reason other than these two repaints the whole window. The handle is copied under the
        // lock, as OnCreate and OnDestroy change it on the window's thread, and is used after the
        // lock is left.
        WindowHandle window;
        {
            std::lock_guard guard(sheet->GetLock());
            window = sheet->m_notifyWindow;
        }
        platform::ui::InvalidateRect(window, std::nullopt, false);
    }
}

// Only the handle's row changes: its profit, and the cells whose field
// changed, which flash. Script columns run on the window's thread.
void CQuoteSheetWnd::OnQuoteUpdated(uint32_t handle) {
    const uint64_t deadline = platform::MonotonicMilliseconds() + kFlashDuration;
    WindowHandle window;
    bool passOn;
    Region changed;
    {
        // What has to be painted is gathered under the lock, and the window is called after it, so
        // the window's thread isn't kept waiting by those calls.
        std::lock_guard guard(GetLock());
        window = m_notifyWindow;
        passOn = HasScriptColumns();
        const int32_t row = m_model.RowOfQuote(handle);
        CQuoteItem* item = GetRowItem(row);
        // The row's own handle is compared again, so a late callback for a handle the row has
        // given up changes nothing.
        if (item != nullptr && item->GetQuoteHandle() == handle) {
            // The feed's thread works from the layout last painted, which it reads under the lock,
            // and not from CurrentLayout, which reads members the window's thread changes without
            // it.
            const bool shown = m_paintedLayout.IsRowShown(row);
            item->UpdateProfitIfChanged();
            for (int32_t j = 0; j < GetColumnCount(); ++j) {
                CQuoteColumn* column = GetColumnSlot(j)->GetColumn();
                if (column == nullptr) continue;
                // Both questions are put to the column: a recalculated value repaints its cell,
                // while a changed field also makes it flash.
                bool repaint = column->RecalcOnBar(*item) != 0;
                if (column->FieldChanged(*item) != 0) {
                    Flash(*item, j, deadline);
                    repaint = true;
                }
                // A cell out of view flashes too but adds no rectangle, so it is still marked if
                // the user scrolls to it before the deadline.
                if (repaint && shown) changed.Add(m_paintedLayout.CellRect(row, j));
            }
        }
    }
    if (!changed.IsEmpty()) platform::ui::InvalidateRgn(window, changed, false);
    // Posted even when no row holds the handle, since a script column can name another quote for
    // its row; OnSeriesNotice finds the rows concerned.
    if (passOn) platform::ui::PostMessage(window, kWmSeriesUpdate, kQuoteUpdateNotice, handle);
}

// Updates the profit and repaints the whole row on the feed's thread. The columns are recalculated
// later on the window's thread, through the posted notice, which goes out whether or not a row was
// found.
void CQuoteSheetWnd::OnQuoteComplete(uint32_t handle) {
    WindowHandle window;
    Rect band;
    {
        std::lock_guard guard(GetLock());
        window = m_notifyWindow;
        const int32_t row = m_model.RowOfQuote(handle);
        CQuoteItem* item = GetRowItem(row);
        if (item != nullptr && item->GetQuoteHandle() == handle) {
            item->UpdateProfitIfChanged();
            if (m_paintedLayout.IsRowShown(row)) band = m_paintedLayout.RowRect(row);
        }
    }
    if (!band.IsEmpty()) platform::ui::InvalidateRect(window, band, false);
    platform::ui::PostMessage(window, kWmSeriesUpdate, kQuoteCompleteNotice, handle);
}

// The rows the notice is for (their own series or quote, or one a column
// names for them) hear it in every column; a column that wants to
// recalculates the row, and a changed cell flashes. Other rows are not
// visited: a notice costs what its rows cost, whatever the sheet's size.
LRESULT CQuoteSheetWnd::OnSeriesNotice(WPARAM code, LPARAM value) {
    switch (code) {
        case kSeriesLoaded:
        case kSeriesReloaded:
        case kSeriesLastBarChanged:
        case kSeriesNewBar:
        case kQuoteCompleteNotice:
        case kQuoteUpdateNotice:
            break;
        default:
            return 1;
    }
    const uint64_t deadline = platform::MonotonicMilliseconds() + kFlashDuration;
    // The value is a series pointer for the series codes and a quote handle for the two quote
    // notices, so this pointer is used in the series cases alone.
    auto* const series = reinterpret_cast<CDataSeries*>(value);
    const CQuoteSheetLayout layout = CurrentLayout();
    std::vector<Rect> changed;
    {
        std::lock_guard guard(GetLock());
        const bool quoteNotice = code == kQuoteCompleteNotice || code == kQuoteUpdateNotice;
        const std::vector<int32_t> rows =
            quoteNotice ? m_model.RowsHearingQuote(static_cast<uint32_t>(value))
                        : m_model.RowsHearingSeries(series);
        for (const int32_t row : rows) {
            CQuoteItem& item = *GetRowItem(row);
            // Limited to the row whose own series was loaded; a row that hears the notice through
            // one of its columns keeps its profit.
            if (code == kSeriesLoaded && item.GetSeries() == series) item.UpdateProfitIfChanged();
            for (int32_t j = 0; j < GetColumnCount(); ++j) {
                CQuoteColumn* column = GetColumnSlot(j)->GetColumn();
                if (column == nullptr) continue;
                int32_t recalc = 0;
                // The column is first asked whether the notice concerns it, and recalculates if
                // so. Changes to the last bar take RecalcOnBar, the others the full Recalc; a
                // result of 0 means neither a flash nor a repaint.
                switch (code) {
                    case kSeriesLoaded:
                        if (column->OnSeriesLoaded(item, series)) recalc = column->Recalc(item);
                        break;
                    case kSeriesReloaded:
                        if (column->OnSeriesReloaded(item, series)) recalc = column->Recalc(item);
                        break;
                    case kSeriesLastBarChanged:
                    case kSeriesNewBar:
                        if (column->OnBarChanged(item, series)) recalc = column->RecalcOnBar(item);
                        break;
                    case kQuoteCompleteNotice:
                        if (column->OnSeriesNotice9(item, value)) recalc = column->Recalc(item);
                        break;
                    default:
                        if (column->OnSeriesNotice10(item, value)) recalc = column->Recalc(item);
                        break;
                }
                if (recalc == 0) continue;
                Flash(item, j, deadline);
                if (layout.IsRowShown(row)) changed.push_back(layout.CellRect(row, j));
            }
        }
    }
    // The values are recalculated even without a window; the repaint alone is left out.
    if (!IsCreated()) return 1;
    // After a load the whole window repaints, so the gathered rectangles serve the other notices.
    if (code == kSeriesLoaded || code == kSeriesReloaded) {
        Invalidate();
        return 1;
    }
    for (const Rect& cell : changed) InvalidateRect(cell, false);
    return 1;
}

void CQuoteSheetWnd::OnTimer(uintptr_t id) {
    if (id != kFlashTimer) {
        CChildView::OnTimer(id);
        return;
    }
    ExpireFlashes();
}

void CQuoteSheetWnd::Flash(CQuoteItem& item, int32_t column, uint64_t deadline) {
    item.SetFlash(column, deadline);
    // The set holds row ids and not indexes, so a row that sorting moves before its flash ends is
    // still found.
    m_flashingRows.insert(item.GetRowId());
}

// Only the rows that flash are visited, and only the cells whose flash ended
// repaint.
void CQuoteSheetWnd::ExpireFlashes() {
    // A flash ends at the first tick past its deadline. With ticks 1000 ms apart and a flash of
    // 3000 ms, a cell changed 200 ms after a tick has its deadline at 3200 and is cleared at 4000.
    const uint64_t now = platform::MonotonicMilliseconds();
    const CQuoteSheetLayout layout = CurrentLayout();
    std::vector<Rect> cells;
    {
        std::lock_guard guard(GetLock());
        std::vector<int32_t> ended;
        for (auto it = m_flashingRows.begin(); it != m_flashingRows.end();) {
            const int32_t row = m_model.RowOfId(*it);
            CQuoteItem* item = GetRowItem(row);
            ended.clear();
            // ExpireFlashes stands before the test for a shown row because it does the work: the
            // other way round, flashes out of view would stay on.
            if (item != nullptr && item->ExpireFlashes(now, &ended) && layout.IsRowShown(row)) {
                for (const int32_t column : ended) cells.push_back(layout.CellRect(row, column));
            }
            // The iterator advances here and not in the loop's head, because erase already returns
            // the next one. The id of a deleted row has no item and is dropped as well.
            it = item != nullptr && item->HasFlashes() ? std::next(it) : m_flashingRows.erase(it);
        }
    }
    for (const Rect& cell : cells) {
        if (!cell.IsEmpty()) InvalidateRect(cell, false);
    }
}
