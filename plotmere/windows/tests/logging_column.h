/*
 * Stands in for a real quote column in sheet tests. Calls that tell the column about a row end up
 * as lines in a log owned by the test, so one log shared by several columns shows the order across
 * them. What it returns is read from public fields at the moment of the call, so a test can change
 * an answer between two steps.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window_handle.h"
#include "plotmere/windows/quotes/quote_column.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace sheet_testing {

namespace ui = platform::ui;

// A column that logs what the sheet tells it, by row id, and answers as
// told: the notice and recalculation results, a change of field, a colour.
class LoggingColumn final : public CQuoteColumn {
public:
    // The log is kept by reference and must outlive the column.
    explicit LoggingColumn(std::vector<std::string>& log, int32_t typeId = 2)
        : CQuoteColumn({.typeId = typeId}), m_log(log) {
        SetTitle("Log");
    }

    int GetText(const CQuoteItem& item, std::string& text) const override {
        // The prefix marks the text as this column's own; a row without a symbol gives an empty
        // text and 0.
        text = item.GetSymbol().empty() ? "" : "L:" + item.GetSymbol();
        return text.empty() ? 0 : 1;
    }
    int FieldChanged(const CQuoteItem&) const override { return fieldChanged; }
    void AddRow(CQuoteItem& item) override { Log("AddRow", item); }
    void RemoveRow(CQuoteItem& item) override { Log("RemoveRow", item); }
    void RemoveAllRows() override { m_log.push_back("RemoveAllRows"); }
    void OnRowDeleted(const CQuoteItem& item) override { Log("OnRowDeleted", item); }
    int Recalc(CQuoteItem& item) override {
        Log("Recalc", item);
        return recalc;
    }
    int RecalcOnBar(CQuoteItem& item) override {
        Log("RecalcOnBar", item);
        return recalc;
    }
    int OnSeriesLoaded(CQuoteItem& item, CDataSeries* s) override {
        return Notice("Loaded", item, s == item.GetSeries());
    }
    int OnBarChanged(CQuoteItem& item, CDataSeries* s) override {
        return Notice("BarChanged", item, s == item.GetSeries());
    }
    int OnSeriesReloaded(CQuoteItem& item, CDataSeries* s) override {
        return Notice("Reloaded", item, s == item.GetSeries());
    }
    int OnSeriesNotice9(CQuoteItem& item, ui::LPARAM value) override {
        return Notice("Notice9", item, value == item.GetQuoteHandle());
    }
    int OnSeriesNotice10(CQuoteItem& item, ui::LPARAM value) override {
        return Notice("Notice10", item, value == item.GetQuoteHandle());
    }
    void GetCellColors(const CQuoteItem&, int32_t& text, int32_t& cell) const override {
        text = conditionText;
        cell = conditionCell;
    }

    int fieldChanged = 0;
    int recalc = 1;
    int32_t conditionText = -1;
    int32_t conditionCell = -1;

private:
    void Log(const char* what, const CQuoteItem& item) {
        // The line shows what the row held at the time of the call, such as "RemoveRow XYZ handle
        // series" or, once its quote and series are gone, "RemoveRow XYZ". This lets a test check
        // the order of releasing and telling.
        m_log.push_back(std::string(what) + " " + item.GetSymbol() +
                        (item.GetQuoteHandle() != 0 ? " handle" : "") +
                        (item.GetSeries() != nullptr ? " series" : ""));
    }
    // Answers only for its own row's series or quote.
    int Notice(const char* what, const CQuoteItem& item, bool mine) {
        if (!mine) return 0;
        Log(what, item);
        return 1;
    }

    std::vector<std::string>& m_log;
};

}  // namespace sheet_testing
