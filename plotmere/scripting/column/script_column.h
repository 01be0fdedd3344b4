#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plotmere/scripting/engine/script_engine.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/rows_by_subject.h"

class CScriptContext;

// The script column (kind 8): every row's cell computed by one user script,
// each row by a runner of its own (CScriptContext) with its own engine
// instance, cell and data. Cells format themselves (the runner's decimals),
// right-aligned.
//
// The sheet calls the column under its lock: on the interface thread for
// everything that runs scripts, and on the feed's thread for FieldChanged
// and RecalcOnBar, which never runs a script there (a quote update reaches
// the rows through the posted notice, OnSeriesNotice10, instead).
//
// A row's runner is found by its row id in constant time, and the column
// names the rows whose runners hear a series or a quote, so a notice costs
// what its rows cost whatever the sheet's size. A run that ends at the
// engine's statement or memory bound ends the text's runs for every row: the
// others would spend a whole bound each to the same end. Until the text
// changes, every row shows "Err" and runs nothing.
class CScriptColumn final : public CQuoteColumn {
public:
    static constexpr int32_t kTagText = 322;

    // A column of the owner window, which hears its rows' series notices,
    // running the text (empty: the default script). Asks for the program's
    // script type library. The thread that makes it is the interface thread.
    // The rows' instances run on the engine.
    CScriptColumn(platform::ui::WindowHandle owner, std::string_view text,
                  ScriptEngine& engine = DefaultScriptEngine());
    // Deletes every runner.
    ~CScriptColumn() override;

    // { base group, 322 the text (a protected text complemented after its
    // marker) }. Loading skips unknown items and keeps the text when none is
    // stored; runners made afterwards run the loaded text.
    void Load(CTaggedFile& file) override;
    void Save(CTaggedFile& file) const override;
    // The runner's cell text: "Err" after an error (any row's run at a
    // bound included), its text, or its value in its decimals; 0 (no text)
    // otherwise or without a runner.
    int GetText(const CQuoteItem& item, std::string& text) const override;
    // 0 without a runner, after an error or without a value.
    int GetValue(const CQuoteItem& item, double& value) const override;
    // 1 once for every change of the row's cell; safe on the feed's thread.
    int FieldChanged(const CQuoteItem& item) const override;
    // A new runner for the row; a row whose data is there runs at once.
    void AddRow(CQuoteItem& item) override;
    // The row's runner is taken out of the list before it is deleted, so no
    // dead row's runner stays listed whatever its deletion does.
    void RemoveRow(CQuoteItem& item) override;
    void RemoveAllRows() override;
    // The quote-script editor on the text and title (a protected text shown
    // locked and given back as it was); on OK both are taken back. 1 on OK,
    // else 0.
    int EditProperties(platform::ui::WindowHandle owner) override;
    // Runs the row (CScriptContext::Run).
    int Recalc(CQuoteItem& item) override;
    // Calculate alone on the interface thread; 0 on any other thread.
    int RecalcOnBar(CQuoteItem& item) override;
    // The row's subscriptions of the series: 1 when one of its sources took
    // it (loaded, bars changed, reloaded).
    int OnSeriesLoaded(CQuoteItem& item, CDataSeries* series) override;
    int OnBarChanged(CQuoteItem& item, CDataSeries* series) override;
    int OnSeriesReloaded(CQuoteItem& item, CDataSeries* series) override;
    // Quote complete and quote update: 1 when the quote handle is one of the
    // row's runner's.
    int OnSeriesNotice9(CQuoteItem& item, platform::ui::LPARAM value) override;
    int OnSeriesNotice10(CQuoteItem& item, platform::ui::LPARAM value) override;
    // The rows whose runners subscribed the series (shown or awaited) or
    // hold the quote.
    void AddRowsHearingSeries(const CDataSeries* series,
                              std::vector<uint64_t>& rowIds) const override;
    void AddRowsHearingQuote(uint32_t quote, std::vector<uint64_t>& rowIds) const override;
    // The runner's colours, -1 and -1 without one.
    void GetCellColors(const CQuoteItem& item, int32_t& textColor,
                       int32_t& cellColor) const override;

    const std::string& GetScriptText() const { return m_text; }
    // Used by runners made afterwards; the text runs again after a run at a
    // bound.
    void SetScriptText(std::string text);
    platform::ui::WindowHandle GetOwner() const { return m_owner; }
    ScriptEngine& GetEngine() const { return m_engine; }
    // The row's runner; null when it has none. Constant time.
    CScriptContext* FindRunner(const CQuoteItem& item) const;
    int32_t GetRunnerCount() const { return static_cast<int32_t>(m_runners.size()); }

    // A runner's run of the text ended at the engine's statement or memory
    // bound: no row runs the text again until it changes, and every cell
    // shows "Err" (the owner repaints).
    void OnLimitReached();
    bool IsLimitReached() const { return m_limitReached; }

private:
    // After a call into the runner: the series and quotes it hears now.
    void Relist(const CScriptContext& runner);

    const platform::ui::WindowHandle m_owner;
    ScriptEngine& m_engine;
    std::string m_text;
    bool m_limitReached = false;
    // In the order made; found by row id through m_runnerOfRow.
    std::vector<std::unique_ptr<CScriptContext>> m_runners;
    std::unordered_map<uint64_t, CScriptContext*> m_runnerOfRow;
    RowsBySubject<const CDataSeries*> m_seriesHeard;
    RowsBySubject<uint32_t> m_quotesHeard;
};

// The column factory's maker for kind 8, which the program installs at
// start-up (SetScriptColumnMaker).
std::unique_ptr<CQuoteColumn> MakeScriptColumn(platform::ui::WindowHandle owner,
                                               std::string_view text);
