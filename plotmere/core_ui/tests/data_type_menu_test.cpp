/*
 * Builds menus from a fake catalogue with BuildDataTypeMenu and checks their texts, nesting and
 * command ids. The builder takes no service argument, so the catalogue reaches it through the
 * FakeServerServices object that a test constructs beforehand. A record's id is the first command
 * plus its index in the whole catalogue, so records that are left out still use up their number.
 */
#include <gtest/gtest.h>

#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core_ui/menus/data_type_menu.h"

namespace {

DataTypeEntry Entry(const char* key, const char* name, int32_t group, uint32_t flags = 0x3) {
    DataTypeEntry entry;
    entry.key = key;
    entry.name = name;
    entry.group = group;
    entry.flags = flags;
    return entry;
}

std::vector<std::string> Texts(const platform::ui::Menu& menu) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) texts.push_back(menu.ItemAt(i)->text);
    return texts;
}

TEST(DataTypeMenuTest, ASubPopupAtEachChangeOfGroupOfTheOfferedRecords) {
    FakeServerServices services;
    services.groupNames = {{0, "None"}, {1, "One"}, {2, "Two"}};
    services.catalog = {Entry("Z", "Zero", 0),
                        Entry("A", "Alpha", 1),
                        Entry("H", "Hidden", 2, 0x3 | kDataTypeHidden),
                        Entry("B", nullptr, 1),
                        Entry("C", "Chart only", 2, 0x1),
                        Entry("D", "Column only", 2, 0x2),
                        Entry("E", "Echo", 1)};
    platform::ui::Menu menu;
    menu.AppendItem(1, "First");
    menu.AppendItem(2, "Last");
    // Position 1 puts the popup between First and Last, mask 0x2 drops C, whose flags are 0x1, and
    // the final false leaves out the hidden H.
    BuildDataTypeMenu(menu, 1, 0x2, 500, "Catalogue", false);
    ASSERT_EQ(Texts(menu), (std::vector<std::string>{"First", "Catalogue", "Last"}));
    const platform::ui::Menu& popup = *menu.ItemAt(1)->popup;
    // The hidden record between the two rows of group 1 does not part them;
    // the chart-only record is not offered to this mask.
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"One", "Two", "One"}));
    // B has a null name, so its key is shown instead.
    EXPECT_EQ(Texts(*popup.ItemAt(0)->popup), (std::vector<std::string>{"Alpha", "B"}));
    // B is record 3 of the catalogue, counting Z as 0: 500 + 3 = 503. E, at index 6, gets 506 the
    // same way.
    EXPECT_EQ(popup.ItemAt(0)->popup->ItemAt(1)->id, 503u);
    EXPECT_EQ(Texts(*popup.ItemAt(1)->popup), std::vector<std::string>{"Column only"});
    EXPECT_EQ(popup.ItemAt(2)->popup->ItemAt(0)->id, 506u);

    platform::ui::Menu withHidden;
    // Position -1 appends to the empty menu. With H shown, the run of group 1 is broken: A, H, B,
    // then C with D, then E give five popups.
    BuildDataTypeMenu(withHidden, -1, kAnyDataType, 500, "Catalogue", true);
    EXPECT_EQ(Texts(*withHidden.ItemAt(0)->popup),
              (std::vector<std::string>{"One", "Two", "One", "Two", "One"}));
    EXPECT_EQ(withHidden.FindItem(500), nullptr) << "group 0 is never offered";
}

TEST(DataTypeMenuTest, RecordsPastTheLastCommandAreLeftOut) {
    FakeServerServices services;
    services.groupNames = {{1, "One"}};
    services.catalog = {Entry("A", "Alpha", 1), Entry("B", "Beta", 1), Entry("C", "Gamma", 1)};
    platform::ui::Menu menu;
    // With 501 as the last command, Alpha gets 500 and Beta 501; Gamma would need 502.
    BuildDataTypeMenu(menu, 0, kAnyDataType, 500, "Catalogue", false, 501);
    EXPECT_EQ(Texts(*menu.ItemAt(0)->popup->ItemAt(0)->popup),
              (std::vector<std::string>{"Alpha", "Beta"}));
    platform::ui::Menu none;
    // The last command lies below the first, so no record fits and not even the Catalogue popup is
    // added.
    BuildDataTypeMenu(none, 0, kAnyDataType, 500, "Catalogue", false, 499);
    EXPECT_EQ(none.GetItemCount(), 0);
}

TEST(DataTypeMenuTest, NothingOfferedInsertsNothing) {
    platform::ui::Menu menu;
    BuildDataTypeMenu(menu, 0, kAnyDataType, 40000, "Add Quenlor Study", true);
    EXPECT_EQ(menu.GetItemCount(), 0) << "the null service has no catalogue";
    FakeServerServices services;
    services.catalog = {Entry("Q", "Only in group 0", 0)};
    BuildDataTypeMenu(menu, 0, kAnyDataType, 40000, "Add Quenlor Study", true);
    EXPECT_EQ(menu.GetItemCount(), 0);
}

// A menu takes '&' as the mark of an item's key: names show theirs as they
// are.
TEST(DataTypeMenuTest, AmpersandsInNamesShowAsThemselves) {
    FakeServerServices services;
    services.groupNames = {{18, "S&P 500 Enhanced Types"}};
    services.catalog = {Entry("MktSP500Type1Pct", "S&P 500 Type 1 %", 18)};
    platform::ui::Menu menu;
    BuildDataTypeMenu(menu, 0, kAnyDataType, 40000, "Quenlor Studies", false);
    const platform::ui::Menu& popup = *menu.ItemAt(0)->popup;
    // Group names and record names both have their '&' doubled.
    EXPECT_EQ(popup.ItemAt(0)->text, "S&&P 500 Enhanced Types");
    EXPECT_EQ(popup.ItemAt(0)->popup->ItemAt(0)->text, "S&&P 500 Type 1 %");
}

}  // namespace
