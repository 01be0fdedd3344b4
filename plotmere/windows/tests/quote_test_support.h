#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/core/conditions/level_set.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/windows/quotes/column_dialogs.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/quotes/quote_rows.h"
#include "zeb/fake/fake_adapter.h"

// Given to each row made here as its window; these helpers create no window for it.
inline constexpr platform::ui::WindowHandle kOwner = 77;

// Rows of a grid in shown order, owning their items.
class TestGrid : public IQuoteRows {
public:
    // The item is held by pointer, so the returned reference stays good when later calls grow the
    // vector. It joins the grid before SetSymbol runs, and it keeps the grid's address, so the
    // grid must not move while it has rows.
    CQuoteItem& AddRow(const std::string& symbol = {}) {
        rows.push_back(std::make_unique<CQuoteItem>(kOwner, this));
        rows.back()->SetSymbol(symbol);
        return *rows.back();
    }
    int32_t GetRowCount() const override { return static_cast<int32_t>(rows.size()); }
    CQuoteItem* GetRowItem(int32_t row) const override {
        // With two rows, -1 and 2 both give null; the sign is tested before the cast to size_t.
        return row >= 0 && row < GetRowCount() ? rows[static_cast<size_t>(row)].get() : nullptr;
    }

    std::vector<std::unique_ptr<CQuoteItem>> rows;
};

// Records the releases a row makes; hands out nothing.
class RecordingRouter : public ISeriesRouter {
public:
    CDataSeries* GetSeries(const std::string&, int32_t, int32_t, int32_t, int32_t,
                           platform::ui::WindowHandle, bool) override {
        // Callers get no series from here, so a series logged below has come from the test itself.
        return nullptr;
    }
    void ReleaseSeries(CDataSeries* series, platform::ui::WindowHandle client) override {
        // Logs the pointer without freeing or reading the series.
        released.emplace_back(series, client);
    }
    void RequestFieldValues(CDataSeries*, int32_t, const std::vector<std::string>&) override {}

    std::vector<std::pair<CDataSeries*, platform::ui::WindowHandle>> released;
};

// Answers the column dialogs with a script: what the user picks, and the
// result; remembers what the dialog was shown.
class ScriptedColumnDialogs : public CColumnDialogs {
public:
    // Installed for its own lifetime. The destructor installs null, not the previous dialogs, so
    // two of these must not overlap.
    ScriptedColumnDialogs() { SetColumnDialogs(this); }
    ~ScriptedColumnDialogs() override { SetColumnDialogs(nullptr); }

    int RunColumnDialog(platform::ui::WindowHandle owner, int32_t& formatIndex,
                        int32_t& alignmentIndex, CLevelSet& conditions) override {
        // The arguments are in-out, so what was shown is copied before the picks overwrite it.
        shownOwner = owner;
        shownFormatIndex = formatIndex;
        shownAlignmentIndex = alignmentIndex;
        shownConditionCount = conditions.GetCount();
        // A negative pick leaves the value as shown, while 0 is a real pick. The picks are written
        // whatever `result` is, even for a cancel.
        if (pickFormatIndex >= 0) formatIndex = pickFormatIndex;
        if (pickAlignmentIndex >= 0) alignmentIndex = pickAlignmentIndex;
        if (addCondition)
            conditions.Add(CValueCondition(CValueCondition::kGreater, 1.0, 0, 0xABCDEF));
        return result;
    }
    int RunUserColumnDialog(platform::ui::WindowHandle owner, std::string& title,
                            int32_t& alignmentIndex) override {
        shownOwner = owner;
        shownTitle = title;
        shownAlignmentIndex = alignmentIndex;
        // Empty means no pick, so this script can't clear a title.
        if (!pickTitle.empty()) title = pickTitle;
        if (pickAlignmentIndex >= 0) alignmentIndex = pickAlignmentIndex;
        return result;
    }

    int result = kIdOk;
    int32_t pickFormatIndex = -1;
    int32_t pickAlignmentIndex = -1;
    bool addCondition = false;
    std::string pickTitle;

    platform::ui::WindowHandle shownOwner = 0;
    // Stays until a dialog runs, which tells "not shown" from a shown index such as 0 or -1.
    int32_t shownFormatIndex = -100;
    int32_t shownAlignmentIndex = -100;
    int32_t shownConditionCount = -1;
    std::string shownTitle;
};

// A fresh fake adapter per test, and rows whose quotes it serves.
class FakeQuoteTest : public ::testing::Test {
protected:
    // Reset on both sides, so a test neither sees earlier quotes nor leaves its own behind.
    void SetUp() override { zebfake::Reset(); }
    void TearDown() override { zebfake::Reset(); }

    // A complete quote of the symbol with the given fields, and a row holding
    // a handle of it.
    std::unique_ptr<CQuoteItem> RowWithQuote(const std::string& symbol,
                                             const std::map<int32_t, double>& values,
                                             const std::string& name = "XYZ Corp",
                                             const std::map<int32_t, std::string>& texts = {}) {
        zebfake::QuoteData data;
        data.name = name;
        data.values = values;
        data.texts = texts;
        // Completed before Create below, so the new handle is of a symbol that already has its
        // data.
        zebfake::CompleteQuote(symbol, data);
        auto row = std::make_unique<CQuoteItem>(kOwner);
        row->SetSymbol(symbol);
        row->SetQuote(feed::Quote::Create(symbol, nullptr, 0));
        return row;
    }
};
