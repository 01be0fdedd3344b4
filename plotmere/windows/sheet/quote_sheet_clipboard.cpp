// Symbols through the clipboard and by drag and drop: Copy, Cut and Paste
// of the current row's symbol, and the sheet as a drop target (a row dragged
// within the sheet moves, any other text is pasted where it is dropped).
#include <optional>

#include "platform/ui/clipboard.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"

using namespace platform::ui;

void CQuoteSheetWnd::CopySymbol() {
    std::lock_guard guard(GetLock());
    const CQuoteItem* item = GetRowItem(m_currentRow);
    // The row is tested first, so the clipboard is neither opened nor emptied when there is
    // nothing to copy.
    if (item == nullptr || !OpenClipboard(GetHandle())) return;
    EmptyClipboard();
    if (!item->GetSymbol().empty()) SetClipboardText(item->GetSymbol());
    CloseClipboard();
}

void CQuoteSheetWnd::CutSymbol() {
    // Kept aside because the current row is reset before the deletion, while CopySymbol still
    // needs it set.
    const int32_t row = m_currentRow;
    if (GetRowItem(row) == nullptr) return;
    CopySymbol();
    m_currentRow = -1;
    DeleteRow(row);
}

void CQuoteSheetWnd::PasteSymbols() {
    if (!OpenClipboard(GetHandle())) return;
    const std::optional<std::string> text = GetClipboardText();
    // The text is held separately by now, so other programs get the clipboard back before the
    // sheet changes.
    CloseClipboard();
    if (!text) return;
    PutSymbols(*text, m_currentRow);
    m_currentRow = -1;
    UpdateScrollBars();
    Invalidate();
}

int32_t CQuoteSheetWnd::PutSymbols(const std::string& text, int32_t row) {
    const int32_t put = m_model.PutSymbols(text, row);
    // Only symbols really put count as a change; text that yields none doesn't.
    if (put > 0) Changed();
    return put;
}

uint32_t CQuoteSheetWnd::OnDragOver(const DragData& data, uint32_t, Point client,
                                    uint32_t allowed) {
    // The header takes no drops. The allowed effects are a bit mask, and copy is the only one the
    // sheet answers with, even for a row moved within it.
    const bool below = client.y >= CurrentLayout().HeaderBottom();
    return below && data.text && (allowed & kDropEffectCopy) != 0 ? kDropEffectCopy
                                                                  : kDropEffectNone;
}

bool CQuoteSheetWnd::OnDrop(const DragData& data, uint32_t effect, Point client) {
    if (effect != kDropEffectCopy) return false;
    const int32_t target = CurrentLayout().RowAt(client.y);
    // Tested before the text: OnDragOver accepts only drags with text, so a dragged row has some
    // too and would otherwise be pasted as a second copy.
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

void CQuoteSheetWnd::MoveRow(int32_t row, int32_t target) {
    // The model answers with the row to make current, as a move shifts the rows in between.
    m_currentRow = m_model.MoveRow(row, target);
    Changed();
}
