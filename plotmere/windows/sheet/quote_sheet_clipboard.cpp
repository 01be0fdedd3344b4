// Symbols through the clipboard and by drag and drop: Copy, Cut and Paste
// of the current row's symbol, and the sheet as a drop target (a row dragged
// within the sheet moves, any other text is pasted where it is dropped).
#include <optional>

#include "platform/ui/clipboard.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "plotmere/windows/sheet/symbol_text.h"

using namespace platform::ui;

void CQuoteSheetWnd::CopySymbol() {
    std::lock_guard guard(m_lock);
    const CQuoteItem* item = GetRowItem(m_currentRow);
    if (item == nullptr || !OpenClipboard(GetHandle())) return;
    EmptyClipboard();
    if (!item->GetSymbol().empty()) SetClipboardText(item->GetSymbol());
    CloseClipboard();
}

void CQuoteSheetWnd::CutSymbol() {
    const int32_t row = m_currentRow;
    if (GetRowItem(row) == nullptr) return;
    CopySymbol();
    m_currentRow = -1;
    DeleteRow(row);
}

void CQuoteSheetWnd::PasteSymbols() {
    if (!OpenClipboard(GetHandle())) return;
    const std::optional<std::string> text = GetClipboardText();
    CloseClipboard();
    if (!text) return;
    PutSymbols(*text, m_currentRow);
    m_currentRow = -1;
    UpdateScrollBars();
    Invalidate();
}

int32_t CQuoteSheetWnd::PutSymbols(const std::string& text, int32_t row) {
    const std::vector<std::string> symbols = SplitSymbolText(text);
    if (row < 0) row = GetRowCount();
    for (const std::string& symbol : symbols) row = SetRowSymbol(symbol.c_str(), row) + 1;
    return static_cast<int32_t>(symbols.size());
}

uint32_t CQuoteSheetWnd::OnDragOver(const DragData& data, uint32_t, Point client,
                                    uint32_t allowed) {
    const bool below = client.y >= CurrentLayout().HeaderBottom();
    return below && data.text && (allowed & kDropEffectCopy) != 0 ? kDropEffectCopy
                                                                  : kDropEffectNone;
}

bool CQuoteSheetWnd::OnDrop(const DragData& data, uint32_t effect, Point client) {
    if (effect != kDropEffectCopy) return false;
    const int32_t target = CurrentLayout().RowAt(client.y);
    if (m_mouseMode == kMouseRowDrag) {
        if (GetRowItem(m_clicked) == nullptr) return false;
        MoveRow(m_clicked, target);
        return true;
    }
    if (!data.text) return false;
    const bool put = PutSymbols(*data.text, target) > 0;
    m_currentRow = -1;
    UpdateScrollBars();
    Invalidate();
    return put;
}

// The row is taken out, then put back at the target when that is a row of
// what is left, else after empty rows that fill up to the row above it.
void CQuoteSheetWnd::MoveRow(int32_t row, int32_t target) {
    int32_t placed = 0;
    {
        std::lock_guard guard(m_lock);
        RowPtr moving = std::move(m_rows[static_cast<size_t>(row)]);
        m_rows.erase(m_rows.begin() + row);
        if (target >= 0 && target < GetRowCount()) {
            m_rows.insert(m_rows.begin() + target, std::move(moving));
            placed = target;
        } else {
            while (GetRowCount() < target - 1) {
                m_rows.push_back(NewRow());
                AddRowToColumns(*m_rows.back());
            }
            m_rows.push_back(std::move(moving));
            placed = GetRowCount() - 1;
        }
        RowsReordered();
    }
    m_currentRow = placed;
    Changed();
}
