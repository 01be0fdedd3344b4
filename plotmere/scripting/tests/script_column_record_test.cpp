// A script column's record in layouts and workspaces, its properties in the
// plain script dialog, and its place in the program's type library.
#include <gtest/gtest.h>

#include <string>

#include "enable/automation/type_library.h"
#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/scripting/column/script_column.h"
#include "plotmere/scripting/column/script_context.h"
#include "plotmere/scripting/program_type_library.h"
#include "plotmere/scripting/script_prelude.h"
#include "plotmere/studies/testing/dialog_driver.h"

namespace {

constexpr platform::ui::WindowHandle kOwner = 7;
constexpr const char* kScript = "Sub Calculate()\n    SetValue(1)\nEnd Sub\n";

using ScriptColumnRecord = TaggedRecordTest;

// Saves a column with a protected text and compares the whole record byte for byte, so a changed
// tag, order or nesting fails. The same bytes loaded into a fresh column must then give the
// readable text back.
TEST_F(ScriptColumnRecord, TheTextFollowsTheBaseGroupAndAProtectedOneIsStoredComplemented) {
    const std::string locked = std::string(kProtectedMarker) + kScript;
    CScriptColumn column(kOwner, locked);
    column.SetTitle("Mine");
    const auto bytes = Saved(column);

    std::string stored = locked;
    // Only the part after the marker is complemented. The ASSERT_NE keeps the comparison below
    // meaningful: if both texts were equal, it could not tell a complemented text from a plain
    // one.
    InvertAfterPrefix(stored, kProtectedMarker);
    ASSERT_NE(stored, locked);
    // The outer group is the script column's, and the first group inside it is the base column's,
    // with the title in it. Entry 322, the script text, follows once the base group has closed.
    // The -1 and 2 are what GetFormatCode and GetAlignment must return after loading.
    const auto expected = TaggedBytes()
                              .Begin()
                              .Begin()
                              .String(212, "Mine")
                              .Int(167, -1)
                              .Int(342, 2)
                              .Begin()
                              .Int(131, 0)
                              .End()
                              .End()
                              .LongString(322, stored)
                              .End()
                              .Get();
    EXPECT_EQ(bytes, expected);

    // An empty text makes the constructor take kDefaultScriptText. Checking that before Load shows
    // that the locked text seen afterwards came out of the record.
    CScriptColumn loaded(kOwner, {});
    EXPECT_EQ(loaded.GetScriptText(), kDefaultScriptText);
    Load(bytes, loaded);
    EXPECT_EQ(loaded.GetScriptText(), locked);
    EXPECT_EQ(loaded.GetTitle(), "Mine");
    EXPECT_EQ(loaded.GetFormatCode(), -1);
    EXPECT_EQ(loaded.GetAlignment(), 2);
}

TEST_F(ScriptColumnRecord, APlainTextIsStoredAsItIsAndAMissingOneKeepsTheDefault) {
    CScriptColumn column(kOwner, kScript);
    const auto bytes = Saved(column);
    CScriptColumn loaded(kOwner, {});
    Load(bytes, loaded);
    EXPECT_EQ(loaded.GetScriptText(), kScript);

    // After the base group, where the text would stand, this record has an entry 999 that the
    // saved record above doesn't contain. Load must get past it and still take the title.
    const auto without =
        TaggedBytes().Begin().Begin().String(212, "Bare").End().Int(999, 5).End().Get();
    // Starts with kScript and not with an empty text: a missing entry must leave the text the
    // column already had, and a reset to kDefaultScriptText would fail here.
    CScriptColumn bare(kOwner, kScript);
    Load(without, bare);
    EXPECT_EQ(bare.GetScriptText(), kScript);
    EXPECT_EQ(bare.GetTitle(), "Bare");
}

// The plain script dialog until the script editor comes.
int32_t Edit(CScriptColumn& column, const dialogs::ScriptedFakeHost::Script& play) {
    // The driver has to be in place before EditProperties opens the dialog, because play does the
    // typing and the closing click. The tests expect 1 after OK and 0 after Cancel.
    study_kit::DialogDriver driver(play);
    return column.EditProperties(kOwner);
}

TEST(ScriptColumnProperties, OkTakesTheTextAndTitleCancelNothing) {
    CScriptColumn column(kOwner, kScript);
    column.SetTitle("Old");
    EXPECT_EQ(Edit(column,
                   [](dialogs::FakeControls& controls) {
                       EXPECT_EQ(controls.GetText(CDlgScriptEditor::kIdText), kScript);
                       EXPECT_EQ(controls.GetText(CDlgScriptEditor::kIdTitle), "Old");
                       EXPECT_FALSE(controls.IsEnabled(CDlgScriptEditor::kIdDisplayOnMainChart));
                       controls.Type(CDlgScriptEditor::kIdTitle, "Gone");
                       controls.Click(dialogs::kIdCancel);
                   }),
              0);
    EXPECT_EQ(column.GetTitle(), "Old");

    EXPECT_EQ(Edit(column,
                   [](dialogs::FakeControls& controls) {
                       controls.Type(CDlgScriptEditor::kIdTitle, "New");
                       controls.Type(CDlgScriptEditor::kIdText, "Sub Calculate()\nEnd Sub\n");
                       // With the source hidden, OK puts kProtectedMarker in front of the typed
                       // text. The column itself keeps the rest readable; only the saved record
                       // complements it.
                       controls.Click(CDlgScriptEditor::kIdHideSource);
                       controls.Click(dialogs::kIdOk);
                   }),
              1);
    EXPECT_EQ(column.GetTitle(), "New");
    EXPECT_EQ(column.GetScriptText(), std::string(kProtectedMarker) + "Sub Calculate()\nEnd Sub\n");

    // A protected text is shown locked and kept.
    const std::string locked = column.GetScriptText();
    EXPECT_EQ(Edit(column,
                   [](dialogs::FakeControls& controls) {
                       // The control shows this notice in place of the script. OK must not store
                       // the notice as the column's text, which the comparison with locked checks.
                       EXPECT_EQ(controls.GetText(CDlgScriptEditor::kIdText), "Source Locked");
                       EXPECT_FALSE(controls.IsEnabled(CDlgScriptEditor::kIdText));
                       controls.Click(dialogs::kIdOk);
                   }),
              1);
    EXPECT_EQ(column.GetScriptText(), locked);
}

TEST(ScriptColumnTypes, IQuoteJoinsTheFunctionsModuleAndHasItsOwnInterface) {
    const enable::TypeLibrary& library = ProgramScriptTypeLibrary();
    const enable::TypeDescription* quote = library.Find("IQuote");
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->id, *enable::Guid::Parse("2026635b-fdae-486e-8c84-5cd38f92e7e7"));
    ASSERT_GE(quote->members.size(), 2u);
    EXPECT_EQ(quote->members.front().name, "SetValue");
    EXPECT_EQ(quote->members.back().name, "Min");

    const enable::TypeDescription& functions = library.Types().front();
    EXPECT_EQ(functions.name, "ScriptFunctions");
    EXPECT_EQ(functions.members.front().name, "BarDate");
    // Counts every exact match and doesn't stop at the first, so a function merged in twice gives
    // 2 and fails.
    auto listed = [&](const char* name) {
        int count = 0;
        for (const auto& member : functions.members) count += member.name == name ? 1 : 0;
        return count;
    };
    for (const char* name : {"GetCol", "QQuenlor", "Quote", "SetText", "SetCellColor"})
        EXPECT_EQ(listed(name), 1) << name;
    EXPECT_EQ(listed("CalcMA"), 1) << "a member both libraries have is listed once";
}

}  // namespace
