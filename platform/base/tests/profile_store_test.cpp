/*
 * Writes, parses and reads back ini-style settings, checking both the stored values and the file
 * that Save leaves on disk. The fixture hands each test a fresh folder, and File turns a plain
 * name into a path inside it. Some tests save with one store and read with a second, so the values
 * must travel through the file. The others stay in memory with Parse, the setters and Serialize,
 * and need a path only to construct the store.
 */
#include "platform/base/profile_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/base/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ProfileStoreTest : public ::testing::Test {
protected:
    std::string File(const char* name) const { return m_temp.PathOf(name); }

    TempFolder m_temp{"profile_store_test"};
    // Refers into m_temp, so it must be declared after it: members are initialized in order of
    // declaration.
    const fs::path& m_dir = m_temp.Path();
};

TEST_F(ProfileStoreTest, ValuesSurviveSaveAndLoad) {
    const char* section = "SOFTWARE\\Ostrane L.P.\\KQOComm\\Parameters";
    {
        // The folder "sub" does not exist yet, so Save has to make it as well.
        platform::ProfileStore store(File("sub/kqoapi.ini"));
        ASSERT_TRUE(store.SetInt(section, "Port", 8194));
        ASSERT_TRUE(store.SetInt("Quenlor", "Negative", -17));
        // The value holds a backslash, line breaks, an equals sign and a semicolon, which mean
        // something in the file's own syntax and must come back unchanged.
        ASSERT_TRUE(store.SetString("Quenlor", "Path", "C:\\Data\\new\nline\r= ;x"));
        ASSERT_TRUE(store.SetString("Quenlor", "Empty", ""));
        ASSERT_TRUE(store.Save());
    }
    // Load is not called here: the getters must deliver the saved values without it.
    platform::ProfileStore again(File("sub/kqoapi.ini"));
    EXPECT_EQ(again.GetInt("software\\ostrane l.p.\\kqocomm\\parameters", "PORT"), 8194);
    EXPECT_EQ(again.GetInt("Quenlor", "Negative"), -17);
    EXPECT_EQ(again.GetString("Quenlor", "Path"), "C:\\Data\\new\nline\r= ;x");
    EXPECT_EQ(again.GetString("Quenlor", "Empty"), "");
    // Lookup ignores case, but the names keep their first spelling and order of insertion; sorting
    // would put "Quenlor" first.
    EXPECT_EQ(again.Sections(), (std::vector<std::string>{section, "Quenlor"}));
    const auto files =
        std::distance(fs::directory_iterator(m_dir / "sub"), fs::directory_iterator());
    EXPECT_EQ(files, 1) << "the temporary file was left behind";
}

TEST_F(ProfileStoreTest, OnlyItsOwnerMayReadTheFile) {
    // A file left readable by others before is replaced by one that is not.
    std::ofstream(File("open.ini")) << "[LOGIN]\nPASSWORD=old\n";
    fs::permissions(File("open.ini"), fs::perms::all);
    platform::ProfileStore store(File("open.ini"));
    ASSERT_TRUE(store.SetString("LOGIN", "PASSWORD", "secret"));
    ASSERT_TRUE(store.Save());
    // The mask drops the set-id and sticky bits, leaving an exact comparison with mode 0600.
    EXPECT_EQ(fs::status(File("open.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProfileStoreTest, MissingFileGivesEmptyStore) {
    platform::ProfileStore store(File("none.ini"));
    EXPECT_FALSE(store.Load());
    EXPECT_FALSE(store.GetString("User Info", "Use HKCU").has_value());
    EXPECT_FALSE(store.HasSection("User Info"));
}

TEST_F(ProfileStoreTest, IntegersRejectNonNumbers) {
    platform::ProfileStore store(File("ints.ini"));
    // Digits must fill the whole value: "12x", an empty value and " 3" with its leading blank give
    // nothing, while a plus sign is accepted. The value of d is beyond 32 bits and needs a 64-bit
    // result.
    store.Parse("[S]\na=12x\nb=\nc=+5\nd=99999999999\ne= 3\n");
    EXPECT_FALSE(store.GetInt("S", "a").has_value());
    EXPECT_FALSE(store.GetInt("S", "b").has_value());
    EXPECT_EQ(store.GetInt("S", "c"), 5);
    EXPECT_EQ(store.GetInt("S", "d"), 99999999999);
    EXPECT_FALSE(store.GetInt("S", "e").has_value());
}

TEST_F(ProfileStoreTest, ParsesHandWrittenText) {
    platform::ProfileStore store(File("hand.ini"));
    // The key before the first header is dropped, blanks inside the brackets are trimmed, and the
    // repeated header continues the section already there. The header without its closing bracket
    // must not let "lost" slip into that section.
    store.Parse(
        "orphan=1\r\n; comment\r\n[ Field Table ]\r\n  File = a.dat\r\nno equals\r\n"
        "[Field Table]\r\nsize=3\r\n[broken\r\nlost=1\r\n");
    EXPECT_EQ(store.Sections(), std::vector<std::string>{"Field Table"});
    // Blanks around the key go, but the one after the equals sign belongs to the value.
    EXPECT_EQ(store.GetString("Field Table", "File"), " a.dat");
    EXPECT_EQ(store.GetInt("Field Table", "size"), 3);
    EXPECT_FALSE(store.GetString("Field Table", "lost").has_value());
}

TEST_F(ProfileStoreTest, RefusesNamesThatCannotBeStored) {
    platform::ProfileStore store(File("names.ini"));
    // Written out, such names would read back as something else: "a=b" would split at its equals
    // sign, "[k" would look like a header, and a line break would end the line early.
    EXPECT_FALSE(store.SetString("S", "", "v"));
    EXPECT_FALSE(store.SetString("S", "a=b", "v"));
    EXPECT_FALSE(store.SetString("S", "a\nb", "v"));
    EXPECT_FALSE(store.SetString("S]", "k", "v"));
    EXPECT_FALSE(store.SetString("S\n", "k", "v"));
    EXPECT_FALSE(store.SetString("S", "[k", "v"));
    // The first calls name a valid section with a bad key; a refusal must not leave that section
    // behind empty.
    EXPECT_FALSE(store.HasSection("S"));
}

TEST_F(ProfileStoreTest, RemovesKeysAndSections) {
    platform::ProfileStore store(File("remove.ini"));
    store.SetInt("A", "x", 1);
    store.SetInt("A", "y", 2);
    EXPECT_TRUE(store.RemoveKey("a", "X"));
    EXPECT_FALSE(store.RemoveKey("A", "x"));
    EXPECT_EQ(store.Keys("A"), std::vector<std::string>{"y"});
    EXPECT_TRUE(store.RemoveSection("A"));
    EXPECT_FALSE(store.HasSection("A"));
}

TEST_F(ProfileStoreTest, SaveFailsWhenFolderCannotBeMade) {
    // A plain file stands where the folder should be, so making the folder fails whatever rights
    // the user has.
    std::ofstream(File("plain")) << "x";
    platform::ProfileStore store(File("plain/inner.ini"));
    store.SetInt("A", "x", 1);
    EXPECT_FALSE(store.Save());
}

TEST_F(ProfileStoreTest, RandomTextNeverBreaksParseOrRoundTrip) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(20261212);
    const std::string alphabet = "[]=;#\\\r\n \tabcXYZ019";
    platform::ProfileStore store(File("fuzz.ini"));
    for (int i = 0; i < 3000; ++i) {
        std::string text(rng() % 80, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        store.Parse(text);
        // The first output is the reference, not the random text, because parsing may drop lines.
        // Reading that output and writing it again must change nothing.
        const std::string once = store.Serialize();
        platform::ProfileStore copy(File("unused.ini"));
        copy.Parse(once);
        ASSERT_EQ(copy.Serialize(), once) << "input: " << text;
    }
}

}  // namespace
