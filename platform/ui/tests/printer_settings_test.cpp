#include <gtest/gtest.h>

#include "platform/ui/print/printer_settings.h"

namespace platform::ui {
namespace {

// Each test runs in a process of its own (a ProcessWide suite): the application's printer
// is one per process.
TEST(PrinterSettingsProcessWide, NothingToStoreUntilAPrinterIsChosen) {
    EXPECT_FALSE(GetPrinterSettings().has_value());
    SelectDefaultPrinterLandscape();
    EXPECT_TRUE(IsPrinterLandscape());
    EXPECT_TRUE(GetPrinterSettings().has_value());
}

TEST(PrinterSettingsProcessWide, BlocksComeBackAsTheyWereStored) {
    SelectDefaultPrinterLandscape();
    PrinterSettingsBlocks blocks = *GetPrinterSettings();
    EXPECT_FALSE(blocks.mode.empty());
    EXPECT_FALSE(blocks.names.empty());
    // Portrait in the stored mode (the orientation field follows the mark and
    // the version).
    blocks.mode[8] = 0;
    ASSERT_TRUE(SelectPrinterSettings(blocks));
    EXPECT_FALSE(IsPrinterLandscape());
    EXPECT_EQ(GetPrinterSettings()->mode, blocks.mode);
}

TEST(PrinterSettingsProcessWide, BlocksOfAnotherFormAreRefusedAndChangeNothing) {
    SelectDefaultPrinterLandscape();
    const PrinterSettingsBlocks good = *GetPrinterSettings();
    struct Case {
        const char* what;
        PrinterSettingsBlocks blocks;
    };
    PrinterSettingsBlocks shortMode = good;
    shortMode.mode.pop_back();
    PrinterSettingsBlocks badMark = good;
    badMark.mode[0] = 'X';
    PrinterSettingsBlocks unterminated = good;
    unterminated.names.back() = 'x';
    PrinterSettingsBlocks oneName = good;
    oneName.names = {'a', '\0'};
    const Case cases[] = {{"mode cut short", shortMode},
                          {"another mark", badMark},
                          {"names unterminated", unterminated},
                          {"one name only", oneName},
                          {"empty", {}}};
    for (const Case& c : cases) {
        EXPECT_FALSE(SelectPrinterSettings(c.blocks)) << c.what;
        EXPECT_TRUE(IsPrinterLandscape()) << c.what;
    }
}

}  // namespace
}  // namespace platform::ui
