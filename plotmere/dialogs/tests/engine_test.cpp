/*
 * Runs dialogs built from a declaration and a list of bindings, with a script in place of the user
 * and no real window. Opening a dialog copies a plain struct into fake controls, the script types
 * and clicks, and OK checks the entries and copies them back into the struct. The tests then
 * compare the struct, the dialog's result, the owner's flag word, and the messages and pages that
 * a scripted service recorded. The host and the service are installed by scope objects, which must
 * be alive while the dialog runs. The last part repeats the exchange for a coloured list in a
 * dialog without help.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/deferred_messages.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/help_dialog.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using testing::DialogServiceScope;
using testing::ModalHostScope;
using testing::ScriptedDialogService;

constexpr int32_t kLength = 1047;
constexpr int32_t kLengthSpin = 1048;
constexpr int32_t kPercent = 1220;
constexpr int32_t kSource = 1066;
// This id stands for the whole radio group as well as its first button: the other buttons name it
// as their group, and the binding and the enable rule use it alone.
constexpr int32_t kBySymbol = 1206;
constexpr int32_t kBySector = 1207;
constexpr int32_t kSymbol = 1003;
constexpr int32_t kIndexes = 1123;
constexpr int32_t kDisplay = 1032;
constexpr int32_t kBandColor = 1034;
constexpr int32_t kShowBand = 1185;
constexpr int32_t kBandValue = 1035;

// A study-like dialog: a checked length with its spin, a checked double, a
// source list, a radio group whose first button enables the symbol field, and
// a check that shows the band fields.
const DialogDecl& SettingsDecl() {
    using namespace decl;
    // Built on the first call and shared by every dialog after it, so the returned reference stays
    // good for the whole run. The two rules at the end read as conditions: the symbol field and
    // its button are enabled while the radio group stands at 0, and the band fields are visible
    // while the check is 1. The band value, unlike the percent, has no range.
    static const DialogDecl d{
        9001,
        "Moving Average (Simple)",
        BaseKind::kHelp,
        Join({IntEditWithSpin(kLength, "Length:", kLengthSpin, {1, 1000}),
              {DoubleEdit(kPercent, "Percent:", Range{0, 100}), DropList(kSource, "Source:"),
               Radio(kBySymbol, "Symbol", kBySymbol), TextEdit(kSymbol, "", 10),
               Button(kIndexes, "Indexes..."), Radio(kBySector, "Use Sector Index", kBySymbol),
               Radio(1208, "Use Group Index", kBySymbol),
               DropList(kDisplay, "Display:", {"Line", "Histogram"}),
               ColorCombo(kBandColor, "Upper Band:", true), Check(kShowBand, "Display"),
               DoubleEdit(kBandValue, "Upper Band")},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {{ControlRule::Effect::kEnable, kBySymbol, {0}, {kSymbol, kIndexes}},
         {ControlRule::Effect::kShow, kShowBand, {1}, {kBandValue, kBandColor}}}};
    return d;
}

// The defaults double as expected values: a run that is refused or cancelled must leave them as
// they are, so changing one here means changing the tests that name it, such as those looking for
// a length of 14.
struct Settings {
    int32_t length = 14;
    double percent = 2.5;
    int32_t source = 0;
    // Position of the checked button in its group, counted from 0: clicking the sector button
    // stores 1.
    int32_t symbolKind = 0;
    std::string symbol = "IBM";
    int32_t display = 1;
    platform::ui::COLORREF bandColor = 0x0000FF;
    int32_t showBand = 0;
    double bandValue = 70;
};

// Each binding pairs a control id with the member it fills and stores. The scale checks have no
// binding, because their state travels through the display flags instead.
class SettingsDialog final : public BoundDialog<Settings, CHelpDialog> {
public:
    SettingsDialog()
        : BoundDialog(SettingsDecl(),
                      {Bind(kLength, &Settings::length), Bind(kPercent, &Settings::percent),
                       Bind(kSource, &Settings::source), Bind(kBySymbol, &Settings::symbolKind),
                       Bind(kSymbol, &Settings::symbol), Bind(kDisplay, &Settings::display),
                       Bind(kBandColor, &Settings::bandColor), Bind(kShowBand, &Settings::showBand),
                       Bind(kBandValue, &Settings::bandValue)}) {}

protected:
    // The declaration gives the source list no entries, since the names are set on each dialog.
    // They have to be in the list before a bound index such as 1 can select one.
    void OnFillLists() override { FillSourceCombo(kSource); }
};

// Compares every member, doubles exactly, since an untouched value must come back identical. A
// member added to the struct has to be added here too, or the refusal test would miss it being
// stored by mistake.
bool operator==(const Settings& a, const Settings& b) {
    return a.length == b.length && a.percent == b.percent && a.source == b.source &&
           a.symbolKind == b.symbolKind && a.symbol == b.symbol && a.display == b.display &&
           a.bandColor == b.bandColor && a.showBand == b.showBand && a.bandValue == b.bandValue;
}

class EngineTest : public ::testing::Test {
protected:
    // Runs the dialog on the fake with the script as the user.
    int32_t Run(SettingsDialog& dialog, ScriptedFakeHost::Script script) {
        // The host is declared before its scope, so the scope ends first and the host outlives its
        // installation. A script that returns without closing the dialog makes the run end as
        // cancelled.
        ScriptedFakeHost host(std::move(script));
        ModalHostScope scope(host);
        return dialog.DoModal();
    }

    // Must stay ahead of the scope that installs it: members are built in this order and destroyed
    // in reverse.
    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};
};

TEST_F(EngineTest, OpeningLoadsEveryValueIntoItsControl) {
    SettingsDialog dialog;
    const std::vector<std::string> sources{"Close", "MA(20)"};
    dialog.SetSourceNames(&sources);
    dialog.SetDisplayFlags(CHelpDialog::kFlagLeft);
    // Not the default of 0, so the selection checked below can't come from a list that merely
    // starts at its first entry.
    dialog.Values().source = 1;
    Run(dialog, [](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Moving Average (Simple)");
        EXPECT_EQ(c.GetText(kLength), "14");
        EXPECT_EQ(c.GetText(kPercent), "2.5");
        EXPECT_EQ(c.GetStrings(kSource), (std::vector<std::string>{"Close", "MA(20)"}));
        EXPECT_EQ(c.GetCurSel(kSource), 1);
        EXPECT_EQ(c.GetCheck(kBySymbol), 1);
        EXPECT_EQ(c.GetCheck(kBySector), 0);
        EXPECT_EQ(c.GetText(kSymbol), "IBM");
        EXPECT_EQ(c.GetStrings(kDisplay), (std::vector<std::string>{"Line", "Histogram"}));
        EXPECT_EQ(c.GetCurSel(kDisplay), 1);
        EXPECT_EQ(c.GetColor(kBandColor), 0x0000FFu);
        EXPECT_EQ(c.GetCheck(kIdScaleLeft), 1);
        EXPECT_EQ(c.GetCheck(kIdScaleRight), 0);
        EXPECT_EQ(c.GetFocus(), kLength);
    });
}

TEST_F(EngineTest, OkStoresWhatTheUserEntered) {
    SettingsDialog dialog;
    const int32_t result = Run(dialog, [](FakeControls& c) {
        c.Type(kLength, "200");
        // Blanks around a number are accepted, and 12.25 is stored.
        c.Type(kPercent, " 12.25 ");
        c.Click(kBySector);
        c.Select(kDisplay, 0);
        EXPECT_FALSE(c.Select(kBandColor, 3));  // hidden until shown
        c.Click(kShowBand);
        c.Select(kBandColor, 3);  // Green
        // Accepted although negative, because this field is declared without a range.
        c.Type(kBandValue, "-5");
        c.Click(kIdScaleRight);
        c.Click(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    const Settings& v = dialog.Values();
    EXPECT_EQ(v.length, 200);
    EXPECT_EQ(v.percent, 12.25);
    EXPECT_EQ(v.symbolKind, 1);
    EXPECT_EQ(v.display, 0);
    EXPECT_EQ(v.bandColor, 0x00FF00u);
    EXPECT_EQ(v.showBand, 1);
    EXPECT_EQ(v.bandValue, -5);
    // The left flag was never set and only the right box was clicked, so the right flag comes back
    // alone.
    EXPECT_EQ(dialog.GetDisplayFlags(), CHelpDialog::kFlagRight);
    EXPECT_TRUE(service.messages.empty());
}

// One entry that OK must turn down: the control, the text typed into it and the exact message
// expected.
struct Refusal {
    int32_t id;
    std::string typed;
    std::string message;
};

TEST_F(EngineTest, OkRefusesBadNumbersWithTheMessageAndStoresNothing) {
    // 0 and 1001 lie one outside each limit of the length. Trailing letters and an empty text are
    // refused as not being integers, and 99999999999, too large for 32 bits, gets that same
    // message rather than the one about the range.
    const std::vector<Refusal> cases{
        {kLength, "0", "Please enter an integer between 1 and 1000."},
        {kLength, "1001", "Please enter an integer between 1 and 1000."},
        {kLength, "12abc", "Please enter an integer."},
        {kLength, "", "Please enter an integer."},
        {kLength, "99999999999", "Please enter an integer."},
        {kPercent, "100.5", "Please enter a number between 0 and 100."},
        {kPercent, "-0.01", "Please enter a number between 0 and 100."},
        {kPercent, "x", "Please enter a number."},
        // Not numbers a study can compute with, however the C library reads them.
        {kPercent, "nan", "Please enter a number."},
        {kPercent, "inf", "Please enter a number."},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.typed);
        // The service lives as long as the test, so without this each case would also see the
        // messages of the cases before it.
        service.messages.clear();
        SettingsDialog dialog;
        const Settings before = dialog.Values();
        const int32_t result = Run(dialog, [&](FakeControls& c) {
            c.Type(kSymbol, "MSFT");  // valid, and still not stored
            c.Type(refusal.id, refusal.typed);
            // Moves the focus away from the bad field, so that finding it there after OK proves
            // the refusal put it back.
            c.SetFocus(kSymbol);
            c.Click(kIdOk);
            EXPECT_FALSE(c.IsEnded());
            EXPECT_EQ(c.GetFocus(), refusal.id);
            // What the user typed stays for correction.
            EXPECT_EQ(c.GetText(refusal.id), refusal.typed);
        });
        EXPECT_EQ(result, kIdCancel);
        EXPECT_EQ(service.messages, std::vector<std::string>{refusal.message});
        EXPECT_TRUE(dialog.Values() == before);
    }
}

TEST_F(EngineTest, AnyTypedTextIsEitherARangedValueOrRefused) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(20261212);
    // Besides digits it holds signs, a point, exponent letters, an x and blanks, to produce texts
    // that number parsers tend to read differently.
    const std::string alphabet = "0123456789+-. eEx\t";
    const std::set<std::string> refusals{"Please enter an integer.",
                                         "Please enter an integer between 1 and 1000."};
    for (int i = 0; i < 3000; ++i) {
        std::string typed;
        const size_t length = random() % 14;
        for (size_t k = 0; k < length; ++k) typed += alphabet[random() % alphabet.size()];
        SCOPED_TRACE(typed);
        service.messages.clear();
        SettingsDialog dialog;
        const int32_t result = Run(dialog, [&](FakeControls& c) {
            c.Type(kLength, typed);
            c.Click(kIdOk);
        });
        if (result == kIdOk) {
            EXPECT_GE(dialog.Values().length, 1);
            EXPECT_LE(dialog.Values().length, 1000);
            // A second parser checks the stored value: it reads base 10, skips leading blanks and
            // stops at the first other character. If "1e2" were taken as 100, this would yield 1
            // and the test would fail.
            EXPECT_EQ(dialog.Values().length, std::stol(typed));
        } else {
            // Stops the test here if there is no message, since the next line reads the first one.
            ASSERT_EQ(service.messages.size(), 1u);
            EXPECT_EQ(refusals.count(service.messages[0]), 1u);
            EXPECT_EQ(dialog.Values().length, 14);
        }
    }
}

TEST_F(EngineTest, SpinStepsWithinItsRangeButTypingIsNotClamped) {
    SettingsDialog dialog;
    // One below the top: the first step up reaches 1000 and the second has to stay there.
    dialog.Values().length = 999;
    Run(dialog, [](FakeControls& c) {
        c.SpinUp(kLengthSpin);
        EXPECT_EQ(c.GetText(kLength), "1000");
        c.SpinUp(kLengthSpin);
        EXPECT_EQ(c.GetText(kLength), "1000");
        c.Type(kLength, "1");
        c.SpinDown(kLengthSpin);
        EXPECT_EQ(c.GetText(kLength), "1");
        // Typing past the range is left alone in the field; checking it is the job of OK.
        c.Type(kLength, "5000");
        EXPECT_EQ(c.GetText(kLength), "5000");
        // A number past the 64-bit range steps from the end of the spin's range.
        c.Type(kLength, "99999999999999999999");
        c.SpinUp(kLengthSpin);
        EXPECT_EQ(c.GetText(kLength), "1000");
        c.Type(kLength, "-99999999999999999999");
        c.SpinDown(kLengthSpin);
        EXPECT_EQ(c.GetText(kLength), "1");
    });
}

TEST_F(EngineTest, RulesFollowTheLoadedStateAndEveryChange) {
    SettingsDialog dialog;
    // Starts on the sector button, so the disabled fields checked first show that the rules run on
    // opening and not only after a click.
    dialog.Values().symbolKind = 1;
    Run(dialog, [](FakeControls& c) {
        EXPECT_FALSE(c.IsEnabled(kSymbol));
        EXPECT_FALSE(c.IsEnabled(kIndexes));
        EXPECT_FALSE(c.IsVisible(kBandValue));
        // The fake turns down input to a disabled control and reports it by returning false.
        EXPECT_FALSE(c.Type(kSymbol, "AAPL"));

        c.Click(kBySymbol);
        EXPECT_TRUE(c.IsEnabled(kSymbol));
        EXPECT_TRUE(c.IsEnabled(kIndexes));
        EXPECT_TRUE(c.Type(kSymbol, "AAPL"));

        c.Click(kShowBand);
        EXPECT_TRUE(c.IsVisible(kBandValue));
        EXPECT_TRUE(c.IsVisible(kBandColor));
        c.Click(kShowBand);
        EXPECT_FALSE(c.IsVisible(kBandColor));
    });
}

TEST_F(EngineTest, OwnerCopiesBackOnlyOnOkAndPassesTheResultOn) {
    // The clicks follow the same edits in each case, so an unchanged owner means that the copy was
    // withheld, not that nothing had been edited.
    struct Case {
        std::string name;
        std::vector<int32_t> clicks;
        int32_t result;
        bool copied;
    };
    const std::vector<Case> cases{
        {"ok", {kIdOk}, kIdOk, true},
        {"cancel", {kIdCancel}, kIdCancel, false},
        {"remove", {kIdRemove}, kIdRemove, false},
        {"closed", {}, kIdCancel, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Settings owner;
        // These two flags make 5. Checking the left box adds 2, which gives the 7 expected after
        // OK; any other ending leaves 5.
        int32_t flagWord = CHelpDialog::kFlagRight | CHelpDialog::kFlagThird;
        SettingsDialog dialog;
        ScriptedFakeHost host([&](FakeControls& c) {
            c.Type(kLength, "30");
            c.Click(kIdScaleLeft);
            for (int32_t id : test.clicks) c.Click(id);
        });
        ModalHostScope scope(host);
        // The first function loads the dialog from the owner before the run, and the second copies
        // back, which happens for OK alone. The Remove result reaches the caller without a copy,
        // so the caller can act on it.
        const int32_t result = RunStudyPropertyDialog(
            dialog, flagWord, nullptr, [&](SettingsDialog& d) { d.Values() = owner; },
            [&](SettingsDialog& d) { owner = d.Values(); });
        EXPECT_EQ(result, test.result);
        EXPECT_EQ(owner.length, test.copied ? 30 : 14);
        // The third option has no check box here and comes back as it went in.
        EXPECT_EQ(flagWord, test.copied ? 7 : 5);
    }
}

TEST_F(EngineTest, WithoutSourceNamesTheSourceComboStaysEmptyAtIndexZero) {
    SettingsDialog dialog;
    Run(dialog, [](FakeControls& c) {
        EXPECT_EQ(c.GetCount(kSource), 0);
        EXPECT_EQ(c.GetCurSel(kSource), -1);
        c.Click(kIdOk);
    });
    // The empty combo reports -1 for no selection, but that must not reach the stored index, which
    // stays 0.
    EXPECT_EQ(dialog.Values().source, 0);
}

TEST(HelpDialogTest, DisplayFlagsRoundTripEveryWord) {
    SettingsDialog dialog;
    for (int32_t word = 0; word < 8; ++word) {
        // The added 8 lies outside the three flags and must be dropped: for word 5 the dialog is
        // given 13 and returns 5. No run takes place, so the flags survive without any controls.
        dialog.SetDisplayFlags(word | 8);
        EXPECT_EQ(dialog.GetDisplayFlags(), word);
    }
}

TEST(HelpDialogTest, HelpPageNameDropsBlanksSignsSlashesAndTheBracket) {
    // The name ends at the opening bracket, so a caption that begins with one yields an empty
    // name. Letters keep their case, as in "RateofChange".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Moving Average (Simple)", "MovingAverage"},
        {"Williams %R", "WilliamsR"},
        {"Price/Volume\\Trend", "PriceVolumeTrend"},
        {"Rate of Change (ROC)", "RateofChange"},
        {"(Untitled)", ""},
    };
    for (const auto& [caption, page] : cases) {
        EXPECT_EQ(CHelpDialog::HelpPageUrl(caption),
                  "http://www.plotmere.com/Help/Dialogs/" + page + ".htm");
    }
}

TEST_F(EngineTest, HelpOpensThePageAndKeepsTheDialogOpen) {
    SettingsDialog dialog;
    Run(dialog, [](FakeControls& c) {
        c.Click(kIdHelp);
        EXPECT_FALSE(c.IsEnded());
    });
    EXPECT_EQ(service.urls,
              std::vector<std::string>{"http://www.plotmere.com/Help/Dialogs/MovingAverage.htm"});
    EXPECT_TRUE(service.messages.empty());
}

// Where the system has no browser, the Help button says so, naming the page.
TEST_F(EngineTest, HelpWithoutABrowserNamesThePageInAMessage) {
    // The service now reports that no page could be opened, which sends the Help button down its
    // other path.
    service.hasBrowser = false;
    SettingsDialog dialog;
    Run(dialog, [](FakeControls& c) {
        c.Click(kIdHelp);
        EXPECT_FALSE(c.IsEnded());
    });
    // The notice is deferred rather than shown during the click, so it must be released before the
    // recorded messages are compared.
    platform::ui::ShowDeferredMessages();
    EXPECT_EQ(service.messages,
              std::vector<std::string>{"No web browser could open "
                                       "http://www.plotmere.com/Help/Dialogs/MovingAverage.htm."});
}

// Uses no fixture, so no host is installed: the call has to return at once instead of waiting for
// a user.
TEST(HeadlessTest, WithoutAScriptAModalDialogIsCancelledAtOnce) {
    SettingsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

struct Conditions {
    int32_t selected = 1;
};

// A single list beside OK and Cancel, with no rules. Its id is written out in the declaration, the
// binding and the filling code, and these must agree.
const DialogDecl& ConditionsDecl() {
    using namespace decl;
    static const DialogDecl d{9004,
                              "Conditional Colors",
                              BaseKind::kPlain,
                              Join({{ColorListBox(1054, "")}, OkCancel()}),
                              {}};
    return d;
}

class ConditionsDialog final : public BoundDialog<Conditions> {
public:
    ConditionsDialog() : BoundDialog(ConditionsDecl(), {Bind(1054, &Conditions::selected)}) {}

protected:
    void OnFillLists() override {
        Controls().AddColorItem(1054, "greater than 0", 0x00FF00, platform::ui::kColorNone);
        Controls().AddColorItem(1054, "less than 0", 0x0000FF, 0);
        // Inserting at 1 pushes "less than 0" down to 2, so the default selection of 1 opens on
        // "equal to 0".
        Controls().InsertColorItem(1054, 1, "equal to 0", 0xFF0000, platform::ui::kColorNone);
    }
};

TEST_F(EngineTest, ColourListRowsAreKeptAndTheSelectionExchanged) {
    ConditionsDialog dialog;
    ScriptedFakeHost host([](FakeControls& c) {
        // Points at the live list, so the same pointer shows the count drop from 3 to 2 after the
        // deletions.
        const CColorListBox* rows = c.GetColorList(1054);
        ASSERT_EQ(rows->GetCount(), 3);
        EXPECT_EQ(rows->GetItem(1)->text, "equal to 0");
        EXPECT_EQ(c.GetCurSel(1054), 1);
        c.DeleteString(1054, 0);
        // There is no row 7, and the call must leave the list as it is.
        c.DeleteString(1054, 7);
        EXPECT_EQ(rows->GetCount(), 2);
        EXPECT_EQ(rows->GetItem(0)->text, "equal to 0");
        // After the first row is gone, index 1 is "less than 0". The stored number equals the one
        // the dialog opened with, but it now means another row.
        c.Select(1054, 1);
        c.Click(kIdOk);
    });
    ModalHostScope scope(host);
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.Values().selected, 1);
}

}  // namespace
}  // namespace dialogs
