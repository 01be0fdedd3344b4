/*
 * Checks how ReadListReply turns a list code and a parsed ListBody into a ListReply: directory
 * entries, member rows or definition steps, depending on the code. Bodies come from Body or
 * straight from ParseListBody, which splits the items before the reader sees them. The last test
 * sends random bodies on through CServerLists, so applying them to the folders is exercised as
 * well.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plotmere/server/lists/list_replies.h"
#include "plotmere/server/tests/lists_test_support.h"

namespace lists_test {
namespace {

using Kind = DefinitionStep::Kind;

TEST(ListReplies, OnlyListCodesAreRead) {
    EXPECT_FALSE(ReadListReply("XGS", Body(1, true, 0, {})).has_value());
    // The whole code has to match: XRLX is refused although it starts with XRL.
    EXPECT_FALSE(ReadListReply("XRLX", Body(1, true, 0, {})).has_value());
    const std::optional<ListReply> reply = ReadListReply("XRND", Body(5000000000, false, 3, {}));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, ListReplyKind::kDefinition);
    EXPECT_EQ(reply->id, kNoListId) << "an id past 32 bits names no list";
    EXPECT_FALSE(reply->final);
    EXPECT_EQ(reply->sub, 3);
}

TEST(ListReplies, DirectoriesRestoreSlashesInNames) {
    const ListReply reports = *ReadListReply(
        "XRL", Body(1, true, 0, {"104/New Highs_Lows/Highs_Lows/0", "7/T/C/1", "x"}));
    // The malformed "x" still takes a place, so the count stays 3.
    ASSERT_EQ(reports.reports.size(), 3u);
    EXPECT_EQ(reports.reports[0].title, "New Highs/Lows");
    EXPECT_EQ(reports.reports[0].category, "Highs/Lows");
    EXPECT_FALSE(reports.reports[0].custom);
    EXPECT_TRUE(reports.reports[1].custom);
    EXPECT_EQ(reports.reports[2].id, 0) << "a malformed item reads as zeros and blanks";
    const ListReply sectors =
        *ReadListReply("XSL", Body(1, true, 0, {"1/NON-ENERGY_MINS/Non_Energy/SIDX_NON_E"}));
    ASSERT_EQ(sectors.directory.size(), 1u);
    EXPECT_EQ(sectors.directory[0].name, "NON-ENERGY/MINS");
    EXPECT_EQ(sectors.directory[0].secondName, "Non/Energy");
    EXPECT_EQ(sectors.directory[0].code, "SIDX_NON_E") << "codes are symbols, kept as sent";
}

TEST(ListReplies, MemberListsTakeTheirColumnsFromTheFirstItemOfTheFirstPart) {
    const ListReply first =
        *ReadListReply("XYL", Body(61, false, 0, {"Symbol/Name/Last:N", "LMNA/LUMINA/77.8"}));
    // Part 0 gives its first item to the header, leaving one row of the two items; part 1 below
    // has no header, so its only item is a row.
    ASSERT_TRUE(first.header.has_value());
    EXPECT_EQ(first.header->size(), 3u);
    ASSERT_EQ(first.rows.size(), 1u);
    EXPECT_EQ(first.rows[0].cells, (std::vector<std::string>{"LMNA", "LUMINA", "77.8"}));
    const ListReply next = *ReadListReply("XYL", Body(61, true, 1, {"PLMT/PLOTMERE/48"}));
    EXPECT_FALSE(next.header.has_value());
    EXPECT_EQ(next.rows.size(), 1u);
}

TEST(ListReplies, DefinitionsReadUpToEor) {
    const ListReply reply = *ReadListReply(
        "XRD", Body(101, true, 0,
                    {"CAP/Top_Gainers", "LSH/12_12_2025", "CSH/Market", "RSH/A_B", "CCT/2",
                     "COL/Symbol/1/", "COL/Close/0/N/$", "DAT/ACME/$42.10/extra", "BRK/2 of 16",
                     "BDF/whatever", "ZZZ/unknown", "eor", "DAT/AFTER/1"}));
    // Twelve items come before "eor", which counts in lower case too. CCT, BDF and ZZZ give no
    // step and nothing after the end mark is read, leaving CAP, LSH, CSH, RSH, two COL, DAT and
    // BRK.
    ASSERT_EQ(reply.steps.size(), 8u);
    EXPECT_EQ(reply.steps[0].kind, Kind::kCaption);
    EXPECT_EQ(reply.steps[0].text, "Top/Gainers");
    EXPECT_EQ(reply.steps[1].text, "12/12/2025");
    EXPECT_EQ(reply.steps[3].kind, Kind::kRightHeading);
    EXPECT_EQ(reply.steps[3].text, "A/B");
    EXPECT_EQ(reply.steps[5].column.kind, kColumnDollar);
    // A row keeps all its cells, here three, although only two columns were defined.
    EXPECT_EQ(reply.steps[6].row.cells, (std::vector<std::string>{"ACME", "$42.10", "extra"}));
    EXPECT_EQ(reply.steps[7].row.flag, 1);
}

TEST(ListReplies, XrndItemsEndAtLineFeeds) {
    // Commas still separate the five leading fields (id 201, final 1, part 0, count 3); the line
    // feed ends items only after them. EOR is the third item and gives no step.
    const std::optional<ListBody> body =
        ParseListBody("201,0,1,0,3,CAP/a,b\nDAT/X,Y/1\nEOR\n", '\n');
    ASSERT_TRUE(body.has_value());
    const ListReply reply = *ReadListReply("XRND", *body);
    ASSERT_EQ(reply.steps.size(), 2u);
    EXPECT_EQ(reply.steps[0].text, "a,b") << "a comma is part of an XRND item";
    EXPECT_EQ(reply.steps[1].row.cells, (std::vector<std::string>{"X,Y", "1"}));
}

// Random text through every list reply's reading and applying: nothing
// crashes or leaks, whatever the bytes (run under the sanitizers).
class RandomListText : public ListsTest {};

TEST_F(RandomListText, NeverBreaksTheReadersOrTheFolders) {
    const char* const codes[] = {"XRL", "XSL", "XGL", "XYL", "XIL", "XEL", "XICL", "XRD", "XRND"};
    const std::string pieces[] = {"/",    "_",           ",",    "\n",   "~", "EOR",
                                  "COL/", "DAT/",        "BRK/", "CAP/", "1", "0",
                                  "-7",   "99999999999", ":N",   ":D",   "$", " "};
    // Lists and sectors with the ids the random bodies name, so their rows
    // reach the folders too.
    for (int id = 0; id < 20; ++id) {
        const std::string n = std::to_string(id);
        Reply("XRL", 1, true, {n + "/R" + n + "/C" + n + "/" + n + "", n + "/H/~H/0"});
        Reply("XSL", 1, true, {n + "/S" + n + "//SIDX_" + n});
        Reply("XGL", id, true, {n + "/G" + n + "//GIDX_" + n});
    }
    std::mt19937 random(63);
    for (int round = 0; round < 3000; ++round) {
        // The leading fields are well formed, with ids 0 to 19 to match the lists set up above.
        // The count is drawn independently of the items that follow, so the two often disagree.
        std::string text = std::to_string(random() % 20) + ",0," + std::to_string(random() % 2) +
                           "," + std::to_string(random() % 3) + "," +
                           std::to_string(random() % 12) + ",";
        // The length includes the leading fields, so a small draw leaves a body with no items at
        // all.
        const size_t length = random() % 120;
        while (text.size() < length) {
            if (random() % 3 == 0) {
                text += static_cast<char>(random());
            } else {
                text += pieces[random() % std::size(pieces)];
            }
        }
        const char* code = codes[random() % std::size(codes)];
        // Split as the code requires, or XRND text would be cut at its commas.
        const char itemEnd = std::string_view(code) == "XRND" ? '\n' : ',';
        if (const std::optional<ListBody> body = ParseListBody(text, itemEnd))
            lists.OnListText(code, *body);
        if (round % 50 == 0) lists.OnLoggedOn(random() % 4 == 0);
        // Applies the reply within its own round, so later replies and logons meet folders already
        // changed by earlier ones.
        Pump();
    }
    // However many entries the random directories name, the folder must stay within its limit.
    EXPECT_LE(Folder(CServerLists::kQuenlorScans).GetCount(), CListFolder::kMostEntries);
}

}  // namespace
}  // namespace lists_test
