#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window/window.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/scripting/column/script_column.h"
#include "plotmere/scripting/column/script_context.h"
#include "plotmere/windows/sheet/quote_sheet_wnd.h"
#include "zeb/fake/fake_adapter.h"

namespace column_kit {

// The frame a sheet lives in.
class Frame final : public platform::ui::Window {
public:
    ~Frame() override { DestroyWindow(); }
};

// A quote sheet in a frame over the fake adapter and a test router whose
// series the test fills, with the script column maker installed: rows take
// symbols with complete quotes, script columns take the texts the tests
// give, and the posted notices are delivered when the test pumps.
class ScriptColumnTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A script column running the text appended to the sheet, for the rows
    // that take a symbol from now on.
    CScriptColumn& AddScriptColumn(const std::string& text, const std::string& title = "Script");
    // The symbol's complete quote: last trade, yesterday's close and the high.
    static void Quote(const std::string& symbol, double trade, double yesterday);
    // Puts the symbol into the row and delivers what follows (the quote's
    // notices run the row).
    void SetRow(int32_t row, const std::string& symbol);
    // A new last trade for the symbol, told to every quote of it on a feed
    // thread, then delivered.
    void Trade(const std::string& symbol, double trade);
    // Fills the symbol's series of that interval, as the router made it for
    // the script columns' requests, with closes first .. first + count - 1
    // (one a day), and tells its clients.
    void Serve(const std::string& symbol, int32_t interval, int32_t count, double first = 10.0);
    // Fills a catalogue array of the symbol's series of that interval with
    // one value a bar and tells its clients the series was reloaded.
    void ServeArray(const std::string& symbol, int32_t interval, const std::string& name,
                    double value);
    void Pump();

    // The cell's text; "" when the column gives none.
    std::string Text(const CQuoteColumn& column, int32_t row) const;
    CQuoteItem& Row(int32_t row) const { return *sheet->GetRowItem(row); }
    CScriptContext& Runner(const CScriptColumn& column, int32_t row) const;

    TestSeriesRouter router;
    Frame frame;
    std::unique_ptr<CQuoteSheetWnd> sheet;
    dialogs::testing::ScriptedDialogService dialogs;
    dialogs::testing::DialogServiceScope dialogScope{dialogs};
};

}  // namespace column_kit
