/*
 * Computes the cells of a quote sheet column by script: AddRow makes a runner for a row,
 * recalculations and series notices drive it, and the cell getters read its result. After calls
 * that can change what a runner listens to, Relist refreshes two indexes from series and quotes to
 * row ids, which name the rows a notice concerns. m_runners owns the runners and m_runnerOfRow
 * points at them, so the two must change together.
 */
#include "plotmere/scripting/column/script_column.h"

#include <algorithm>
#include <utility>

#include "platform/ui/window/invalidate.h"
#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/feed/quote.h"
#include "plotmere/scripting/column/script_context.h"
#include "plotmere/scripting/engine/script_type_library.h"
#include "plotmere/scripting/script_prelude.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace {

constexpr QuoteColumnTraits kTraits{.typeId = 8, .formatCode = -1, .alignment = kAlignRight};

// A row with a symbol whose quote has come (or that the feed gave no quote)
// can run; the others run when their quote's notice arrives.
bool IsReady(const CQuoteItem& item) {
    if (item.GetSymbol().empty()) return false;
    const uint32_t quote = item.GetQuoteHandle();
    return quote == 0 || feed::QuoteFields(quote).IsComplete();
}

}  // namespace

// An empty text is replaced by the default script here only; SetScriptText stores an empty string
// as it is.
CScriptColumn::CScriptColumn(platform::ui::WindowHandle owner, std::string_view text,
                             ScriptEngine& engine)
    : CQuoteColumn(kTraits),
      m_owner(owner),
      m_engine(engine),
      m_text(text.empty() ? kDefaultScriptText : text) {
    RequestScriptTypeLibrary();
}

CScriptColumn::~CScriptColumn() {
    // Runners hold on to this column, so they go while its members are all alive. Left to member
    // destruction, the indexes and the map, declared later, would be gone before them.
    RemoveAllRows();
}

CScriptContext* CScriptColumn::FindRunner(const CQuoteItem& item) const {
    const auto found = m_runnerOfRow.find(item.GetRowId());
    return found == m_runnerOfRow.end() ? nullptr : found->second;
}

// Changes the text and the flag alone: no runner is run or rebuilt and nothing is repainted here.
void CScriptColumn::SetScriptText(std::string text) {
    m_text = std::move(text);
    m_limitReached = false;
}

void CScriptColumn::OnLimitReached() {
    // Further calls return at once until the text is set again, so one repaint serves however many
    // rows reach the bound.
    if (m_limitReached) return;
    m_limitReached = true;
    platform::ui::InvalidateRect(m_owner, std::nullopt, false);
}

// Files the runner's current series and quotes under its row id. A caller that skipped this would
// leave the two AddRowsHearing methods answering from an earlier state.
void CScriptColumn::Relist(const CScriptContext& runner) {
    std::vector<const CDataSeries*> series;
    std::vector<uint32_t> quotes;
    runner.ListHeard(series, quotes);
    m_seriesHeard.Set(runner.GetRowId(), std::move(series));
    m_quotesHeard.Set(runner.GetRowId(), std::move(quotes));
}

void CScriptColumn::AddRowsHearingSeries(const CDataSeries* series,
                                         std::vector<uint64_t>& rowIds) const {
    m_seriesHeard.Find(series, rowIds);
}

void CScriptColumn::AddRowsHearingQuote(uint32_t quote, std::vector<uint64_t>& rowIds) const {
    m_quotesHeard.Find(quote, rowIds);
}

// Record.

void CScriptColumn::Save(CTaggedFile& file) const {
    file.BeginGroup();
    // The base class's part comes first inside the group, the order in which Load reads it.
    CQuoteColumn::Save(file);
    // Works on a copy, because the inversion changes the string in place and m_text must stay
    // usable.
    std::string stored = m_text;
    InvertAfterPrefix(stored, kProtectedMarker);
    file.WriteLongString(kTagText, stored);
    file.EndGroup();
}

void CScriptColumn::Load(CTaggedFile& file) {
    file.BeginGroup();
    CQuoteColumn::Load(file);
    while (const CTaggedItem* item = file.ReadItem()) {
        if (item->GetTag() != kTagText || !item->GetText()) continue;
        std::string text(item->GetTextBytes());
        // Complementing twice restores a byte, so the call that hid the text in Save also reveals
        // it: 0x41 is stored as 0xBE and comes back as 0x41.
        InvertAfterPrefix(text, kProtectedMarker);
        // If the group holds several text items, the last one stands.
        SetScriptText(std::move(text));
    }
    file.EndGroup();
}

// Cells.

int CScriptColumn::GetText(const CQuoteItem& item, std::string& text) const {
    const CScriptContext* runner = FindRunner(item);
    if (runner == nullptr) return 0;
    // Tested before the runner is asked, so a row whose own last run succeeded shows the error
    // too.
    if (m_limitReached) {
        text = "Err";
        return 1;
    }
    return runner->GetCellText(text) ? 1 : 0;
}

int CScriptColumn::GetValue(const CQuoteItem& item, double& value) const {
    const CScriptContext* runner = FindRunner(item);
    return runner && !m_limitReached && runner->GetCellValue(value) ? 1 : 0;
}

int CScriptColumn::FieldChanged(const CQuoteItem& item) const {
    CScriptContext* runner = FindRunner(item);
    return runner && runner->TakeChanged() ? 1 : 0;
}

void CScriptColumn::GetCellColors(const CQuoteItem& item, int32_t& textColor,
                                  int32_t& cellColor) const {
    const CScriptContext* runner = FindRunner(item);
    textColor = runner ? runner->GetTextColorRef() : -1;
    cellColor = runner ? runner->GetCellColorRef() : -1;
}

// Rows.

void CScriptColumn::AddRow(CQuoteItem& item) {
    // A second runner would overwrite the map entry and leave the first in m_runners where no
    // lookup finds it.
    if (FindRunner(item)) return;
    m_runners.push_back(std::make_unique<CScriptContext>(*this, item));
    // The runner sits on the heap behind its unique_ptr, so this reference and the map's pointer
    // stay valid when the vector grows.
    CScriptContext& runner = *m_runners.back();
    // Entered before the first run, so FindRunner already answers for this row while its script
    // runs.
    m_runnerOfRow[runner.GetRowId()] = &runner;
    if (IsReady(item)) runner.Run(item);
    Relist(runner);
}

void CScriptColumn::RemoveRow(CQuoteItem& item) {
    const uint64_t id = item.GetRowId();
    const auto listed = m_runnerOfRow.find(id);
    if (listed == m_runnerOfRow.end()) return;
    // Copied out first, as erasing the entry invalidates the iterator.
    const CScriptContext* runner = listed->second;
    m_runnerOfRow.erase(listed);
    m_seriesHeard.Drop(id);
    m_quotesHeard.Drop(id);
    const auto found = std::find_if(m_runners.begin(), m_runners.end(),
                                    [runner](const auto& made) { return made.get() == runner; });
    // Holds the runner until the function returns, when the list, the map and both indexes have
    // already dropped it.
    const std::unique_ptr<CScriptContext> gone = std::move(*found);
    m_runners.erase(found);
}

// Popping one at a time fixes the order of deletion, which a vector's own destructor does not
// promise.
void CScriptColumn::RemoveAllRows() {
    // Out of the list first, then deleted, the last made first.
    std::vector<std::unique_ptr<CScriptContext>> gone = std::exchange(m_runners, {});
    m_runnerOfRow.clear();
    m_seriesHeard.Clear();
    m_quotesHeard.Clear();
    while (!gone.empty()) gone.pop_back();
}

// Running.

int CScriptColumn::Recalc(CQuoteItem& item) {
    CScriptContext* runner = FindRunner(item);
    if (runner == nullptr || !IsReady(item)) return 0;
    const int changed = runner->Run(item);
    Relist(*runner);
    return changed;
}

// The sheet asks this on the feed's thread for every quote update; the
// engine runs on the interface thread only, where the update arrives again
// as a posted notice.
int CScriptColumn::RecalcOnBar(CQuoteItem& item) {
    // Comes before the lookup, so the feed's thread leaves without touching the runner or the
    // indexes.
    if (!OnInterfaceThread()) return 0;
    CScriptContext* runner = FindRunner(item);
    if (runner == nullptr) return 0;
    const int changed = runner->RunCalculate(item);
    Relist(*runner);
    return changed;
}

// This and the next two handlers work alike: the runner decides whether the series is one of its
// own, and the row is relisted even when it answers 0.
int CScriptColumn::OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) {
    CScriptContext* runner = FindRunner(item);
    if (runner == nullptr) return 0;
    const int taken = runner->OnSeriesLoaded(series);
    Relist(*runner);
    return taken;
}

int CScriptColumn::OnBarChanged(CQuoteItem& item, CDataSeries* series) {
    CScriptContext* runner = FindRunner(item);
    if (runner == nullptr) return 0;
    const int taken = runner->OnSeriesUpdated(series);
    Relist(*runner);
    return taken;
}

int CScriptColumn::OnSeriesReloaded(CQuoteItem& item, CDataSeries* series) {
    CScriptContext* runner = FindRunner(item);
    if (runner == nullptr) return 0;
    const int taken = runner->OnSeriesReloaded(series);
    Relist(*runner);
    return taken;
}

int CScriptColumn::OnSeriesNotice9(CQuoteItem& item, platform::ui::LPARAM value) {
    const CScriptContext* runner = FindRunner(item);
    // The notice carries the quote handle in its value. This only tells whether the row is
    // concerned; no script runs here.
    return runner && runner->HoldsQuote(static_cast<uint32_t>(value)) ? 1 : 0;
}

int CScriptColumn::OnSeriesNotice10(CQuoteItem& item, platform::ui::LPARAM value) {
    return OnSeriesNotice9(item, value);
}

// Properties.

int CScriptColumn::EditProperties(platform::ui::WindowHandle) {
    CDlgScriptEditor dialog;
    ScriptEditorValues& values = dialog.Values();
    values.title = GetTitle();
    // The editor locks a protected text itself and gives it back on OK.
    values.text = m_text;
    // A column has no chart to be drawn on.
    values.displayOnMainChart = 0;
    // The dialog works on copies of title and text, so leaving it any other way changes nothing.
    if (dialog.DoModal() != dialogs::kIdOk) return 0;
    SetTitle(values.title);
    // Also lifts the stop set by OnLimitReached, even when the text comes back the same. Existing
    // runners are not run here; the result 1 tells the caller that OK was chosen.
    SetScriptText(values.text);
    return 1;
}

std::unique_ptr<CQuoteColumn> MakeScriptColumn(platform::ui::WindowHandle owner,
                                               std::string_view text) {
    return std::make_unique<CScriptColumn>(owner, text);
}
