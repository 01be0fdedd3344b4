/*
 * Tests the services around the main program: values and printer settings kept in the profile,
 * file names and the file prompt, the script function list, the about box and the frame's stored
 * placement. The fixture opens a profile store on the test's own path, and dialogs are answered by
 * functions set in `dialogs` and `modal`. Tests that need the application build a connection and a
 * CChartApp directly, without running its start-up, and set shell hooks where they want to see or
 * replace a step. The placement tests add a real frame window and feed it stored placements.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/print/printer_settings.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/window_host.h"
#include "platform/ui/window/window_placement.h"
#include "plotmere/scripting/column/script_column.h"
#include "plotmere/scripting/engine/script_type_library.h"
#include "plotmere/scripting/program_type_library.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/server/connection/server_connection.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/shell/app/chart_app.h"
#include "plotmere/shell/app/file_prompt.h"
#include "plotmere/shell/app/frame_placement.h"
#include "plotmere/shell/app/printer_profile.h"
#include "plotmere/shell/app/profile_binary.h"
#include "plotmere/shell/app/script_functions.h"
#include "plotmere/shell/app/scripting_hooks.h"
#include "plotmere/shell/app/user_folders.h"
#include "plotmere/shell/tests/shell_test_support.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/windows/quotes/column_factory.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using platform::ui::Rect;
using platform::ui::WindowPlacement;

class AppServicesTest : public ShellTest {
protected:
    // Opened while the fixture is constructed, before SetUp runs, so ProfilePath must already give
    // its answer by then.
    platform::ProfileStore profile{ProfilePath()};
};

// A stored block is text: its size in bytes, a colon and two upper-case hex digits per byte.
// Reading gives a value only if the prefix, the number of digits and the size the caller expects
// all agree.
TEST_F(AppServicesTest, BinaryValuesComeBackOnlyAtTheirSize) {
    const std::vector<uint8_t> data = {0x00, 0x2C, 0xFF, 0x10};
    ASSERT_TRUE(WriteProfileBinary(profile, "PRINTER", "DEVMODE", data));
    // Each byte keeps its leading zero, so 0x00 becomes "00", and the four bytes give eight
    // digits.
    EXPECT_EQ(profile.GetString("PRINTER", "DEVMODE"), "4:002CFF10");
    EXPECT_EQ(ReadProfileBinary(profile, "PRINTER", "DEVMODE", 4), data);
    // Among these are a good block asked for at size 3, six digits where four bytes need eight,
    // digits that aren't hex, a size that isn't a number, a missing prefix, a negative size and a
    // size too large for 64 bits.
    const struct {
        const char* stored;
        size_t size;
    } refused[] = {
        {"4:002CFF10", 3}, {"4:002CFF", 4},    {"4:002CFFZZ", 4}, {"x:002CFF10", 4},
        {"002CFF10", 4},   {"-4:002CFF10", 4}, {"", 0},           {"99999999999999999999:00", 1}};
    for (const auto& r : refused) {
        profile.SetString("PRINTER", "DEVMODE", r.stored);
        EXPECT_FALSE(ReadProfileBinary(profile, "PRINTER", "DEVMODE", r.size)) << r.stored;
    }
    // A missing key is no value even when the expected size is 0. The next lines show that a
    // stored empty block is a value, namely an empty vector.
    EXPECT_FALSE(ReadProfileBinary(profile, "PRINTER", "MISSING", 0));
    ASSERT_TRUE(WriteProfileBinary(profile, "S", "EMPTY", {}));
    EXPECT_EQ(ReadProfileBinary(profile, "S", "EMPTY", 0), std::vector<uint8_t>{});
}

TEST_F(AppServicesTest, PrinterSettingsSurviveTheProfile) {
    platform::ui::SelectDefaultPrinterLandscape();
    // This takes a copy of both blocks, so the comparison after restoring is against what was
    // selected before saving.
    const platform::ui::PrinterSettingsBlocks stored = *platform::ui::GetPrinterSettings();
    SavePrinterSettings(profile);
    // The sizes are stored as values of their own beside the blocks; restoring checks the blocks
    // against them.
    EXPECT_EQ(profile.GetInt("PRINTER", "DEVMODESIZE"), static_cast<int64_t>(stored.mode.size()));
    EXPECT_EQ(profile.GetInt("PRINTER", "DEVNAMESSIZE"), static_cast<int64_t>(stored.names.size()));
    EXPECT_TRUE(RestorePrinterSettings(profile));
    EXPECT_EQ(platform::ui::GetPrinterSettings()->mode, stored.mode);
}

// A block of another size than its size value says: the default printer in
// landscape, whatever was selected before.
TEST_F(AppServicesTest, PrinterBlocksOfTheWrongSizeGiveTheDefaultPrinterInLandscape) {
    platform::ui::SelectDefaultPrinterLandscape();
    SavePrinterSettings(profile);
    // Landscape has been saved, and portrait is selected now. The landscape found at the end must
    // then come from the restore and can't be left over from the first line.
    auto portrait = *platform::ui::GetPrinterSettings();
    // With this byte at 0 the mode block counts as portrait, which the assertion below confirms
    // before the test goes on.
    portrait.mode[8] = 0;
    ASSERT_TRUE(platform::ui::SelectPrinterSettings(portrait));
    ASSERT_FALSE(platform::ui::IsPrinterLandscape());
    // One more than the real size is enough to make the stored block and its size value disagree.
    profile.SetInt("PRINTER", "DEVMODESIZE", *profile.GetInt("PRINTER", "DEVMODESIZE") + 1);
    EXPECT_FALSE(RestorePrinterSettings(profile));
    EXPECT_TRUE(platform::ui::IsPrinterLandscape());
    // A profile without a file has no printer values at all, and restoring reports false in the
    // same way.
    EXPECT_FALSE(RestorePrinterSettings(platform::ProfileStore(ProfilePath() + ".none")));
}

TEST_F(AppServicesTest, NewListFileNamesSkipEveryExistingFile) {
    const fs::path lists = fs::path(UserData()) / "Lists";
    fs::create_directories(lists);
    // The folder exists but is empty, so numbering starts at 1.
    EXPECT_EQ(NewListFileName(UserData()), (lists / "List1.pml").string());
    // The temporary streams create empty files. Number 3 is left out, so the expected name shows
    // that the first gap is filled, where counting on from the highest would give List5.
    for (const char* name : {"List1.pml", "List2.pml", "List4.pml"}) std::ofstream(lists / name);
    EXPECT_EQ(NewListFileName(UserData()), (lists / "List3.pml").string());
}

TEST_F(AppServicesTest, TheFolderOfAChosenFile) {
    // The paths are taken as text and needn't exist: what stands before the last slash is the
    // folder. A name without a slash has no folder, and a path that ends in a slash gives the part
    // before it.
    EXPECT_EQ(FolderOfPath("/home/trader/lists/tech.csv"), "/home/trader/lists");
    EXPECT_EQ(FolderOfPath("/tech.csv"), "/") << "the root itself";
    EXPECT_EQ(FolderOfPath("tech.csv"), std::nullopt);
    EXPECT_EQ(FolderOfPath("/home/trader/"), "/home/trader");
}

TEST_F(AppServicesTest, TheFileDialogStartsWhereThePathOrTheCallerSays) {
    // Keeps the request as it came in, because the function below overwrites its path with the
    // chosen file.
    platform::ui::FileDialogRequest asked;
    dialogs.prompt = [&](platform::ui::FileDialogRequest& request) {
        asked = request;
        request.path = "/chosen/layout.clo";
        return platform::ui::kIdOk;
    };
    std::string path = "/home/trader/layouts/tech.clo";
    // The path's own folder wins over the fallback "/user", and the dialog gets the bare file
    // name. After OK the chosen path is written back into `path`.
    EXPECT_EQ(PromptFileName(true, path, std::nullopt, kFilterChartLayout, "/user"),
              platform::ui::kIdOk);
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.initialFolder, "/home/trader/layouts");
    EXPECT_EQ(asked.path, "tech.clo");
    EXPECT_EQ(asked.filter, "Chart Layout(*.clo)|*.clo|All Files (*.*)|*.*||");
    EXPECT_EQ(asked.defaultExtension, "clo");
    EXPECT_EQ(path, "/chosen/layout.clo");

    // A name without a folder starts the dialog in the fallback folder.
    path = "tech";
    PromptFileName(false, path, std::nullopt, kFilterWorkspace, "/user");
    EXPECT_EQ(asked.initialFolder, "/user");
    EXPECT_EQ(asked.path, "tech");
    EXPECT_EQ(asked.defaultExtension, "pmw");
    // The last prompt replaced `path`, so it is set again. This time the caller names a folder,
    // which goes before the fallback, and the unknown filter number 99 leaves just the entry for
    // all files.
    path = "tech";
    PromptFileName(false, path, std::string("/scripts"), 99, "/user");
    EXPECT_EQ(asked.initialFolder, "/scripts");
    EXPECT_EQ(asked.filter, "All Files (*.*)|*.*||");

    // With no function to answer it the prompt counts as cancelled, and a cancelled prompt must
    // leave the caller's path alone.
    dialogs.prompt = nullptr;
    path = "unchanged";
    EXPECT_EQ(PromptFileName(false, path, std::nullopt, 0, "/user"), platform::ui::kIdCancel);
    EXPECT_EQ(path, "unchanged");
}

// A library of two functions as the scripting side would describe them.
class ScriptFunctions {
public:
    // One function has parameters and a result type, the other has neither, so both forms of a
    // signature can be checked. The help text is what the list later offers for insertion.
    ScriptFunctions() : m_library("PlotmereScript") {
        enable::MemberInfo average;
        average.name = "Average";
        average.parameters = {enable::ParameterInfo{"Src"},
                              enable::ParameterInfo{"Length", enable::VarType::Integer}};
        average.type = enable::VarType::Double;
        average.help = "Average(Src, 10)";
        enable::MemberInfo reset;
        reset.name = "Reset";
        reset.help = "Reset()";
        m_class = std::make_unique<enable::ClassInfo>(
            "Functions", "IFunctions", std::vector<enable::MemberInfo>{average, reset}, 0.0);
        m_library.AddModule("Functions", {m_class.get()});
    }
    const enable::TypeLibrary& Library() const { return m_library; }

private:
    // Declared before the library and therefore destroyed after it, since the library is given a
    // plain pointer to this class.
    std::unique_ptr<enable::ClassInfo> m_class;
    enable::TypeLibrary m_library;
};

// Two library functions come first, then two entries for each of the three data types, so 2 + 3 x
// 2 = 8 are expected.
TEST_F(AppServicesTest, TheScriptFunctionListTheLibraryThenTheCatalogue) {
    DataTypeEntry rank;
    rank.key = "PowerRank";
    rank.name = "Power Rank";
    rank.group = 1;
    DataTypeEntry groupAd;
    groupAd.key = "GroupAD10Day";
    groupAd.name = "AD 10-Day";
    groupAd.group = 6;
    // This entry gets no name, so its key stands in the signature. Its group gives the prefix
    // "Sector", as group 6 gives "Group" and group 1 gives none.
    DataTypeEntry sector;
    sector.key = "SectorQCOS";
    sector.group = 11;
    const ScriptFunctions functions;
    const std::vector<ScriptFunctionEntry> list =
        MakeScriptFunctionList(functions.Library(), {&rank, &groupAd, &sector});
    // A library signature leaves out the parameters' types, so Length appears without its Integer,
    // and adds the result type when there is one. The data type entries always insert the key, not
    // the shown name.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Average(Src , Length) As Double", "Average(Src, 10)"},
        {"Reset()", "Reset()"},
        {"Quenlor - Power Rank", "Quenlor(\"PowerRank\",[Src])"},
        {"QQuenlor - Power Rank", "QQuenlor(\"PowerRank\",Symbol*)"},
        {"Quenlor - Group AD 10-Day", "Quenlor(\"GroupAD10Day\",[Src])"},
        {"QQuenlor - Group AD 10-Day", "QQuenlor(\"GroupAD10Day\",Symbol*)"},
        {"Quenlor - Sector SectorQCOS", "Quenlor(\"SectorQCOS\",[Src])"},
        {"QQuenlor - Sector SectorQCOS", "QQuenlor(\"SectorQCOS\",Symbol*)"}};
    // The sizes must match before the loop, which indexes both lists.
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].signature, expected[i].first);
        EXPECT_EQ(list[i].insertText, expected[i].second);
    }
}

// Built once, leaving the library for the script sessions; nothing while the
// type library can't be had.
TEST_F(AppServicesTest, TheAppBuildsTheScriptFunctionListOnce) {
    server_test::TestClock clock;
    CServerConnection connection(server_test::TestTimings(clock));
    CChartApp app(connection, {ProfilePath(), ""});
    int32_t loads = 0;
    // A failed load gives an empty list that isn't kept, so the next call tries again.
    GetShellHooks().loadScriptTypeLibrary = [&]() -> const enable::TypeLibrary* {
        ++loads;
        return nullptr;
    };
    EXPECT_TRUE(app.BuildScriptFunctionList().empty());
    const ScriptFunctions functions;
    GetShellHooks().loadScriptTypeLibrary = [&] {
        ++loads;
        return &functions.Library();
    };
    // The second successful call is answered from the kept list. One failed and one successful
    // load make the 2 counted below.
    EXPECT_EQ(app.BuildScriptFunctionList().size(), 2u);
    EXPECT_EQ(app.BuildScriptFunctionList().size(), 2u);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(LoadedScriptTypeLibrary(), &functions.Library());
    // Leaving the application has to drop the library pointer, because `functions` was declared
    // after `app` and is destroyed before it.
    app.ExitInstance();
    EXPECT_EQ(LoadedScriptTypeLibrary(), nullptr);
}

// As the program starts: a script study is made for 33798 and a script column
// for kind 8; the study, made, asks the application for the program's
// library, whose functions head the list.
TEST_F(AppServicesTest, TheScriptingLayerIsInstalledForTheProgram) {
    server_test::TestClock clock;
    CServerConnection connection(server_test::TestTimings(clock));
    CChartApp app(connection, {ProfilePath(), ""});
    // Registers the makers for script studies and script columns; the calls after it show that
    // both factories can now make them.
    InstallScripting();
    EXPECT_NE(GetStudyMaker(CScriptStudy::kCommand), nullptr);
    EXPECT_NE(dynamic_cast<CScriptColumn*>(CreateQuoteColumn(kScriptColumnType, 0).get()), nullptr);
    // Asks for the library as a script study does when it is made. The library found loaded must
    // be the program's own object, so its address is compared.
    RequestScriptTypeLibrary();
    EXPECT_EQ(LoadedScriptTypeLibrary(), &ProgramScriptTypeLibrary());
    const std::vector<ScriptFunctionEntry>& list = app.BuildScriptFunctionList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().signature, "BarDate(Offset) As Date");
    EXPECT_EQ(list.front().insertText, "BarDate(Offset)");
    app.ExitInstance();
    // The makers are held outside the application, so ExitInstance isn't relied on to remove them.
    // Without this call they would still be there for the next test in the process.
    UninstallScripting();
    EXPECT_EQ(GetStudyMaker(CScriptStudy::kCommand), nullptr);
    EXPECT_EQ(CreateQuoteColumn(kScriptColumnType, 0), nullptr);
    EXPECT_EQ(LoadedScriptTypeLibrary(), nullptr);
}

TEST_F(AppServicesTest, TheAboutBoxSaysVersionStatusAndService) {
    server_test::TestClock clock;
    CServerConnection connection(server_test::TestTimings(clock));
    CChartApp app(connection, {ProfilePath(), ""});
    // The text is a snapshot of the connection's state, so it is made again after the logon below.
    AboutText text = app.MakeAboutText();
    EXPECT_EQ(text.version, "Version: 1.0 build 0");
    EXPECT_EQ(text.server, "") << "not connected";
    EXPECT_EQ(text.status, "Disconnected");
    EXPECT_EQ(text.service, "Service: Ostrane");

    // A real server runs inside the test, so the logon is answered through the message loop.
    // PumpUntil keeps that loop turning until the connection reports success.
    server_test::ServerRunner server;
    connection.SetHostList(server.HostList());
    connection.Logon("demo", "demo");
    ASSERT_TRUE(server_test::PumpUntil([&] { return connection.IsLoggedOn(); }));
    text = app.MakeAboutText();
    EXPECT_EQ(text.server, "Server: 127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(text.status, "Connected");

    std::vector<std::string> shown;
    // Reads the texts while the box is open; they are compared with a text made directly from the
    // application.
    modal.script = [&](dialogs::FakeControls& c) {
        for (int32_t id : {CDlgAbout::kIdVersion, CDlgAbout::kIdServer, CDlgAbout::kIdStatus,
                           CDlgAbout::kIdService}) {
            shown.push_back(c.GetText(id));
        }
        EXPECT_EQ(c.GetCaption(), "About Plotmere");
    };
    EXPECT_TRUE(app.OnCommand(57664));
    EXPECT_EQ(shown,
              (std::vector<std::string>{text.version, text.server, text.status, text.service}));
    // The server was declared after the connection and is destroyed first, so the connection is
    // closed while the server still runs.
    connection.Shutdown();
}

class PlacementTest : public AppServicesTest {
protected:
    // The frame starts as a plain window of 300 x 200, which differs from the stored rectangle
    // used below.
    void SetUp() override {
        AppServicesTest::SetUp();
        ASSERT_TRUE(frame.Create(nullptr, {0, 0, 300, 200}, platform::ui::kWsCaption));
    }
    // Writes a placement into the profile where ShowFrameAsStored looks for it. The first byte is
    // the low byte of the block's length field; a full placement is 44 bytes long, and another
    // value makes the block look like one of another length.
    void Store(const WindowPlacement& placement, int32_t lengthField = 44) {
        auto bytes = placement.ToBytes();
        bytes[0] = static_cast<uint8_t>(lengthField);
        WriteProfileBinary(profile, "DEFAULTS", "FRAME", bytes);
    }

    platform::ui::FrameWindow frame;
};

TEST_F(PlacementTest, WithoutAStoredPlacementTheFrameOpensMaximised) {
    // Nothing was stored, so there is no rectangle to go by and the frame must come up maximised
    // and visible.
    ShowFrameAsStored(frame, profile);
    EXPECT_TRUE(frame.IsZoomed());
    EXPECT_TRUE(frame.IsWindowVisible());
}

TEST_F(PlacementTest, AStoredPlacementNeverOpensMinimised) {
    const Rect normal{50, 60, 450, 360};
    struct Case {
        uint32_t showCmd;
        uint32_t flags;
        Rect rect;
        int32_t lengthField;
        bool zoomed;
    };
    // A frame stored as minimised opens maximised if flag 2 says it was maximised before, and
    // normal otherwise. Show command 6 also means minimised and opens normal. A length field of 40
    // is accepted like 44. A rectangle without width, from 50 to 50, or one far off the screen is
    // not used, and the frame opens maximised.
    const Case cases[] = {
        {platform::ui::kSwShowNormal, 0, normal, 44, false},
        {platform::ui::kSwShowMaximized, 0, normal, 44, true},
        {platform::ui::kSwShowMinimized, 2, normal, 44, true},
        {platform::ui::kSwShowMinimized, 0, normal, 44, false},
        {6, 0, normal, 44, false},
        {platform::ui::kSwShowNormal, 0, normal, 40, false},
        {platform::ui::kSwShowNormal, 0, {50, 60, 50, 360}, 44, true},
        {platform::ui::kSwShowNormal, 0, {-5000, -5000, -4000, -4000}, 44, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showCmd << " " << c.flags << " " << c.lengthField);
        WindowPlacement placement;
        placement.showCmd = c.showCmd;
        placement.flags = c.flags;
        placement.normalPosition = c.rect;
        Store(placement, c.lengthField);
        // The same frame serves all cases, so the zoom left by the last one is undone first.
        frame.Restore();
        ShowFrameAsStored(frame, profile);
        EXPECT_EQ(frame.IsZoomed(), c.zoomed);
        // The stored rectangle is compared only for a frame that opens normal; in two of the
        // maximised cases it is one that must be refused.
        if (!c.zoomed) {
            EXPECT_EQ(frame.GetWindowPlacement().normalPosition, c.rect);
        }
    }
}

}  // namespace
}  // namespace shell_test
