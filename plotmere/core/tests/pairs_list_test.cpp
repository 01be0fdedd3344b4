#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "plotmere/core/pairs/pair_dialog_service.h"
#include "plotmere/core/pairs/pair_file.h"
#include "plotmere/core/pairs/pair_list.h"
#include "plotmere/core/pairs/pair_list_host.h"
#include "tagged_bytes.h"

namespace {

using Events = std::vector<std::string>;

// Keeps the calls as text in one sequence, so a test can check their order across the different
// methods as well as their number.
class RecordingHost : public IPairListHost {
public:
    void RebuildPairsFolder() override { events.push_back("rebuild"); }
    void NotifySymbolUpdated(const std::string& symbol) override {
        events.push_back("updated " + symbol);
    }
    void NotifySymbolReloaded(const std::string& symbol) override {
        events.push_back("reloaded " + symbol);
    }
    Events events;
};

// Scripted answers for the message boxes and the open-file dialog.
class ScriptedDialogs : public platform::ui::DialogService {
public:
    // Every question is recorded before the answer is given, so tests can also prove that nothing
    // was asked.
    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        questions.push_back(text);
        return answer;
    }
    int32_t RunFileDialog(QWidget*, platform::ui::FileDialogRequest& request) override {
        // An empty chosenFile stands for the user cancelling, which is the state every test starts
        // in.
        if (chosenFile.empty()) return platform::ui::kIdCancel;
        request.path = chosenFile;
        return platform::ui::kIdOk;
    }
    int32_t answer = platform::ui::kIdYes;
    std::string chosenFile;
    std::vector<std::string> questions;
};

class ScriptedPairDialogs : public CPairDialogService {
public:
    int RunCreatePairDialog(CPairSeries& pair) override {
        // With no edit function set the dialog counts as cancelled. The check is also needed
        // because calling an empty std::function throws.
        if (!edit) return kIdCancel;
        edit(pair);
        return kIdOk;
    }
    int RunDestinationFolderDialog(std::string& folder) override {
        // The folder arrives holding the suggested name and leaves holding the chosen one, so the
        // suggestion has to be saved before it is overwritten.
        offeredFolder = folder;
        if (chosenFolder.empty()) return kIdCancel;
        folder = chosenFolder;
        return kIdOk;
    }
    std::function<void(CPairSeries&)> edit;
    std::string offeredFolder;
    std::string chosenFolder;
};

// The long leg's symbol is the one character after the '#', so "#B" gets the leg "B". A later
// rename leaves that leg alone, which lets a test tell where a pair came from.
std::unique_ptr<CPairSeries> Pair(const std::string& name, const std::string& group = "MyPairs") {
    auto pair = std::make_unique<CPairSeries>();
    pair->name = name;
    pair->group = group;
    pair->longLegs = {{name.substr(1, 1), 1.0}};
    pair->shortLegs = {{"SPY", 2.0}};
    return pair;
}

// The dialog services are global pointers to members of this fixture. They are set before a test
// uses the list and cleared in TearDown, because the members are destroyed with the fixture.
class PairListTest : public TaggedFileTest {
protected:
    void SetUp() override {
        TaggedFileTest::SetUp();
        platform::ui::SetDialogService(&dialogs_);
        SetPairDialogService(&pairDialogs_);
        folder_ = PathOf("Pairs");
        list_.LoadFolder(folder_);
    }
    void TearDown() override {
        platform::ui::SetDialogService(nullptr);
        SetPairDialogService(nullptr);
        TaggedFileTest::TearDown();
    }

    std::vector<std::string> Names(const CPairList& list) const {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->name);
        return names;
    }
    bool HasFile(const std::string& file) const {
        return std::filesystem::exists(std::filesystem::path(folder_) / file);
    }

    ScriptedDialogs dialogs_;
    ScriptedPairDialogs pairDialogs_;
    RecordingHost host_;
    std::string folder_;
    // Declared after host_, whose address it is given, so the host is built before the list and
    // destroyed after it.
    CPairList list_{&host_};
};

TEST_F(PairListTest, SavedPairsLoadBackInNameOrder) {
    EXPECT_TRUE(std::filesystem::is_directory(folder_)) << "created when missing";
    EXPECT_EQ(list_.GetFolder(), folder_ + "/");
    list_.AddPair(Pair("#C"), false);
    list_.AddPair(Pair("#A/B"), false);
    list_.AddPair(Pair("#B", std::string(400, 'g')), false);
    // Looking up an unknown name with a separator in it adds a temporary pair. It stands behind
    // the saved ones, so the indexes compared further down still match those of the loaded list.
    list_.FindPair("#TYPED-X");
    ASSERT_TRUE(list_.SaveAll());
    EXPECT_TRUE(HasFile("#A_B.pmp"));
    EXPECT_FALSE(HasFile("#TYPED-X.pmp")) << "typed pairs are never written";
    // Saving clears the modified mark.
    EXPECT_EQ(list_.GetAt(0)->modified, 0);

    // Neither another version nor another extension is a pair.
    CPairSeries other = *Pair("#OLD");
    std::vector<uint8_t> bytes = EncodePairFile(other);
    // The first byte is the low byte of the version, so this file has the right extension but says
    // version 2. The next one is the reverse: valid contents under a foreign extension.
    bytes[0] = 2;
    WriteFile(bytes, "Pairs/#OLD.pmp");
    WriteFile(EncodePairFile(*Pair("#TXT")), "Pairs/#TXT.txt");

    CPairList loaded;
    loaded.LoadFolder(folder_);
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"#A/B", "#B", "#C"}));
    for (int32_t i = 0; i < loaded.GetCount(); ++i) {
        CPairSeries expected = *list_.GetAt(i);
        EXPECT_EQ(*loaded.GetAt(i), expected);
    }
    // 400 characters need the longer length form, here carried through a real file.
    EXPECT_EQ(loaded.GetAt(1)->group.size(), 400u);
}

// LoadFolder is what gives a list its folder. Without that call SaveAll fails, and the pair keeps
// its modified mark, so it still counts as unsaved.
TEST_F(PairListTest, WithoutAFolderNothingIsWritten) {
    CPairList unloaded;
    unloaded.AddPair(Pair("#A"), false);
    EXPECT_FALSE(unloaded.SaveAll());
    EXPECT_EQ(unloaded.GetAt(0)->modified, 1);
}

// AddPair returns the index where the pair ended up, or -1 when the user refuses to replace one of
// the same name.
TEST_F(PairListTest, AddingKeepsOrderAndAsksBeforeReplacing) {
    list_.FindPair("#T-U");
    EXPECT_EQ(list_.AddPair(Pair("#B"), false), 0);
    // Capitals sort before small letters, 'B' being 0x42 and 'a' 0x61, so "#a" follows "#B". The
    // typed "#T-U" was there first but stays behind all added pairs.
    EXPECT_EQ(list_.AddPair(Pair("#a"), false), 1) << "exact character order";
    EXPECT_EQ(list_.AddPair(Pair("#A"), false), 0);
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"#A", "#B", "#a", "#T-U"}));

    dialogs_.answer = platform::ui::kIdNo;
    EXPECT_EQ(list_.AddPair(Pair("#B", "Other"), false), -1);
    EXPECT_EQ(list_.GetAt(1)->group, "MyPairs");
    dialogs_.answer = platform::ui::kIdYes;
    EXPECT_EQ(list_.AddPair(Pair("#B", "Other"), false), 1);
    EXPECT_EQ(list_.GetAt(1)->group, "Other");
    EXPECT_EQ(dialogs_.questions, (std::vector<std::string>{"#B Already exists. Replace it?",
                                                            "#B Already exists. Replace it?"}));
    EXPECT_EQ(list_.AddPair(Pair("#B", "Third"), true), 1);
    EXPECT_EQ(dialogs_.questions.size(), 2u) << "replace asks nothing";
    EXPECT_EQ(list_.GetCount(), 4);
}

TEST_F(PairListTest, CreatingAndEditingPairs) {
    // Index -1 asks for a new pair. No edit function is set yet, so the dialog is cancelled and
    // nothing is added.
    EXPECT_FALSE(list_.EditPair(-1)) << "cancelled";
    pairDialogs_.edit = [](CPairSeries& pair) {
        EXPECT_EQ(pair.name, "#");
        pair.name = "#NEW";
    };
    EXPECT_TRUE(list_.EditPair(-1));
    ASSERT_EQ(Names(list_), std::vector<std::string>{"#NEW"});
    EXPECT_EQ(list_.GetAt(0)->modified, 1);
    EXPECT_EQ(host_.events, (Events{"rebuild", "updated #NEW"}));

    host_.events.clear();
    // Clears the modified mark left by creating the pair, so that the check below shows the edit
    // setting it again.
    list_.SaveAll();
    pairDialogs_.edit = [](CPairSeries& pair) { pair.longMultiplier = 4; };
    EXPECT_TRUE(list_.EditPair(0));
    EXPECT_EQ(list_.GetAt(0)->longMultiplier, 4);
    EXPECT_EQ(list_.GetAt(0)->modified, 1);
    EXPECT_EQ(host_.events, (Events{"rebuild", "updated #NEW"}));
    // The list holds one pair, so index 1 is out of range and is refused although the dialog would
    // accept.
    EXPECT_FALSE(list_.EditPair(1));
}

// A rename takes effect on disk at once: the old file goes and the new one is written without
// another SaveAll. The host is told to reload the old name, since that is the symbol that no
// longer exists.
TEST_F(PairListTest, RenamingRemovesTheOldFile) {
    list_.AddPair(Pair("#B"), false);
    list_.AddPair(Pair("#M"), false);
    list_.SaveAll();
    pairDialogs_.edit = [](CPairSeries& pair) { pair.name = "#Z"; };
    ASSERT_TRUE(list_.EditPair(0));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"#M", "#Z"}));
    EXPECT_FALSE(HasFile("#B.pmp")) << "the old pair would come back at the next start";
    EXPECT_TRUE(HasFile("#Z.pmp"));
    EXPECT_EQ(host_.events, (Events{"rebuild", "reloaded #B"}));

    // Onto another pair's name: refused leaves both, agreed replaces it.
    host_.events.clear();
    pairDialogs_.edit = [](CPairSeries& pair) { pair.name = "#M"; };
    dialogs_.answer = platform::ui::kIdNo;
    EXPECT_FALSE(list_.EditPair(1));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"#M", "#Z"}));
    dialogs_.answer = platform::ui::kIdYes;
    EXPECT_TRUE(list_.EditPair(1));
    EXPECT_EQ(Names(list_), std::vector<std::string>{"#M"});
    EXPECT_EQ(list_.GetAt(0)->longLegs[0].symbol, "B") << "the renamed pair, not the old #M";
    EXPECT_FALSE(HasFile("#Z.pmp"));

    CPairList loaded;
    loaded.LoadFolder(folder_);
    EXPECT_EQ(Names(loaded), std::vector<std::string>{"#M"});
}

TEST_F(PairListTest, ImportingTwiceReplacesSilently) {
    const std::string path = WriteFile(
        [] {
            // Holds a line ending in CR LF, blanks around fields, a surplus third field, lines
            // lacking a comma or one side, an empty line and a last line with no line end.
            const std::string text = "ibm,msft\r\n aapl , goog ,extra\nnocomma\n,x\ny,\n" +
                                     std::string(250, ' ') + "q,r" + std::string(10, 'z') +
                                     ",s\n\nlast,one";
            return std::vector<uint8_t>(text.begin(), text.end());
        }(),
        "import.txt");
    // Cancelling either dialog must leave the list empty and send no event, which the final event
    // check relies on.
    list_.ImportPairs();
    EXPECT_EQ(list_.GetCount(), 0) << "no file chosen";
    dialogs_.chosenFile = path;
    list_.ImportPairs();
    EXPECT_EQ(pairDialogs_.offeredFolder, "Imported");
    EXPECT_EQ(list_.GetCount(), 0) << "no folder chosen";

    pairDialogs_.chosenFolder = "Tech";
    list_.ImportPairs();
    // The second import meets only names that already exist, yet it asks nothing and leaves no
    // doubles.
    list_.ImportPairs();
    // The long line is cut at 256 characters, inside its second field.
    EXPECT_EQ(Names(list_),
              (std::vector<std::string>{"#AAPL-GOOG", "#IBM-MSFT", "#LAST-ONE", "#Q-RZZZ"}));
    EXPECT_TRUE(dialogs_.questions.empty());
    const CPairSeries& ibm = *list_.GetAt(1);
    EXPECT_EQ(ibm.group, "Tech");
    EXPECT_EQ(ibm.longLegs, (std::vector<CPairLeg>{{"IBM", 1.0}}));
    EXPECT_EQ(ibm.shortLegs, (std::vector<CPairLeg>{{"MSFT", 1.0}}));
    EXPECT_EQ(ibm.modified, 1);
    // One rebuild for each completed import, however many pairs it brought.
    EXPECT_EQ(host_.events, (Events{"rebuild", "rebuild"}));
}

TEST_F(PairListTest, DeletingPairsAndGroups) {
    list_.AddPair(Pair("#A", "G1"), false);
    list_.AddPair(Pair("#B", "G2"), false);
    list_.AddPair(Pair("#C", "G1"), false);
    list_.AddPair(Pair("#D/E", "G2"), false);
    list_.SaveAll();
    // A pair whose name comes out as the same file name as "#D/E"'s.
    list_.AddPair(Pair("#D_E", "G3"), false);

    EXPECT_FALSE(list_.DeletePair(9));
    ASSERT_TRUE(list_.DeletePair(0));
    EXPECT_FALSE(HasFile("#A.pmp"));
    EXPECT_EQ(host_.events, (Events{"rebuild", "reloaded #A"}));
    // "#D/E" and "#D_E" both map to "#D_E.pmp". Deleting the unsaved pair must not remove that
    // file, because it belongs to the other one.
    EXPECT_TRUE(list_.DeletePair(list_.FindPair("#D_E"))) << "never saved: no file";
    EXPECT_TRUE(HasFile("#D_E.pmp")) << "the file holds #D/E";

    host_.events.clear();
    list_.DeleteGroup("G1");
    list_.DeleteGroup("G2");
    EXPECT_EQ(list_.GetCount(), 0);
    // A group is deleted from the end of the list to the front, hence "#D/E" before "#B", with a
    // single rebuild after its last pair.
    EXPECT_EQ(host_.events,
              (Events{"reloaded #C", "rebuild", "reloaded #D/E", "reloaded #B", "rebuild"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

}  // namespace
