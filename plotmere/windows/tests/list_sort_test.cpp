/*
 * Checks how list rows are ordered and how they are filtered into another list. The comparators
 * are tried alone first, on chosen pairs and then on random rows, since sorting a model rests on
 * them. A fixture then builds one small model, whose sort keys are set through header toggles
 * before its rows are sorted. The last test copies from one source into one reused target, so each
 * copy also shows that the one before it is gone.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "plotmere/windows/lists/list_model.h"

namespace {

using Cells = std::vector<std::string>;

CListRow Row(Cells cells, int32_t flag = 0) {
    return {std::move(cells), flag};
}

// Reduces a result to -1, 0 or 1, so that a comparator may return a number of any size: 7 gives 1
// - 0 = 1 and -7 gives 0 - 1 = -1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// The first cells of the rows, in order.
Cells FirstCells(const CListModel& model) {
    Cells cells;
    for (const CListRow& row : model.Rows()) cells.push_back(row.cells.empty() ? "-" : row.cells[0]);
    return cells;
}

TEST(ListCompare, EachComparatorOnItsCells) {
    struct Case {
        int32_t kind;
        bool descending;
        Cells a;
        Cells b;
        int expected;
    };
    // The pairs are picked so that plain text order would fail the typed kinds: as text "$10"
    // comes before "$9" and "1/2/2004" before "12/31/2003". Brackets mean a negative number, so
    // "(12.5)" is -12.5 and goes before -12.
    const Case cases[] = {
        {kColumnText, false, {"abc"}, {"abd"}, -1},
        {kColumnText, true, {"abc"}, {"abd"}, 1},
        {kColumnText, false, {"B"}, {"a"}, -1},  // case-sensitive, byte order
        {kColumnText, false, {"\xE9"}, {"z"}, 1},  // bytes above 127 after ASCII
        {kColumnNumber, false, {"(12.5)"}, {"-12"}, -1},
        {kColumnNumber, false, {"(12.5)"}, {"-12.5"}, 0},
        {kColumnNumber, false, {"1,200"}, {"999"}, 1},
        {kColumnNumber, true, {"1,200"}, {"999"}, -1},
        {kColumnDollar, false, {"$9"}, {"$10"}, -1},
        {kColumnDollar, true, {"$9"}, {"$10"}, 1},
        {kColumnDate, false, {"1/2/2004"}, {"12/31/2003"}, 1},
        {kColumnDate, true, {"1/2/2004"}, {"12/31/2003"}, -1},
        // Missing and empty cells, and dates that are none, go last both ways.
        {kColumnNumber, false, {""}, {"5"}, 1},
        {kColumnNumber, true, {""}, {"5"}, 1},
        {kColumnNumber, true, {"5"}, {}, -1},
        {kColumnText, false, {}, {""}, 0},
        {kColumnDate, false, {"soon"}, {"1/2/2004"}, 1},
        {kColumnDate, true, {"soon"}, {"1/2/2004"}, 1},
        {kColumnDate, false, {"1/2/2004"}, {"soon"}, -1},
        {kColumnDate, true, {"1/2/2004"}, {"later"}, -1},
        {kColumnDate, false, {"soon"}, {""}, 0},
    };
    for (const Case& c : cases) {
        const CListRow a = Row(c.a);
        const CListRow b = Row(c.b);
        EXPECT_EQ(Sign(ListComparatorFor(c.kind, c.descending)(a, b, 0)), c.expected)
            << "kind " << c.kind << (c.descending ? " desc " : " asc ")
            << (c.a.empty() ? "(none)" : c.a[0]) << " vs " << (c.b.empty() ? "(none)" : c.b[0]);
    }
}

// On random rows every comparator is a strict weak order: irreflexive,
// antisymmetric, transitive, and "neither before the other" transitive too.
// std::sort relies on it.
TEST(ListCompare, EveryComparatorIsAStrictWeakOrderOnRandomCells) {
    // The mix holds cells that one kind can read and another can't, and dates that look right but
    // don't exist: there is no month 13, and 2001 had no 29 February.
    const char* pieces[] = {"",   "1",     "-2",   "(3)",   "$4",       "$",        "x",
                            "10", "1,000", "abc",  "ABC",   "1/2/2004", "13/45/99", "2/29/2001",
                            " ",  "0",     "$-1",  "soon",  "12/31/2003"};
    std::mt19937 random(77);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::vector<CListRow> rows;
    for (int i = 0; i < 60; ++i) {
        CListRow row;
        // Rows 0, 7, 14 and so on get no cell at all. Of the others, those whose number divides by
        // 3 join two pieces, such as "1" and "0" to "10" or "$4" and "x" to "$4x".
        if (i % 7 != 0) row.cells.push_back(pieces[pick(random)]);
        if (i % 3 == 0 && !row.cells.empty()) row.cells[0] += pieces[pick(random)];
        rows.push_back(row);
    }
    for (int32_t kind = kColumnText; kind <= kColumnDate; ++kind) {
        for (const bool descending : {false, true}) {
            const ListRowComparator compare = ListComparatorFor(kind, descending);
            const auto less = [&](const CListRow& a, const CListRow& b) {
                return compare(a, b, 0) < 0;
            };
            // 60 rows make 216,000 triples for each comparator, so the checks are ASSERTs: the
            // first broken rule ends the test.
            for (const CListRow& a : rows) {
                ASSERT_FALSE(less(a, a));
                for (const CListRow& b : rows) {
                    ASSERT_EQ(Sign(compare(a, b, 0)), -Sign(compare(b, a, 0)));
                    for (const CListRow& c : rows) {
                        if (less(a, b) && less(b, c)) {
                            ASSERT_TRUE(less(a, c)) << kind;
                        }
                        const bool abEqual = !less(a, b) && !less(b, a);
                        const bool bcEqual = !less(b, c) && !less(c, b);
                        // A comparator that took an empty cell as equal to everything would fail
                        // here: "1" would equal "" and "" would equal "10", yet "1" goes before
                        // "10". That is why empties need a place of their own.
                        if (abEqual && bcEqual) {
                            ASSERT_FALSE(less(a, c) || less(c, a)) << kind;
                        }
                    }
                }
            }
        }
    }
}

class ListSort : public ::testing::Test {
protected:
    void SetUp() override {
        // A spec is the title, the role and flag letters, split by slashes: N makes a number
        // column, no letter leaves it text.
        model.AddColumnFromSpec("Symbol/1/");
        model.AddColumnFromSpec("Rank/0/N");
        // BBB has an empty rank and DDD has no rank cell, so both ways of lacking a value are
        // sorted.
        for (const char* line : {"AAA/5", "BBB/", "CCC/9", "DDD"}) model.AddRowFromSpec(line, 0);
        // Lands at position 4 and splits the data into a run of four rows and a run of two.
        model.AddMarkedRow("--- more ---");
        for (const char* line : {"EEE/1", "FFF/7"}) model.AddRowFromSpec(line, 0);
    }

    CListModel model{0};
};

TEST_F(ListSort, RunsBetweenBreakRowsSortOnTheirOwnEmptiesLast) {
    model.ToggleSort(1, false);
    model.SortRows();
    EXPECT_EQ(FirstCells(model),
              (Cells{"AAA", "CCC", "BBB", "DDD", "--- more ---", "EEE", "FFF"}));
    model.ToggleSort(1, false);
    // Each entry of the result tells where the row now at that position was before this sort. The
    // first sort had already moved CCC from position 2 to 1, so order[0] is 1 and not 2.
    const std::vector<size_t> order = model.SortRows();
    EXPECT_EQ(Sign(model.SortKeys()[0].descending), 1);
    const Cells sorted = FirstCells(model);
    EXPECT_EQ(Cells(sorted.begin(), sorted.begin() + 2), (Cells{"CCC", "AAA"}));
    EXPECT_EQ(sorted[4], "--- more ---") << "break rows never move";
    EXPECT_EQ(Cells(sorted.begin() + 5, sorted.end()), (Cells{"FFF", "EEE"}));
    // The empty and the missing cell stay last, in either order.
    EXPECT_TRUE((Cells(sorted.begin() + 2, sorted.begin() + 4) == Cells{"BBB", "DDD"}) ||
                (Cells(sorted.begin() + 2, sorted.begin() + 4) == Cells{"DDD", "BBB"}));
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[4], 4u);
    EXPECT_EQ(order[0], 1u) << "CCC came from position 1";
}

TEST_F(ListSort, HeaderClicksChangeTheKeys) {
    using Keys = std::vector<CListSortKey>;
    model.ToggleSort(0, false);
    EXPECT_EQ(model.SortKeys(), (Keys{{0, 0, kColumnText}}));
    model.ToggleSort(0, false);
    EXPECT_EQ(model.SortKeys(), (Keys{{0, 1, kColumnText}})) << "the same key twice: descending";
    model.ToggleSort(0, false);
    EXPECT_EQ(model.SortKeys(), (Keys{{0, 0, kColumnText}}));
    model.ToggleSort(1, true);
    EXPECT_EQ(model.SortKeys(), (Keys{{0, 0, kColumnText}, {1, 0, kColumnNumber}}));
    model.ToggleSort(1, true);
    EXPECT_EQ(model.SortKeys(), (Keys{{0, 0, kColumnText}, {1, 1, kColumnNumber}}));
    model.ToggleSort(1, true);
    EXPECT_EQ(model.SortKeys(), (Keys{{0, 0, kColumnText}})) << "Ctrl on a descending key removes";
    model.ToggleSort(1, true);
    // Column 1 is already an ascending key here, after column 0, yet the plain click leaves it
    // ascending instead of turning it round as it does for a lone key.
    model.ToggleSort(1, false);
    EXPECT_EQ(model.SortKeys(), (Keys{{1, 0, kColumnNumber}})) << "a plain click keeps one key";
    EXPECT_THROW(model.ToggleSort(2, false), std::invalid_argument);
}

TEST(ListCopy, FiltersKeepExactlyTheirRows) {
    CListModel source(3);
    source.caption = "Group";
    source.title = "Members";
    source.AddColumnFromSpec("Symbol/1/");
    source.AddColumnFromSpec("Type/0/NX");
    source.AddColumnFromSpec("Power Rank/0/N");
    for (const char* line : {"AAA/1/80", "BBB/4/20", "CCC/1", "DDD/10/70.5", "EEE", "FFF/1x/x"})
        source.AddRowFromSpec(line, 0);
    source.AddMarkedRow("1");

    CListModel copy(0);
    copy.CopyAll(source);
    EXPECT_EQ(copy.GetRowCount(), 7u);
    EXPECT_EQ(copy.caption, "Group");
    EXPECT_EQ(copy.GetColumn(1).exportable, 0);
    EXPECT_EQ(copy.GetColumn(0).role, kRoleSymbol);

    copy.CopyWhereTextEquals(source, 1, "1");
    EXPECT_EQ(FirstCells(copy), (Cells{"AAA", "CCC"})) << "a break row's one cell is column 0";
    copy.CopyWhereTextEquals(source, 0, "1");
    EXPECT_EQ(FirstCells(copy), (Cells{"1"})) << "break rows are tested like data rows";
    // EEE and the break row have no cell in column 1 and so are in neither the equal nor the
    // unequal result.
    copy.CopyWhereTextEquals(source, 1, "1", true);
    EXPECT_EQ(FirstCells(copy), (Cells{"BBB", "DDD", "FFF"})) << "\"!=\", rows without the cell dropped";

    struct Case {
        size_t column;
        double value;
        int32_t op;
        Cells rows;
    };
    // A row without a cell in the column is dropped under each operator, as CCC is for column 2,
    // while unreadable text still counts: FFF's "x" is 0 and thus below 70.
    const Case cases[] = {
        {1, 1, kFilterEqual, {"AAA", "CCC", "FFF"}},  // "1x" reads as 1
        {1, 1, kFilterNotEqual, {"BBB", "DDD"}},
        {2, 70, kFilterGreater, {"AAA", "DDD"}},
        {2, 70, kFilterLess, {"BBB", "FFF"}},
        {2, 70.5, kFilterGreaterEqual, {"AAA", "DDD"}},
        {2, 20, kFilterLessEqual, {"BBB", "FFF"}},  // "x" reads as 0
    };
    for (const Case& c : cases) {
        copy.CopyWhereNumber(source, c.column, c.value, c.op);
        EXPECT_EQ(FirstCells(copy), c.rows) << "operator " << c.op;
        EXPECT_EQ(copy.GetColumnCount(), 3u);
    }
    EXPECT_THROW(copy.CopyWhereNumber(source, 3, 0, kFilterEqual), std::invalid_argument);
    EXPECT_THROW(copy.CopyWhereNumber(source, 1, 0, 6), std::invalid_argument);
}

}  // namespace
