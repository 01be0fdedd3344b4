/*
 * Checks how text files become symbol lists and how those lists, and the pairs, show up as
 * folders. The first tests feed strings straight to the two text readers. The MyLists tests write
 * real files into the user's Lists folder, have the list object refresh, import or delete, and
 * compare the resulting entries. Notices to the window are posted, so Pump must run before a test
 * looks for them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "plotmere/server/lists/list_files.h"
#include "plotmere/server/tests/lists_test_support.h"

namespace lists_test {
namespace {

using Cells = std::vector<std::string>;
using F = CServerLists::Folder;
namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk, so a stray carriage return would show up in a
// comparison. A file that cannot be opened reads as empty.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The symbol is the first cell; at() throws on a row without cells, which fails the test.
Cells Symbols(const CListModel& model) {
    Cells symbols;
    for (const CListRow& row : model.Rows()) symbols.push_back(row.cells.at(0));
    return symbols;
}

Cells NamesOf(const CListFolder& folder) {
    Cells names;
    for (const CListEntry* entry : folder.Entries()) names.push_back(entry->GetName());
    return names;
}

TEST(ListFiles, OnlyLinesStartingWithALetterAreSymbols) {
    // The first line is the name whatever it holds. Below it the blank line, "," and "123" are
    // skipped; "msft." loses its final dot, while the dot inside "brk.b" stays.
    const ListFileContents contents =
        ParseListFile("Watch List\r\n \nibm\n,\n123\nmsft.\r\nbrk.b\n");
    EXPECT_EQ(contents.name, "Watch List");
    EXPECT_EQ(contents.symbols, (Cells{"IBM", "MSFT", "BRK.B"}));
    EXPECT_EQ(ParseListFile("X\n \nibm\n,\n123").symbols, Cells{"IBM"});
    EXPECT_EQ(ParseListFile("").name, "");
}

TEST(ListFiles, ImportedLinesAreCutTrimmedAndUpperCased) {
    // Each line is cut at the first character that cannot belong to the symbol: "ibm,
    // International" gives IBM and "brk-b:1" gives BRK. Leading blanks go first, so "  msft"
    // counts, but "-abc" begins with a dash and yields nothing.
    EXPECT_EQ(
        ImportedListText("watch", "ibm, International\n  msft \t x\n\n-abc\nbrk-b:1\r\n aapl ;"),
        "watch\nIBM\nMSFT\nBRK\nAAPL\n");
}

TEST(ListFiles, RandomTextNeverBreaksTheReaders) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(9);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 300, ' ');
        // Three characters in four come from the set the readers care about: nine written ones
        // plus the literal's closing NUL make the ten. The fourth can be any byte, including
        // negative char values.
        for (char& c : text)
            c = random() % 4 ? "ab1 ,\n\r-:"[random() % 10] : static_cast<char>(random());
        for (const std::string& symbol : ParseListFile(text).symbols) ASSERT_FALSE(symbol.empty());
        ASSERT_TRUE(ImportedListText("n", text).ends_with('\n'));
    }
}

class MyLists : public ListsTest {
protected:
    fs::path ListsFolder() const { return temp.Path() / "user" / "Lists"; }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the lists read it.
        std::ofstream(ListsFolder() / name, std::ios::binary) << text;
    }
};

TEST_F(MyLists, EveryListFileIsAListClosedByImportList) {
    ASSERT_TRUE(fs::is_directory(ListsFolder())) << "made by the list window";
    Write("b.pml", "Second\n \nibm\n,\n123\n");
    Write("a.PML", "First\nmsft\n");
    Write("c.pml", "\naapl\n");
    Write("notes.txt", "Not a list\nibm\n");
    // The files were written without the list object knowing, so it has to be told to look again.
    lists.RefreshMyLists();
    Pump();
    const CListFolder& folder = Folder(F::kMyLists);
    // "a.PML" counts despite its capitals, "notes.txt" does not, and "c.pml" has an empty first
    // line and so goes by its file name.
    EXPECT_EQ(NamesOf(folder), (Cells{"First", "Second", "c", "Import List..."}));
    const CListEntry& second = folder.GetAt(1);
    EXPECT_EQ(Symbols(*second.GetModel()), Cells{"IBM"});
    EXPECT_EQ(second.GetSecondText(), (ListsFolder() / "b.pml").string());
    EXPECT_EQ(second.GetModel()->GetListType(), CServerLists::kTypeMyList);
    EXPECT_EQ(second.GetModel()->GetLoadState(), kListLoaded);
    EXPECT_EQ(second.GetModel()->GetColumn(0).role, kRoleSymbol);
    // The closing entry is a command, not a list, so code walking this folder must expect a null
    // model.
    EXPECT_EQ(folder.GetAt(3).GetModel(), nullptr);
    EXPECT_TRUE(window.Got(kListMyLists, &folder));

    lists.DeleteListFile(second.GetSecondText());
    // No refresh is called in between: deleting updates the folder by itself.
    EXPECT_EQ(NamesOf(Folder(F::kMyLists)), (Cells{"First", "c", "Import List..."}));
    lists.DeleteListFile((ListsFolder() / "never there.pml").string());
    EXPECT_EQ(Folder(F::kMyLists).GetCount(), 3u);
}

TEST_F(MyLists, AnImportBecomesANewListFile) {
    const std::string source = temp.PathOf("watch.csv");
    std::ofstream(source, std::ios::binary) << "ibm, International\nbrk-b:1\n\n";
    // Takes the first name, so the import has to move on to List2.pml. It is written without a
    // refresh, yet appears below, so an import reads the whole folder again.
    Write("List1.pml", "Taken\n");
    ASSERT_TRUE(lists.ImportListFile(source));
    EXPECT_EQ(ReadText(ListsFolder() / "List2.pml"), "watch\nIBM\nBRK\n");
    for (const auto& entry : fs::directory_iterator(ListsFolder()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file left";
    EXPECT_EQ(NamesOf(Folder(F::kMyLists)), (Cells{"Taken", "watch", "Import List..."}));
}

// The open dialog answers as a test says.
class FileAnswer : public platform::ui::DialogService {
public:
    int32_t RunFileDialog(QWidget*, platform::ui::FileDialogRequest& request) override {
        asked = request;
        // An empty path plays a user who cancels; the request is then left untouched.
        if (path.empty()) return platform::ui::kIdCancel;
        request.path = path;
        return platform::ui::kIdOk;
    }
    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        told.push_back(text);
        return platform::ui::kIdOk;
    }
    std::string path;
    platform::ui::FileDialogRequest asked;
    std::vector<std::string> told;
};

TEST_F(MyLists, ImportListAsksForTheFileInTheLastFolder) {
    FileAnswer answer;
    // The service is a local, so it has to be taken out again at the end of the test.
    platform::ui::SetDialogService(&answer);
    std::string lastFolder = "/somewhere";
    EXPECT_FALSE(lists.ImportList(lastFolder));
    EXPECT_EQ(answer.asked.initialFolder, "/somewhere");
    EXPECT_FALSE(answer.asked.save);
    EXPECT_EQ(lastFolder, "/somewhere") << "cancelled: unchanged";

    answer.path = temp.PathOf("missing.txt");
    EXPECT_FALSE(lists.ImportList(lastFolder));
    // The folder is remembered once a file is picked, even though importing that file failed.
    EXPECT_EQ(lastFolder, temp.Path().string());
    ASSERT_EQ(answer.told.size(), 1u) << "the user hears why";

    answer.path = temp.PathOf("picks.txt");
    std::ofstream(answer.path) << "acme\n";
    EXPECT_TRUE(lists.ImportList(lastFolder));
    EXPECT_EQ(ReadText(ListsFolder() / "List1.pml"), "picks\nACME\n");
    platform::ui::SetDialogService(nullptr);
}

TEST_F(MyLists, PairsAreListedByGroupThenCreatePair) {
    for (const auto& [name, group] :
         {std::pair{"#A-B", "Tech"}, {"#C-D", "MyPairs"}, {"#E-F", "Tech"}}) {
        auto pair = std::make_unique<CPairSeries>();
        pair->name = name;
        pair->group = group;
        pair->temporary = 1;
        pairs.AddPair(std::move(pair), true);
    }
    // Drops whatever adding the pairs announced, so the notice checked below can only come from
    // the rebuild.
    window.notices.clear();
    lists.RebuildPairsFolder();
    Pump();
    const CListFolder& folder = Folder(F::kPairs);
    EXPECT_EQ(NamesOf(folder), (Cells{"Tech", "MyPairs", "Create Pair..."}));
    // The order of pairs within a group is deliberately left open.
    EXPECT_THAT(Symbols(*folder.GetAt(0).GetModel()),
                ::testing::UnorderedElementsAre("#A-B", "#E-F"));
    EXPECT_EQ(folder.GetAt(0).GetModel()->GetListType(), CServerLists::kTypePairs);
    EXPECT_EQ(folder.GetAt(0).GetModel()->GetLoadState(), kListLoaded);
    EXPECT_TRUE(window.Got(kListPairsFolder, &folder));
}

}  // namespace
}  // namespace lists_test
