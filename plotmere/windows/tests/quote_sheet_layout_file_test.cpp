// The sheet's layout record in its uses (workspace, layout file, default
// layout, entire sheet): what each keeps, what a damaged file leaves, and
// the default columns.
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/base/folders.h"
#include "platform/base/wall_clock.h"
#include "platform/ui/window/frame_window.h"
#include "plotmere/charts/view/child_frames.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/windows/install_market_windows.h"
#include "plotmere/windows/quotes/server_data_columns.h"
#include "plotmere/windows/quotes/user_column.h"
#include "plotmere/windows/sheet/quote_sheet_commands.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;
namespace cmd = quote_sheet_commands;
using dialogs::testing::DialogServiceScope;
using dialogs::testing::ScriptedDialogService;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What a layout carries, read back from a sheet.
struct SheetState {
    std::vector<std::string> titles;
    std::vector<int32_t> widths;
    std::vector<int32_t> hidden;
    std::vector<std::string> symbols;
    std::string titleTemplate;
    QuoteSheetColors colors;
    int32_t fontHeight = 0;
    int32_t headerHeight = 0;
    bool sortLock = false;
    bool labels = false;

    bool operator==(const SheetState&) const = default;
};

SheetState StateOf(const CQuoteSheetWnd& sheet) {
    SheetState state;
    state.titles = Titles(sheet);
    for (int32_t i = 0; i < sheet.GetColumnCount(); ++i) {
        state.widths.push_back(sheet.GetColumnSlot(i)->GetWidth());
        state.hidden.push_back(sheet.GetColumnSlot(i)->GetFlag());
    }
    for (int32_t row = 0; row < sheet.GetRowCount(); ++row)
        state.symbols.push_back(sheet.GetRowItem(row)->GetSymbol());
    state.titleTemplate = sheet.GetTitleTemplate();
    state.colors = sheet.GetColors();
    state.fontHeight = sheet.GetFont().height;
    state.headerHeight = sheet.GetHeaderHeight();
    state.sortLock = sheet.GetSortLock();
    state.labels = sheet.GetDisplayLabels();
    return state;
}

class QuoteSheetLayoutTest : public QuoteSheetTest {
protected:
    void SetUp() override {
        QuoteSheetTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        platform::SetUserDataFolder(Path(""));
    }
    void TearDown() override {
        platform::SetUserDataFolder({});
        QuoteSheetTest::TearDown();
    }

    std::string Path(const std::string& name) const {
        return folder.path().toStdString() + (name.empty() ? "" : "/" + name);
    }

    // A sheet unlike a new one in every setting a layout keeps.
    void Customise() {
        sheet->SetRowSymbol("IBM", 0);
        sheet->SetRowSymbol("MSFT", 2);
        CQuoteItem& ibm = *sheet->GetRowItem(0);
        ibm.SetPositionSize(-100);
        ibm.SetEntryPrice(50.25);
        sheet->ReplaceOrAppendColumn(-1, CQuoteSheetWnd::kUserColumnType, "Notes", 0, 90);
        sheet->HideColumn(1);
        sheet->SetTitleTemplate("Watch");
        QuoteSheetColors colors;
        colors.back = 0x102030;
        colors.alternateEvery = 3;
        colors.changeText = 0x0000FF;
        sheet->SetColors(colors);
        ui::LogFont font = sheet->GetFont();
        font.height = -17;
        sheet->SetFont(font);
        sheet->SetHeaderHeight(40);
        sheet->SetSortLock(true);
        sheet->SetDisplayLabels(true);
    }

    // The command with the file dialog answering `path` (none: cancelled).
    void Run(uint32_t command, const std::optional<std::string>& path) {
        dialogs.fileAnswer = path;
        sheet->SendMessage(ui::kWmCommand, command);
    }

    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    DialogServiceScope dialogScope{dialogs};
};

// Layout files keep the columns and settings and leave the rows; entire
// sheets bring their rows along, positions included.
TEST_F(QuoteSheetLayoutTest, LayoutsAndEntireSheetsRoundTripWithTheirFlags) {
    struct Case {
        uint32_t save;
        uint32_t load;
        const char* file;
        bool rows;
    };
    for (const Case c : {Case{cmd::kSaveLayout, cmd::kLoadLayout, "a.qlo", false},
                         Case{cmd::kExportEntireSheet, cmd::kImportEntireSheet, "a.qqs", true}}) {
        Customise();
        const SheetState saved = StateOf(*sheet);
        Run(c.save, Path(c.file));
        EXPECT_EQ(dialogs.lastFileRequest.defaultExtension, c.rows ? "qqs" : "qlo");
        EXPECT_EQ(dialogs.lastFileRequest.filter.substr(0, c.rows ? 18 : 25),
                  c.rows ? "Quote Sheet(*.qqs)" : "Quote Sheet Layout(*.qlo)");

        sheet->SendMessage(ui::kWmCommand, cmd::kFactoryDefaults);
        sheet->SetRowSymbol("DELL", 0);
        sheet->SetTitleTemplate("Other");
        const SheetState other = StateOf(*sheet);
        Run(c.load, Path(c.file));
        SheetState loaded = StateOf(*sheet);
        EXPECT_TRUE(dialogs.messages.empty());
        if (c.rows) {
            EXPECT_EQ(loaded, saved) << c.file;
            const CQuoteItem& ibm = *sheet->GetRowItem(0);
            EXPECT_EQ(ibm.GetPositionSize(), -100);
            EXPECT_EQ(ibm.GetEntryPrice(), 50.25);
            EXPECT_NE(ibm.GetQuoteHandle(), 0u) << "a loaded row gets its quote";
            EXPECT_EQ(sheet->GetRowItem(1)->GetQuoteHandle(), 0u);
        } else {
            EXPECT_EQ(loaded.symbols, other.symbols) << "a layout keeps the rows";
            loaded.symbols = saved.symbols;
            EXPECT_EQ(loaded, saved);
        }
        EXPECT_EQ(sheet->GetWindowText(), "Watch");
        EXPECT_EQ(sheet->GetFirstVisibleColumn(), 0);
        sheet->SendMessage(ui::kWmCommand, cmd::kFactoryDefaults);
        sheet->ClearAllRows();
        for (int32_t i = 0; i < CQuoteSheetWnd::kFactoryRows; ++i) sheet->InsertEmptyRow(i);
    }
}

// The layout and entire-sheet choosers start in the user data folder, never
// in the program's working folder.
TEST_F(QuoteSheetLayoutTest, TheLayoutChoosersStartInTheUserDataFolder) {
    for (const uint32_t command : {cmd::kSaveLayout, cmd::kLoadLayout, cmd::kExportEntireSheet,
                                   cmd::kImportEntireSheet}) {
        dialogs.lastFileRequest = {};
        Run(command, std::nullopt);
        EXPECT_EQ(dialogs.fileAsks, 1) << command;
        EXPECT_EQ(dialogs.lastFileRequest.initialFolder, Path("")) << command;
        dialogs.fileAsks = 0;
    }
}

// The default layout has no dialog; a new window takes it when there is one.
TEST_F(QuoteSheetLayoutTest, TheDefaultLayoutIsSavedAndTakenByANewSheet) {
    sheet->LoadDefaultLayout();
    EXPECT_EQ(Titles(*sheet).size(), 6u) << "no default layout: the sheet stays";
    Customise();
    sheet->SendMessage(ui::kWmCommand, cmd::kSaveDefaultLayout);
    EXPECT_EQ(dialogs.fileAsks, 0);
    EXPECT_EQ(ReadBytes(CQuoteSheetWnd::DefaultLayoutPath()).empty(), false);
    EXPECT_EQ(CQuoteSheetWnd::DefaultLayoutPath(), Path("DEFAULT.qlo"));

    CQuoteSheetWnd fresh;
    ASSERT_TRUE(fresh.Create(&frame, {0, 0, 640, 400}, ui::kWsChild, 0xE901, "Quote Sheet"));
    fresh.LoadDefaultLayout();
    SheetState expected = StateOf(*sheet);
    SheetState got = StateOf(fresh);
    EXPECT_EQ(got.symbols.size(), static_cast<size_t>(CQuoteSheetWnd::kFactoryRows));
    got.symbols = expected.symbols;
    // The fresh sheet was made with every default column; the layout's
    // replace them all.
    EXPECT_EQ(got, expected);
}

// A workspace keeps the frame's place, the view's title and the rows.
TEST(QuoteSheetWorkspace, TheRecordKeepsPlacementTitleAndRows) {
    zebfake::Reset();
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/w.bin";
    ui::MdiFrame main;
    ASSERT_TRUE(main.CreateFrame({0, 0, 900, 700}, "PlotmereRT", false));
    InstallMarketWindows();
    auto make = [&](const ui::Rect& rect) {
        std::unique_ptr<CBaseFrame> frame = MakeChildFrame(kViewKindQuoteSheet);
        EXPECT_TRUE(frame->CreateChild(main, rect, frame->Traits().kindName));
        auto& made = static_cast<CBaseFrame&>(main.AdoptChild(std::move(frame)));
        return std::pair{&made, dynamic_cast<CQuoteSheetWnd*>(made.GetView())};
    };
    auto [firstFrame, first] = make({10, 20, 510, 320});
    first->SetRowSymbol("IBM", 3);
    first->SetTitle("Page1.htm");
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        first->SaveLayout(file, false);
        file.Close();
    }
    auto [secondFrame, second] = make({40, 40, 300, 200});
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        second->LoadLayout(file, true, false);
        EXPECT_FALSE(file.HasError());
    }
    EXPECT_EQ(secondFrame->GetWindowPlacement(), firstFrame->GetWindowPlacement());
    EXPECT_EQ(second->GetTitle(), "Page1.htm");
    EXPECT_EQ(second->GetRowCount(), first->GetRowCount());
    EXPECT_EQ(second->GetRowItem(3)->GetSymbol(), "IBM");
    EXPECT_NE(second->GetRowItem(3)->GetQuoteHandle(), 0u);

    // Without placement the frame stays where it is.
    secondFrame->MoveWindow({50, 60, 350, 260});
    const ui::WindowPlacement before = secondFrame->GetWindowPlacement();
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
        second->LoadLayout(file, true, true);
    }
    EXPECT_EQ(secondFrame->GetWindowPlacement(), before);
    main.DestroyWindow();
    InstallChildViewKind(kViewKindQuoteSheet, {});
    zebfake::Reset();
}

// A quote-field column of a field the program no longer knows is dropped.
TEST_F(QuoteSheetLayoutTest, FieldColumnsOfAnUnknownFieldAreDropped) {
    sheet->GetColumnSlot(1)->GetColumn()->SetFieldId(-1);  // High, kind 2
    sheet->GetColumnSlot(5)->GetColumn()->SetFieldId(-1);  // Net%, kind 4
    ASSERT_TRUE(sheet->SaveLayoutFile(Path("f.qlo"), false));
    sheet->BuildFactoryColumns();
    EXPECT_EQ(sheet->LoadLayoutFile(Path("f.qlo"), false), CQuoteSheetWnd::LayoutLoad::kLoaded);
    EXPECT_EQ(Titles(*sheet), (std::vector<std::string>{"Symbol", "Low", "Trade", "Change"}));
}

// A file that isn't a layout is closed unchanged and silently; a damaged one
// is reported and leaves the sheet as it was; a save that fails is reported
// and leaves the file that was there.
TEST_F(QuoteSheetLayoutTest, BadFilesChangeNothingAndFailuresAreReported) {
    Customise();
    ASSERT_TRUE(sheet->SaveLayoutFile(Path("good.qqs"), true));
    const std::string good = ReadBytes(Path("good.qqs"));
    sheet->BuildFactoryColumns();
    const SheetState before = StateOf(*sheet);

    WriteBytes(Path("other.qlo"), "\x02\x65\x00\x00\x00\xe8\x03\x00\x00");  // item 101
    Run(cmd::kLoadLayout, Path("other.qlo"));
    Run(cmd::kLoadLayout, Path("missing.qlo"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(StateOf(*sheet), before);

    // Cut anywhere, or followed by bytes the record doesn't hold.
    for (const std::string& damaged : {good.substr(0, good.size() - 1),
                                       good.substr(0, good.size() / 2), good.substr(0, 12),
                                       good + '\xFF', good + good}) {
        SCOPED_TRACE(damaged.size());
        WriteBytes(Path("cut.qqs"), damaged);
        Run(cmd::kImportEntireSheet, Path("cut.qqs"));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], "Load Error: The file is damaged or incomplete.");
        EXPECT_EQ(StateOf(*sheet), before);
        dialogs.messages.clear();
    }

    Run(cmd::kExportEntireSheet, Path("no/such/folder/x.qqs"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("could not be saved"), std::string::npos);
    Run(cmd::kSaveLayout, std::nullopt);
    EXPECT_EQ(dialogs.messages.size(), 1u) << "a cancelled dialog writes nothing";
    EXPECT_EQ(ReadBytes(Path("good.qqs")), good);
}

// Random damage to a good file: never a crash or a leak, and whenever the
// load is refused the message comes and the sheet is as it was; the file is
// never written.
TEST_F(QuoteSheetLayoutTest, RandomBytesNeverBreakTheLoader) {
    Customise();
    ASSERT_TRUE(sheet->SaveLayoutFile(Path("good.qqs"), true));
    const std::string good = ReadBytes(Path("good.qqs"));
    std::mt19937 random(75);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            // The first item stays: a file that isn't a layout is passed over.
            const size_t at = 9 + random() % (bytes.size() - 9);
            bytes[at] = static_cast<char>(random());
        }
        if (round % 3 == 0) bytes.resize(9 + random() % (bytes.size() - 9));
        WriteBytes(Path("bad.qqs"), bytes);
        const SheetState before = StateOf(*sheet);
        const size_t messages = dialogs.messages.size();
        Run(cmd::kImportEntireSheet, Path("bad.qqs"));
        if (dialogs.messages.size() != messages) {
            ++refused;
            EXPECT_EQ(StateOf(*sheet), before) << round;
        }
        EXPECT_EQ(ReadBytes(Path("bad.qqs")), bytes);
        Paint();
    }
    EXPECT_GT(refused, 100) << "every cut file at least is refused";
}

// A title's "%d" becomes the date, text and all; nothing else in it is a
// format.
TEST_F(QuoteSheetLayoutTest, ATitleShowsTheDateForItsPercentD) {
    platform::SystemTime now;
    now.year = 2026;
    now.month = 3;
    now.day = 7;
    platform::SetLocalNowForTesting(now);
    sheet->SetTitleTemplate("Longs %d %s%n%d");
    EXPECT_EQ(sheet->GetWindowText(), "Longs 03/07/26 %s%n03/07/26");
    EXPECT_EQ(frame.titleNotices > 0, true);
    platform::SetLocalNowForTesting(std::nullopt);
}

// A script column maker for the defaults: a text column typed as a script.
std::unique_ptr<CQuoteColumn> MakeStandInScript(ui::WindowHandle, std::string_view) {
    class Script final : public CQuoteColumn {
    public:
        Script() : CQuoteColumn({.typeId = kScriptColumnType}) {}
    };
    return std::make_unique<Script>();
}

// The defaults: fields, catalogue records (a record the catalogue lacks
// gives no column), the short-float script and QTD; 25 rows more even on a
// sheet that has rows; every column fits its title.
TEST_F(QuoteSheetLayoutTest, FactoryDefaultsOnTenRowsGiveTheDefaultColumnsAndThirtyFiveRows) {
    FakeServerServices services;
    const char* keys[] = {"PowerRank",  "TechRank", "SharesShort", "ShortRank",
                          "ShortRatio", "Type",     "CycleR",      "FutureJuice40"};
    const char* names[] = {"Power Rank",  "Tech Rank", "Shares Short", "Short Rank",
                           "Short Ratio", "Type",      "Cycle R",      "Future Juice 40 Day Long"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        DataTypeEntry entry;
        entry.key = keys[i];
        entry.name = names[i];
        entry.flags = 1;
        entry.valueFormat = i == 0 ? 100 : 2;
        services.catalog.push_back(entry);
    }
    SetScriptColumnMaker(&MakeStandInScript);
    sheet->ClearAllRows();
    for (int32_t row = 0; row < 10; ++row) sheet->InsertEmptyRow(row);
    modified = 0;
    sheet->SendMessage(ui::kWmCommand, cmd::kFactoryDefaults);
    EXPECT_EQ(Titles(*sheet),
              (std::vector<std::string>{"Symbol", "High", "Low", "Trade", "Change", "Net%",
                                        "Power Rank", "Tech Rank", "Shares Short", "Shrs Shrt %Flt",
                                        "Short Rank", "Short Ratio", "Type", "Cycle R", "QTD:D",
                                        "Future Juice 40 Day Long"}))
        << "QlnTradingRank is not in this catalogue";
    EXPECT_EQ(sheet->GetRowCount(), 35);
    EXPECT_TRUE(sheet->HasScriptColumns());
    EXPECT_EQ(modified, 1);
    const auto* power =
        dynamic_cast<const CQuoteColumnServerField*>(sheet->GetColumnSlot(6)->GetColumn());
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetKey(), "PowerRank");
    EXPECT_EQ(power->GetFormatCode(), 100);
    ui::ImageContext screen(1, 1);
    screen.SelectFont(sheet->GetFont());
    for (int32_t i = 0; i < sheet->GetColumnCount(); ++i) {
        const int32_t fits = screen.GetTextExtent(Titles(*sheet)[static_cast<size_t>(i)]).cx +
                             2 * sheet->GetSpaceWidth();
        EXPECT_GE(sheet->GetColumnSlot(i)->GetWidth(), std::max(75, fits)) << i;
    }
    EXPECT_GT(sheet->GetColumnSlot(15)->GetWidth(), 75);
}

}  // namespace
