/*
 * Tests for small text helpers: splitting in place, dates, versions, file names, column letters,
 * page layouts, the footer and the temporary workspace file. Most are tables of input and expected
 * output that pin down edge cases such as missing parts, overflow and negative numbers. The
 * splitter remembers its position between calls, so several tests check that threads and the date
 * parsers don't disturb a split under way. Tests that replace the clock or the temporary folder
 * put it back before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "platform/base/user_temp_folder.h"
#include "platform/base/wall_clock.h"
#include "plotmere/core/format/charts_per_page.h"
#include "plotmere/core/format/column_letters.h"
#include "plotmere/core/format/date_text.h"
#include "plotmere/core/format/file_names.h"
#include "plotmere/core/format/footer_notice.h"
#include "plotmere/core/format/temp_workspace.h"
#include "plotmere/core/format/text_tokens.h"
#include "plotmere/core/format/versions.h"

namespace {

namespace fs = std::filesystem;

// All tokens of a text split with StrTokChar; "<null>" ends the list.
std::vector<std::string> Tokens(std::string text, char delimiter, int calls) {
    std::vector<std::string> tokens;
    // The text was taken by value, so the splitter gets a writable buffer that lives through all
    // the calls, even when the caller passed a literal.
    char* start = text.data();
    for (int i = 0; i < calls; ++i) {
        // Only the first call names the text; null means go on from the remembered position.
        const char* token = StrTokChar(i == 0 ? start : nullptr, delimiter);
        tokens.push_back(token ? token : "<null>");
    }
    return tokens;
}

TEST(StrTokChar, KeepsEmptyFieldsAndEndsWithNull) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Tokens("a//b", '/', 4), (V{"a", "", "b", "<null>"}));
    // A delimiter at the very end adds no empty field, whereas one at the start does, as the next
    // case shows. An empty text has no fields at all.
    EXPECT_EQ(Tokens("a/b/", '/', 3), (V{"a", "b", "<null>"}));
    EXPECT_EQ(Tokens("/a", '/', 3), (V{"", "a", "<null>"}));
    EXPECT_EQ(Tokens("", '/', 1), (V{"<null>"}));
    EXPECT_EQ(Tokens("no delimiter", ',', 2), (V{"no delimiter", "<null>"}));
}

TEST(StrTokChar, EachThreadKeepsItsOwnPosition) {
    char mine[] = "1,2,3";
    ASSERT_STREQ(StrTokChar(mine, ','), "1");
    std::string other;
    // The other thread runs a whole split between this thread's first and second tokens. With a
    // shared position, "2" would be lost. Joining at once also makes it safe to read other
    // afterwards.
    std::thread([&other] {
        char theirs[] = "x,y";
        other = StrTokChar(theirs, ',');
        other += StrTokChar(nullptr, ',');
        EXPECT_EQ(StrTokChar(nullptr, ','), nullptr);
    }).join();
    EXPECT_EQ(other, "xy");
    EXPECT_STREQ(StrTokChar(nullptr, ','), "2");
    EXPECT_STREQ(StrTokChar(nullptr, ','), "3");
}

TEST(StrTokChar, DateParsersLeaveACallersSplitAlone) {
    char line[] = "IBM,3/4/2005,9";
    ASSERT_STREQ(StrTokChar(line, ','), "IBM");
    const char* date = StrTokChar(nullptr, ',');
    // Both parsers run while the line is only partly split. If either moved the caller's position,
    // the last field would not come back as "9". The expected number is midnight UTC on 4 March
    // 2005.
    EXPECT_EQ(ParseDateText(date), 1109894400);
    int32_t y = 0, m = 0, d = 0, h = 0, mi = 0;
    ParseDateTimeParts("1/2/2003 4:05", &y, &m, &d, &h, &mi);
    EXPECT_STREQ(StrTokChar(nullptr, ','), "9");
}

TEST(WhiteSpace, CutAndSkip) {
    char text[] = " \t abc def";
    char* start = SkipWhiteSpace(text);
    EXPECT_STREQ(start, "abc def");
    // Skipping only moves the pointer, while cutting writes into the buffer, so text itself now
    // ends after "abc".
    CutAtWhiteSpace(start);
    EXPECT_STREQ(start, "abc");
    char blank[] = "   ";
    EXPECT_STREQ(SkipWhiteSpace(static_cast<const char*>(blank)), "");
    CutAtWhiteSpace(blank);
    EXPECT_STREQ(blank, "");
}

TEST(DateText, FormatTimes) {
    std::string date = "old", time = "old";
    // 9 * 3600 + 35 * 60 adds 34500 seconds to midnight, which is 09:35.
    FormatDateMDY(date, 1109894400 + 9 * 3600 + 35 * 60);
    FormatTimeHM(time, 1109894400 + 9 * 3600 + 35 * 60);
    EXPECT_EQ(date, "03/04/05");
    EXPECT_EQ(time, "09:35");
    FormatDateMDY(date, 951782400);
    EXPECT_EQ(date, "02/29/00");
    for (const int32_t invalid : {-1, -100}) {
        // The old text must be cleared, since leaving it would show a stale date for an invalid
        // time.
        date = time = "old";
        FormatDateMDY(date, invalid);
        FormatTimeHM(time, invalid);
        EXPECT_EQ(date, "");
        EXPECT_EQ(time, "");
    }
}

TEST(DateText, ParseDateText) {
    // A missing part gives 0 and a date that can't be expressed gives -1. The first day of 1970 is
    // also 0, so a caller can't tell it from an incomplete date. In the last two rows, 4
    // characters, 15 spaces and 4 digits just fill the 23 that are read; one more space pushes out
    // the final 5.
    const struct {
        const char* text;
        int32_t time;
    } cases[] = {
        {"3/4/2005", 1109894400},
        {"03/04/2005 extra", 1109894400},
        {"3/4/05", -1},  // the year is taken as written
        {"3/4", 0},
        {"3/4/", 0},
        {"", 0},
        {"1/1/1970", 0},
        {"13/1/2004", 1104537600},  // month 13 carried into 2005
        {"99999999999/1/2000", -1},
        // Only the first 23 characters are read: the year is cut to 200 here.
        {"3/4/               2005", 1109894400},
        {"3/4/                2005", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateText(c.text), c.time) << c.text;
}

TEST(DateText, ParseDateTimePartsStoresOnlyPresentParts) {
    int32_t y = -1, m = -1, d = -1, h = -1, mi = -1;
    ParseDateTimeParts("12/31/1999 23:59", &y, &m, &d, &h, &mi);
    EXPECT_EQ((std::vector<int32_t>{y, m, d, h, mi}), (std::vector<int32_t>{1999, 12, 31, 23, 59}));
    // Setting everything to -1 shows which parts the next call writes: a date without a time
    // leaves hour and minute alone.
    y = m = d = h = mi = -1;
    ParseDateTimeParts("7/4/2026", &y, &m, &d, &h, &mi);
    EXPECT_EQ((std::vector<int32_t>{y, m, d, h, mi}), (std::vector<int32_t>{2026, 7, 4, -1, -1}));
    ParseDateTimeParts("", &y, &m, &d, &h, &mi);
    // The year is still the one from the call before, so an empty text stores nothing.
    EXPECT_EQ(y, 2026);
}

TEST(DateText, RandomTextsDontCrash) {
    // The fixed seed makes a failing text come up again on the next run.
    std::mt19937 random(23);
    const std::string alphabet = "0123456789// :-x";
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 47, so texts fall on both sides of the 23-character limit. The
        // slash appears twice in the alphabet to make date-like texts more frequent.
        std::string text(random() % 48, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        const int32_t time = ParseDateText(text);
        EXPECT_GE(time, -1) << text;
        int32_t parts[5] = {};
        ParseDateTimeParts(text, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4]);
        uint16_t a, b, c;
        ParseVersion(text, &a, &b, &c);
    }
}

TEST(FileNames, Sanitize) {
    // Colons, semicolons and commas become dashes, the other forbidden characters underscores, one
    // for one. Bytes of a UTF-8 letter pass through unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/b:c", "a_b-c"},
        {"<x>|\"y\"\\z", "_x___y__z"},
        {"a;b,c", "a-b-c"},
        {"Caf\xC3\xA9 ok", "Caf\xC3\xA9 ok"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        SanitizeFileName(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(Versions, ParseAndCompare) {
    const struct {
        const char* text;
        uint16_t a, b, c;
    } cases[] = {
        {"3.1.27", 3, 1, 27},
        {"4.2", 4, 2, 0},
        {"5", 5, 0, 0},
        {"", 0, 0, 0},
        {"1..9", 1, 0, 9},
        {"2.x.3", 2, 0, 3},
        {"1.70000.2", 1, 65535, 2},
    };
    for (const auto& c : cases) {
        // Starting from 9 proves that absent or unreadable parts are written as 0 and not just
        // left. A part above 65535 is held at that limit, as 70000 shows.
        uint16_t a = 9, b = 9, v = 9;
        ParseVersion(c.text, &a, &b, &v);
        EXPECT_EQ(a, c.a) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
        EXPECT_EQ(v, c.c) << c.text;
    }
    EXPECT_EQ(CompareVersions(3, 1, 27, 3, 1, 27), 0);
    // An earlier part decides before a later one is looked at: 2 beats 1 in the middle, so 99 at
    // the end doesn't count.
    EXPECT_EQ(CompareVersions(3, 2, 0, 3, 1, 99), 1);
    EXPECT_EQ(CompareVersions(2, 9, 9, 3, 0, 0), -1);
    EXPECT_EQ(CompareVersions(3, 1, 26, 3, 1, 27), -1);
}

TEST(ColumnLetters, SpreadsheetNames) {
    // Numbers start at 0 and there is no zero digit, so the 26 single letters are followed by 676
    // pairs. That puts ZZ at 26 + 676 - 1 = 701 and AAA at 702.
    const struct {
        int32_t n;
        const char* text;
    } cases[] = {{0, "A"},    {25, "Z"},   {26, "AA"},   {27, "AB"}, {51, "AZ"},
                 {675, "YZ"}, {701, "ZZ"}, {702, "AAA"}, {-1, ""}};
    for (const auto& c : cases) {
        std::string text = "old";
        ColumnLetters(c.n, text);
        EXPECT_EQ(text, c.text) << c.n;
    }
}

TEST(ChartsPerPage, TableBothWays) {
    EXPECT_EQ(ChartsPerPageToIndex(0), 0);
    EXPECT_EQ(ChartsPerPageToIndex(3), 3);
    // Counts 3 and 4 share an index, so converting to an index and back can't restore both.
    EXPECT_EQ(ChartsPerPageToIndex(4), 3);
    EXPECT_EQ(ChartsPerPageToIndex(9), 6);
    EXPECT_EQ(ChartsPerPageToIndex(10), -1);
    EXPECT_EQ(IndexToChartsPerPage(5), 8);
    EXPECT_EQ(IndexToChartsPerPage(7), -1);
    EXPECT_EQ(IndexToChartsPerPage(-1), -1);
}

TEST(FooterNotice, CarriesTheCurrentYear) {
    platform::SetLocalNowForTesting(platform::SystemTime{2031, 2, 0, 3, 12, 0, 0, 0});
    std::string text;
    FormatFooterNotice(text);
    // Clears the set time straight after use, so that later tests don't run in 2031.
    platform::SetLocalNowForTesting(std::nullopt);
    EXPECT_NE(text.find("2031"), std::string::npos) << text;
}

TEST(TempWorkspace, LivesInTheUsersFolderAndIsDeleted) {
    const TempFolder temp("tempws");
    const fs::path& folder = temp.Path();
    // Declared after temp, so the redirection is undone before the folder it points to goes away.
    platform::ScopedUserTempFolder scoped(folder.string());
    const std::string path = TempWorkspaceFilePath();
    EXPECT_EQ(path, (folder / "Plotmere.pmw").string());
    // The unnamed stream closes at the end of this statement, so the file is written and no longer
    // open when it is deleted.
    std::ofstream(path) << "workspace";
    DeleteTempWorkspaceFile();
    EXPECT_FALSE(fs::exists(path));
    DeleteTempWorkspaceFile();  // a missing file is no error
}

}  // namespace
