/*
 * Checks the table of data types: its size and grouping, chosen rows, the "(8ths)" copies, lookup
 * by key and mask, and the menu made from it. The first tests ask DataTypeCatalog directly, while
 * the fixture at the end installs a connection as the server services and goes through that. Row
 * positions matter throughout, since a menu command is 40000 plus the row's index. Adding,
 * removing or moving a row therefore means updating the numbers expected here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "plotmere/core_ui/menus/data_type_menu.h"
#include "plotmere/server/catalogue/data_type_catalog.h"
#include "plotmere/server/connection/server_connection.h"

namespace {

// A null becomes visible text, so two missing titles compare equal and a missing one differs from
// an empty one. Building a std::string straight from a null pointer would be undefined.
std::string Text(const char* text) {
    return text == nullptr ? "<null>" : text;
}

TEST(DataTypeCatalog, HoldsItsGroupsInTheirSizes) {
    ASSERT_EQ(DataTypeCatalog::GetCount(), 1052);
    ASSERT_EQ(DataTypeCatalog::GetGroupCount(), 29);
    // Indexed by group number, not by the order in which the groups appear in the table. The 29
    // sizes add up to the 1052 rows.
    const int sizes[] = {1,  18, 50, 6,  63, 24, 50, 48, 90, 50, 48, 92, 52, 48, 39,
                         32, 48, 12, 48, 12, 48, 12, 48, 12, 48, 12, 12, 12, 17};
    std::map<int32_t, int> counted;
    std::set<int32_t> closed;
    // No group has the number -1, so row 0 already counts as the start of a run.
    int32_t previous = -1;
    for (int32_t i = 0; i < DataTypeCatalog::GetCount(); ++i) {
        const DataTypeEntry& entry = *DataTypeCatalog::GetAt(i);
        ++counted[entry.group];
        // Each group is one run of rows, so it makes one menu popup.
        if (entry.group != previous) {
            EXPECT_TRUE(closed.insert(entry.group).second) << "group " << entry.group << " again";
            previous = entry.group;
        }
        ASSERT_NE(entry.key, nullptr);
        EXPECT_NE(entry.name, nullptr) << entry.key;
        EXPECT_NE(entry.displayName, nullptr) << entry.key;
        // 0x0B is the bits 1, 2 and 8; a row must carry at least one of them.
        EXPECT_NE(entry.flags & 0x0B, 0u) << entry.key;
    }
    for (int32_t group = 0; group < 29; ++group)
        EXPECT_EQ(counted[group], sizes[group]) << "group " << group;
    // The valid indexes are 0 to 1051, and one step outside at either end gives null.
    EXPECT_EQ(DataTypeCatalog::GetAt(-1), nullptr);
    EXPECT_EQ(DataTypeCatalog::GetAt(1052), nullptr);
    EXPECT_EQ(DataTypeCatalog::GetGroupName(0), "None");
    EXPECT_EQ(DataTypeCatalog::GetGroupName(7), "Group (8ths)");
    EXPECT_EQ(DataTypeCatalog::GetGroupName(27), "DOW 15 (UTIL) Internal Studies");
    // Group numbers end at 28; the next one gives an empty name.
    EXPECT_EQ(DataTypeCatalog::GetGroupName(29), "");
}

TEST(DataTypeCatalog, TheTellingRows) {
    struct Row {
        int32_t index;
        const char* key;
        const char* name;
        const char* title;
        int32_t group;
        int32_t format;
        bool hidden;
    };
    // Table order is not group order: row 100 is in group 6, yet row 1000 is in group 4. Each
    // index here has to follow its row if the table changes.
    const Row rows[] = {
        {0, "QTD", "Trend", nullptr, 0, 0, false},
        {1, "Beta", "Beta", nullptr, 1, 2, true},
        {4, "PowerRank", "Power Rank", nullptr, 1, 100, false},
        {100, "GroupAD10Day", "AD 10-Day", "%g AD 10 Day", 6, 2, false},
        {440, "SectorQCOS", "QCOS", "QCOS for %s", 11, 2, false},
        {1000, "ModAvgPerformance", "Moderate Avg Performance", nullptr, 4, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const DataTypeEntry& entry = *DataTypeCatalog::GetAt(row.index);
        EXPECT_EQ(Text(entry.key), row.key);
        EXPECT_EQ(Text(entry.name), row.name);
        EXPECT_EQ(Text(entry.displayName), row.name);
        EXPECT_EQ(Text(entry.titleFormat), Text(row.title));
        EXPECT_EQ(entry.group, row.group);
        EXPECT_EQ(entry.valueFormat, row.format);
        EXPECT_EQ((entry.flags & kDataTypeHidden) != 0, row.hidden);
    }
    EXPECT_EQ(DataTypeCatalog::GetAt(0)->penColor, 0x33CC33u);
}

TEST(DataTypeCatalog, EighthsRowsCopyTheirBaseRowsWithTheSuffix) {
    int eighths = 0;
    for (int32_t i = 0; i < DataTypeCatalog::GetCount(); ++i) {
        const DataTypeEntry& entry = *DataTypeCatalog::GetAt(i);
        const std::string key = entry.key;
        const bool inEighthsGroup = entry.group == 7 || entry.group == 10 || entry.group == 13;
        // Comparing the two booleans checks both directions: a row in these groups without "_8"
        // fails, and so does a row elsewhere that has it.
        EXPECT_EQ(inEighthsGroup, key.ends_with("_8")) << key;
        if (!inEighthsGroup) continue;
        ++eighths;
        EXPECT_TRUE(std::string(entry.name).ends_with(" (8ths)")) << key;
        // The group and sector copies have a base row of the same key.
        const DataTypeEntry* base =
            DataTypeCatalog::Find(key.substr(0, key.size() - 2), kAnyDataType);
        // Leaves before the null check, so a stripped key from group 13 may find no row.
        if (entry.group == 13) continue;  // the market's copies follow the group's keys
        ASSERT_NE(base, nullptr) << key;
        EXPECT_EQ(std::string(base->name) + " (8ths)", entry.name);
        // Both titles must be present in groups 7 and 10, as a string is built from the base
        // title. A base title "%g AD 10 Day" would need the copy "%g AD 10 Day (8ths)".
        EXPECT_EQ(std::string(base->titleFormat) + " (8ths)", entry.titleFormat);
    }
    // Guards against a loop that passes because it skipped the rows: three groups of 48 make 144.
    EXPECT_EQ(eighths, 48 * 3);
}

TEST(DataTypeCatalog, FindMatchesTheKeyExactlyAndTheMaskByAnySharedBit) {
    // Two neighbouring rows share this key, and only the mask tells them apart.
    const DataTypeEntry* chart = DataTypeCatalog::Find("QlnVolTradingRank", 1);
    const DataTypeEntry* column = DataTypeCatalog::Find("QlnVolTradingRank", 2);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(column, nullptr);
    EXPECT_STREQ(chart->name, "Quenlor Option Rank");
    EXPECT_STREQ(column->name, "Quenlor Volume Option Rank");
    // Compares pointers: Find hands out the table's own row, not a copy.
    EXPECT_EQ(chart, DataTypeCatalog::GetAt(47));
    EXPECT_EQ(column, DataTypeCatalog::GetAt(48));
    // The first row the mask admits.
    EXPECT_EQ(DataTypeCatalog::Find("QlnVolTradingRank", 3), chart);
    EXPECT_EQ(DataTypeCatalog::Find("QlnVolTradingRank", kAnyDataType), chart);
    // Neither row has bit 8, so a matching key alone is not enough.
    EXPECT_EQ(DataTypeCatalog::Find("QlnVolTradingRank", 8), nullptr);

    EXPECT_EQ(DataTypeCatalog::Find("PowerRank", 3), DataTypeCatalog::GetAt(4));
    EXPECT_EQ(DataTypeCatalog::Find("Beta", 3), DataTypeCatalog::GetAt(1))
        << "hidden rows are found";
    // Wrong case, a key cut short, a key with one letter too many and an empty key all miss.
    EXPECT_EQ(DataTypeCatalog::Find("powerrank", 3), nullptr);
    EXPECT_EQ(DataTypeCatalog::Find("PowerRan", 3), nullptr);
    EXPECT_EQ(DataTypeCatalog::Find("PowerRankX", 3), nullptr);
    EXPECT_EQ(DataTypeCatalog::Find("", 3), nullptr);
    EXPECT_EQ(DataTypeCatalog::Find("PowerRank", 0), nullptr);
    // Row 4 is not hidden, so the hidden bit alone shares nothing with its flags.
    EXPECT_EQ(DataTypeCatalog::Find("PowerRank", kDataTypeHidden), nullptr);
    // Every key finds its own first row.
    for (int32_t i = 0; i < DataTypeCatalog::GetCount(); ++i) {
        const DataTypeEntry& entry = *DataTypeCatalog::GetAt(i);
        const DataTypeEntry* found = DataTypeCatalog::Find(entry.key, entry.flags);
        ASSERT_NE(found, nullptr) << entry.key;
        EXPECT_STREQ(found->key, entry.key);
        // An earlier row with the same key and a shared flag may win, but never a later one.
        // Comparing addresses works because the rows lie in table order.
        EXPECT_LE(found, &entry);
    }
}

// The catalogue as the program reaches it: through the connection installed
// as the server services.
class DataTypeMenuTest : public ::testing::Test {
protected:
    void SetUp() override { SetServerServices(&m_connection); }
    void TearDown() override {
        // The services are cleared first, so that nothing can reach the connection through them
        // once it is shut down.
        SetServerServices(nullptr);
        m_connection.Shutdown();
    }

    // The bar pane's menu: a few items, then the catalogue at position 25.
    const platform::ui::Menu& BuildBarPaneMenu(bool includeHidden) {
        // Ids 1 to 30 fill positions 0 to 29. Inserting at 25 moves id 26 to position 26 and makes
        // 31 items. Call this once per test, since a second call would append to the same menu and
        // break the count.
        for (uint32_t id = 1; id <= 30; ++id) m_menu.AppendItem(id, "Item " + std::to_string(id));
        BuildDataTypeMenu(m_menu, 25, kAnyDataType, 40000, "Add Quenlor Study", includeHidden);
        EXPECT_EQ(m_menu.GetItemCount(), 31);
        const platform::ui::Menu::Item* popup = m_menu.ItemAt(25);
        EXPECT_EQ(popup->text, "Add Quenlor Study");
        EXPECT_EQ(m_menu.ItemAt(26)->id, 26u);
        return *popup->popup;
    }

    CServerConnection m_connection;
    platform::ui::Menu m_menu;
};

TEST_F(DataTypeMenuTest, TheBarPanesMenuListsTheCatalogueByGroup) {
    EXPECT_EQ(GetServerServices().GetDataTypeCount(), 1052);
    EXPECT_EQ(GetServerServices().FindDataType("SectorQCOS", 3), DataTypeCatalog::GetAt(440));
    EXPECT_EQ(GetServerServices().GetDataTypeGroupName(28), "Research Ratings");
    const platform::ui::Menu& catalogue = BuildBarPaneMenu(false);
    // A popup at each change of group, in table order, group 0 left out.
    std::vector<std::string> titles;
    int items = 0;
    for (int32_t p = 0; p < catalogue.GetItemCount(); ++p) {
        const platform::ui::Menu::Item& group = *catalogue.ItemAt(p);
        ASSERT_TRUE(group.IsPopup());
        titles.push_back(group.text);
        for (int32_t i = 0; i < group.popup->GetItemCount(); ++i) {
            const platform::ui::Menu::Item& item = *group.popup->ItemAt(i);
            // Turns the command back into its row: 40002 is row 2.
            const DataTypeEntry& entry =
                *DataTypeCatalog::GetAt(static_cast<int32_t>(item.id) - 40000);
            // The menu doubles an '&' so that it shows ("S&P 500 ...").
            EXPECT_EQ(item.text, platform::ui::LiteralMenuText(entry.name));
            // Each item's row must belong to the group its popup is named after, which catches an
            // item placed under the wrong title.
            EXPECT_EQ(platform::ui::LiteralMenuText(DataTypeCatalog::GetGroupName(entry.group)),
                      group.text);
            EXPECT_NE(item.text, "Beta");
            ++items;
        }
    }
    // The 29 groups less group 0.
    ASSERT_EQ(titles.size(), 28u);
    EXPECT_EQ(titles.front(), "Symbol");
    EXPECT_EQ(titles[4], "Group");
    // Group 28 sits at position 26, as the popups follow the table and not the group numbers.
    EXPECT_EQ(titles[26], "Research Ratings");
    EXPECT_EQ(titles.back(), "Short Interest Performance");
    EXPECT_EQ(items, 1052 - 1 - 1) << "all but QTD and the hidden Beta";
    // Rows 0 and 1 are left out, so the first command is that of row 2.
    EXPECT_EQ(catalogue.ItemAt(0)->popup->ItemAt(0)->id, 40002u);
    // 41051 is 40000 plus 1051, the last index. The search starts at the outer menu and reaches
    // into the nested popups.
    EXPECT_NE(m_menu.FindItem(41000 + 51), nullptr) << "the last row's command";
    EXPECT_EQ(m_menu.FindItem(40000), nullptr) << "QTD is in group 0";
    EXPECT_EQ(m_menu.FindItem(40001), nullptr) << "Beta is hidden";
}

TEST_F(DataTypeMenuTest, HiddenRowsWhenAskedFor) {
    const platform::ui::Menu& catalogue = BuildBarPaneMenu(true);
    const platform::ui::Menu::Item* beta = catalogue.FindItem(40001);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->text, "Beta");
    // With hidden rows included, row 1 comes ahead of row 2 and opens the first popup.
    EXPECT_EQ(catalogue.ItemAt(0)->popup->ItemAt(0), beta);
}

}  // namespace
