// The preset script columns of the quote sheet's Fields menu, over a
// catalogue and a server that fills the catalogue's arrays.
#include <gtest/gtest.h>

#include <string>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/scripting/tests/script_column_support.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/preset_script_columns.h"

using namespace column_kit;

namespace {

class PresetColumns : public ScriptColumnTest {
protected:
    void SetUp() override {
        ScriptColumnTest::SetUp();
        for (const char* key : {"SharesShort", "RealFloat", "ShortRatio", "PriorShortRatio",
                                "ShortRank", "PriorShortRank", "PriorSharesShort"}) {
            DataTypeEntry entry;
            entry.key = key;
            entry.flags = 1;
            services.catalog.push_back(entry);
        }
    }

    // The preset's script and title in a new slot.
    CScriptColumn& AddPreset(int32_t command) {
        const PresetScriptColumn* preset = FindPresetScriptColumn(command);
        EXPECT_NE(preset, nullptr);
        return AddScriptColumn(preset->text, preset->title);
    }

    FakeServerServices services;
};

TEST_F(PresetColumns, FivePresetsWithTheirTitles) {
    const char* titles[] = {"Shrs Shrt %Flt", "Shrt Ratio Chng", "Shrt Int Rnk Chng",
                            "Shares Shrt Chng", "Shares Shrt %Chng"};
    const int32_t commands[] = {35042, 35068, 35063, 35065, 35067};
    ASSERT_EQ(PresetScriptColumns().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(PresetScriptColumns()[i].command, commands[i]);
        const auto column = CreatePresetScriptColumn(commands[i], sheet->GetHandle());
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->GetTitle(), titles[i]);
        EXPECT_EQ(column->GetTypeId(), kScriptColumnType);
        EXPECT_EQ(static_cast<CScriptColumn&>(*column).GetScriptText(),
                  PresetScriptColumns()[i].text);
    }
    EXPECT_EQ(CreatePresetScriptColumn(35022, sheet->GetHandle()), nullptr);
    SetScriptColumnMaker(nullptr);
    EXPECT_EQ(CreatePresetScriptColumn(35042, sheet->GetHandle()), nullptr);
}

TEST_F(PresetColumns, ShowTheirValuesOnceTheServerFillsTheCatalogueArrays) {
    struct Case {
        int32_t command;
        // The two catalogue arrays the preset reads and their values.
        const char* first;
        double firstValue;
        const char* second;
        double secondValue;
        const char* text;
    };
    const Case cases[] = {
        {35042, "SharesShort", 2.5e6, "RealFloat", 5.0e7, "5.00%"},
        {35068, "ShortRatio", 3.25, "PriorShortRatio", 2.0, "1.25"},
        {35063, "ShortRank", 40.0, "PriorShortRank", 47.0, "-7"},
        {35065, "SharesShort", 2.5e6, "PriorSharesShort", 2.0e6, "500000"},
        {35067, "SharesShort", 2.5e6, "PriorSharesShort", 2.0e6, "25.00%"},
    };
    int32_t next = 0;
    for (const Case& c : cases) {
        const std::string symbol = "P" + std::to_string(++next);
        Quote(symbol, 10.0, 9.0);
        CScriptColumn& column = AddPreset(c.command);
        router.fieldRequests.clear();
        SetRow(0, symbol);
        EXPECT_EQ(Text(column, 0), "") << c.command << " waits for its data";
        // The second daily series, two bars, carries the arrays.
        Serve(symbol, kIntervalDaily2, 2);
        ASSERT_FALSE(router.fieldRequests.empty()) << c.command << ": the arrays are asked for";
        EXPECT_EQ(Text(column, 0), "") << c.command;
        ServeArray(symbol, kIntervalDaily2, c.first, c.firstValue);
        ServeArray(symbol, kIntervalDaily2, c.second, c.secondValue);
        EXPECT_EQ(Text(column, 0), c.text) << c.command;
        sheet->DeleteColumn(sheet->GetColumnCount() - 1);
    }
}

// The percentage of a change from no shares short at all has no value: the
// cell stays empty rather than showing a division by zero.
TEST_F(PresetColumns, SharesShortPercentChangeFromZeroShowsNothing) {
    Quote("Z", 10.0, 9.0);
    CScriptColumn& column = AddPreset(35067);
    SetRow(0, "Z");
    Serve("Z", kIntervalDaily2, 2);
    ServeArray("Z", kIntervalDaily2, "SharesShort", 2.5e6);
    ServeArray("Z", kIntervalDaily2, "PriorSharesShort", 0.0);
    EXPECT_EQ(Text(column, 0), "");
}

// QQuenlor gives Nothing for a data type the catalogue lacks; the preset
// reads a value of it, a runtime error.
TEST_F(PresetColumns, ACatalogueWithoutTheDataTypeGivesNothingAndThePresetErr) {
    services.catalog.clear();
    CScriptColumn& column = AddPreset(35068);
    Quote("P", 10.0, 9.0);
    SetRow(0, "P");
    EXPECT_EQ(Text(column, 0), "Err");
    EXPECT_EQ(Runner(column, 0).GetSourceCount(), 0) << "nothing was requested";
}

}  // namespace
