#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "enable/automation/automation_types.h"
#include "enable/automation/face.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/scripting/engine/script_instance.h"
#include "plotmere/scripting/engine/script_instance_host.h"
#include "plotmere/scripting/functions/script_indicator_functions.h"
#include "plotmere/scripting/functions/script_source_host.h"
#include "plotmere/scripting/functions/script_sources.h"

class CDataSeries;
class CQuoteItem;
class CScriptColumn;

// The runner of one row of a script column, the script context (interface
// IQuote, coclass Quote): the row's engine instance, whose global object it
// is, with the cell it computes (value, decimals, colours, text) and the
// data the row's script made (sources over the row symbol's daily prices
// and other series, and live quotes). Its members are the function library
// column scripts call unqualified: the cell's setters and getters, the
// indicator functions on the row's data, averages and window functions at
// the sources' last bars, quotes, catalogue values and the row's other
// columns.
//
// Scripts run on the interface thread only, under the sheet's lock; the
// feed's thread reads nothing here but the changed flag.
class CScriptContext final : public ScriptIndicatorFunctions,
                             public ScriptInstanceHost,
                             private ScriptSourceHost {
public:
    static const enable::ClassInfo& AutomationClass();

    // For the row as it is now (its symbol and live quote); the column gives
    // the text and the owner window, which hears the series notices.
    CScriptContext(CScriptColumn& column, const CQuoteItem& row);
    // Closes the instance, deletes the sources (giving up their series),
    // releases the quotes it made and detaches every object scripts hold.
    ~CScriptContext() override;
    CScriptContext(const CScriptContext&) = delete;
    CScriptContext& operator=(const CScriptContext&) = delete;

    // Runs the row: without an instance (and no error) opens one with the
    // column's text and runs Initialize; then, unless the row has an error
    // or a quote or source still loading, every source on its last bar and
    // Calculate. 1 when the run changed the cell, else 0. After a run of the
    // column's text ended at a bound (this row's or another's) nothing runs
    // and the row has an error.
    int32_t Run(const CQuoteItem& row);
    // Calculate alone, for an instance that is open without error and data
    // that is all there; 0 otherwise. 1 when it changed the cell.
    int32_t RunCalculate(const CQuoteItem& row);

    // The series notices (0x81F5) of the row's subscriptions: 1 when one of
    // the sources took the series (the row wants a run), else 0.
    int32_t OnSeriesLoaded(CDataSeries* series);
    int32_t OnSeriesUpdated(CDataSeries* series);
    int32_t OnSeriesReloaded(CDataSeries* series);
    // Whether the handle is one of the runner's quotes (the row's own among
    // them).
    bool HoldsQuote(std::uint32_t handle) const;
    // Appends the series its subscriptions show or await and the handles of
    // its quotes: what its notices come for.
    void ListHeard(std::vector<const CDataSeries*>& series,
                   std::vector<std::uint32_t>& quotes) const;

    // The cell: "Err" after an error, else the text when there is one, else
    // the value in the decimals' format (nothing when it has none).
    bool GetCellText(std::string& text) const;
    // False after an error or without a value.
    bool GetCellValue(double& value) const;
    std::int32_t GetTextColorRef() const { return m_textColor; }
    std::int32_t GetCellColorRef() const { return m_cellColor; }
    // True once for every change of what the cell shows, on any thread.
    bool TakeChanged() { return m_changed.exchange(false); }
    bool HasError() const { return m_error; }
    std::uint64_t GetRowId() const { return m_rowId; }
    const ScriptInstance& Instance() const { return m_instance; }
    int32_t GetSourceCount() const { return m_sources.GetCount(); }
    int32_t GetQuoteCount() const { return static_cast<int32_t>(m_quotes.size()); }

    // ScriptInstanceHost.
    enable::ObjectRef ScriptFunctionObject() override { return m_face.Get(); }
    // A runtime error: the cell turns white on red.
    void SetErrorColors(platform::ui::COLORREF text, platform::ui::COLORREF cell) override;

    // --- The function library (IQuote) ---
    // A value other than the one stored marks the cell changed.
    void SetValue(double value);
    double GetValue() const { return m_value; }
    // Decimals of the cell: a format code of the value formatter (0 to 10
    // places, 100 to 104 percentages ...).
    void SetDecimal(std::int16_t decimals);
    std::int16_t GetDecimal() const { return m_decimals; }
    // COLORREF; -1 (COLOR_IGNORE) the sheet's own.
    void SetTextColor(enable::Color color);
    enable::Color GetTextColor() const { return {static_cast<std::uint32_t>(m_textColor)}; }
    void SetCellColor(enable::Color color);
    enable::Color GetCellColor() const { return {static_cast<std::uint32_t>(m_cellColor)}; }
    // Src's average into Dest (computed from Dest's last bar on, as far as
    // Src reaches) and Dest's last valid value; INVALID when Dest is no field
    // a script may write or Src names no field.
    double CalcMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                  std::int16_t offset);
    double CalcEMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t offset);
    double CalcWMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t offset);
    double CalcAMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t fast, std::int16_t slow);
    // Over the Length values of Src ending at its last bar - Offset: the
    // sample standard deviation, the sum, the largest and the smallest;
    // INVALID when Src names no field or there are too few values.
    double CalcStdDev(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length);
    double Sum(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length);
    double Max(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length);
    double Min(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length);
    // "*" or an empty text: the row's own quote. Another symbol: a live quote
    // of it, made once (asked for again, the same object) and told to the
    // sheet like its rows' quotes, so its updates run the row; Nothing when
    // the feed has no such symbol.
    enable::ObjectRef Quote(const std::string& symbol);
    // The catalogue value Name (Nothing when the catalogue has none) of the
    // symbol ("*" or empty: the row's) from its second daily series (two
    // bars); the same object for the same request.
    enable::ObjectRef QQuenlor(const std::string& name, const std::string& symbol);
    // Another column's value in this row: a text names the column by its
    // title, an integral number (Byte, Integer or Long) by its position from
    // 1; the sheet's answer for a position or title it hasn't (no value).
    // Anything else gives INVALID.
    double GetCol(const enable::Variant& column);
    // Shown in place of the value while not empty.
    void SetText(const std::string& text);

private:
    // ScriptSourceHost: the row's symbol at the daily interval.
    ScriptSources& Sources() override { return m_sources; }
    CSeriesSubscriber& Subscriber() override { return m_subscriber; }
    // Made on first use: a price source of the row's daily series.
    CScriptSource* OwnPrices() override;
    std::string OwnSymbol() const override { return m_symbol; }
    int32_t OwnInterval() const override;
    // With the symbol's session window and its interval's default bar count.
    void RequestSeries(const std::string& symbol, int32_t interval,
                       int32_t subscriptionId) override;

    struct QuoteEntry {
        std::string symbol;
        enable::ObjectRef object;
    };

    // Opens and loads the instance and runs Initialize; false on an error.
    bool Start();
    // Runs a sub; an error the run reported stays with the row. The arrays
    // the run's sources added are asked of the server.
    void RunSub(std::string_view sub);
    // A quote or source still waiting for its data.
    bool IsWaiting() const;
    // When the column's text ended at a bound: the row takes the error
    // without running; whether it did (the cell shows "Err" now).
    bool StoppedByColumn();
    // Every source on its last bar, Calculate, and whether the cell changed.
    int32_t Calculate();
    double Average(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t offset, int32_t type);
    // The series notices' subscriptions (left by the subscriber in GetIds),
    // each to every source; whether any took it.
    template <class Notice>
    int32_t ToSources(Notice notice);
    void MarkChanged() { m_changed.store(true); }

    CScriptColumn& m_column;
    const CQuoteItem* m_row;
    const std::uint64_t m_rowId;
    const std::string m_symbol;
    ScriptInstance m_instance;
    bool m_error = false;
    std::atomic<bool> m_changed{false};
    double m_value;
    std::int16_t m_decimals = 4;
    std::int32_t m_textColor = -1;
    std::int32_t m_cellColor = -1;
    std::string m_text;
    // Before the sources, which give their subscriptions up through it.
    CSeriesSubscriber m_subscriber;
    ScriptSources m_sources;
    CScriptSource* m_ownPrices = nullptr;
    // The row's own quote first (borrowed), then those the script made.
    std::vector<QuoteEntry> m_quotes;
    // Last, so the face detaches before anything else of the runner goes.
    enable::FaceHolder<CScriptContext> m_face{*this};
};
