/*
 * Shows a script in a text control, serves the menu commands on it and hands the text back on OK.
 * Commands arrive in OnCommand and go to the handlers here or to virtual slots that a debugging
 * variant overrides; UpdateCommand works out which items are enabled. A script is either editable
 * or locked: Lock sets m_locked and m_protectedText, New and OnOpen clear them, and OnOK chooses
 * the returned text by them. m_path names the plain file that Save writes to and is left alone by
 * the protected commands.
 */
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"

#include <filesystem>

#include "platform/ui/dialog_service.h"
#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/dialogs/controls/script_edit.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_find.h"
#include "plotmere/dialogs/other/dlg_password.h"
#include "plotmere/dialogs/script_editor/script_editor_services.h"
#include "plotmere/dialogs/script_editor/script_files.h"

using platform::ui::CommandUi;
using platform::ui::Menu;

namespace {

using Editor = CDlgScriptEditor;

// Command ids tie the items to OnCommand and UpdateCommand. The popups move into the returned bar,
// which owns them. "Run" is a first text that a variant's UpdateRunUI can replace.
std::unique_ptr<Menu> MakeEditorMenu() {
    auto file = std::make_unique<Menu>();
    file->AppendItem(Editor::kCmdNew, "&New");
    file->AppendItem(Editor::kCmdOpen, "&Open");
    file->AppendItem(Editor::kCmdSave, "&Save");
    file->AppendItem(Editor::kCmdSaveAs, "Save &As...");
    file->AppendSeparator();
    file->AppendItem(Editor::kCmdOpenProtected, "Open Protected");
    file->AppendItem(Editor::kCmdSaveProtected, "Save Protected");
    auto edit = std::make_unique<Menu>();
    edit->AppendItem(Editor::kCmdUndo, "&Undo\tCtrl+Z");
    edit->AppendSeparator();
    edit->AppendItem(Editor::kCmdCut, "Cu&t\tCtrl+X");
    edit->AppendItem(Editor::kCmdCopy, "&Copy\tCtrl+C");
    edit->AppendItem(Editor::kCmdPaste, "&Paste\tCtrl+V");
    edit->AppendSeparator();
    edit->AppendItem(Editor::kCmdFind, "&Find\tCtrl+F");
    edit->AppendItem(Editor::kCmdFindNext, "Find &Next\tF3");
    edit->AppendSeparator();
    edit->AppendItem(Editor::kCmdToggleBookmark, "Toggle Bookmark\tCtrl+F2");
    edit->AppendItem(Editor::kCmdNextBookmark, "Next Bookmark\tF2");
    edit->AppendItem(Editor::kCmdPreviousBookmark, "Previous Bookmark\tShift+F2");
    edit->AppendItem(Editor::kCmdClearBookmarks, "Clear All Bookmarks");
    auto debug = std::make_unique<Menu>();
    debug->AppendItem(Editor::kCmdRun, "Run");
    debug->AppendItem(Editor::kCmdStep, "Step\tF8");
    debug->AppendItem(Editor::kCmdStepInto, "Step Into\tF9");
    debug->AppendItem(Editor::kCmdStop, "Stop\tShift+F5");
    debug->AppendSeparator();
    debug->AppendItem(Editor::kCmdToggleBreakpoint, "Toggle Breakpoint");
    debug->AppendItem(Editor::kCmdClearBreakpoints, "Clear All Breakpoints");
    auto menu = std::make_unique<Menu>();
    menu->AppendPopup(std::move(file), "&File");
    menu->AppendPopup(std::move(edit), "&Edit");
    menu->AppendPopup(std::move(debug), "&Debug");
    return menu;
}

// The file's name without its folder and the kind's extension.
std::string TitleOfPath(const std::string& path, const std::string& extension) {
    std::string name = std::filesystem::path(path).filename().string();
    const std::string suffix = "." + extension;
    // With the extension abc, sma.abc has 7 characters and loses the last 4, giving sma. The match
    // is case-sensitive, so sma.ABC stays whole; so does a file named just .abc, whose title would
    // otherwise be empty.
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}

// Replaces the first %s as plain text, without printf, so percent signs in a path or a search text
// come out as they are.
std::string Quoted(const char* format, const std::string& value) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

const dialogs::DialogDecl& CDlgScriptEditor::Declaration() {
    using namespace dialogs::decl;
    // Built on the first call and kept, since the function returns a reference to it.
    static const dialogs::DialogDecl decl{
        IDD,
        "Script Editor",
        dialogs::BaseKind::kPlain,
        Join({{MenuBar(kIdMenu), TextEdit(kIdTitle, "Title:"),
               WithSize(ScriptEdit(kIdText, "Script:"), 560, 320),
               Check(kIdDisplayOnMainChart, "Display On Main Chart"),
               Beside(Check(kIdHideSource, "Hide Source"), kIdDisplayOnMainChart),
               DropList(kIdFunctions, "Functions:"),
               Beside(Button(kIdInsert, "Insert"), kIdFunctions),
               WithSize(ListBox(kIdOutput, "Output:"), 0, 80),
               WithSize(ListView(kIdWatch, "Watch:", {"Name", "Value"}), 0, 120)},
              OkCancel()}),
        {}};
    return decl;
}

CDlgScriptEditor::CDlgScriptEditor()
    : CDlgScriptEditor(dialogs::kQuoteScriptFile, dialogs::kProtectedQuoteScriptFile) {}

// The four bound fields are collected by UpdateData; the output, function and watch lists are not
// bound and are filled by hand. The menu is made here, so CommandState can be asked before the
// dialog opens.
CDlgScriptEditor::CDlgScriptEditor(int32_t plainKind, int32_t protectedKind)
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kIdTitle, &ScriptEditorValues::title),
                   dialogs::Bind(kIdText, &ScriptEditorValues::text),
                   dialogs::Bind(kIdDisplayOnMainChart, &ScriptEditorValues::displayOnMainChart),
                   dialogs::Bind(kIdHideSource, &ScriptEditorValues::hideSource)}),
      m_plainKind(plainKind),
      m_protectedKind(protectedKind),
      m_menu(MakeEditorMenu()) {}

CDlgScriptEditor::~CDlgScriptEditor() = default;

dialogs::ScriptEditControl* CDlgScriptEditor::Edit() const {
    // Code that can run while the dialog is closed, such as UpdateCommand by way of CommandState,
    // has to test for null; the command handlers use the pointer directly.
    return IsAttached() ? const_cast<CDlgScriptEditor*>(this)->Controls().GetScriptEdit(kIdText)
                        : nullptr;
}

void CDlgScriptEditor::AddOutput(const std::string& line) {
    if (IsAttached()) Controls().AddString(kIdOutput, line);
}

void CDlgScriptEditor::OnFillLists() {
    Controls().SetMenu(kIdMenu, m_menu.get());
    Controls().ResetContent(kIdFunctions);
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    if (services.functionList) {
        for (const dialogs::ScriptFunctionEntry& entry : services.functionList()) {
            // OnInsert uses the position in this list as an index into functionList(), so entries
            // are added in that order with none left out.
            Controls().AddString(kIdFunctions, entry.signature);
        }
    }
    Controls().ResetContent(kIdWatch);
    for (int32_t row = 0; row < kWatchRows; ++row) Controls().AddString(kIdWatch, "");
    // The check box is offered once; after that it shows where the study is.
    if (Values().displayOnMainChart == -1) {
        // -1 is a request and no state for the box, so it becomes unchecked. Opening again with
        // the 0 left here takes the other branch and disables the box.
        Values().displayOnMainChart = 0;
    } else {
        Controls().Enable(kIdDisplayOnMainChart, false);
    }
}

void CDlgScriptEditor::OnInitDone() {
    dialogs::ScriptEditControl* edit = Edit();
    if (edit == nullptr) return;
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    if (const enable::TypeLibrary* library =
            services.typeLibrary ? services.typeLibrary() : nullptr) {
        edit->Request(dialogs::kEditSetTypeLibrary, 0, reinterpret_cast<intptr_t>(library));
    }
    edit->Request(dialogs::kEditSetOption, 1, 0);
    // The marker is looked for in Values().text because Lock overwrites the control and needs the
    // whole protected text to keep.
    if (IsProtectedText(Values().text)) Lock(Values().text);
}

// Works on the live controls, so the dialog has to be open. The text is kept with its marker,
// because OnOK returns it unaltered.
void CDlgScriptEditor::Lock(const std::string& text) {
    m_locked = true;
    m_protectedText = text;
    dialogs::ScriptEditControl* edit = Edit();
    Controls().SetText(kIdText, kLockedText);
    // Emptied after the replacement, so that Undo cannot bring the earlier text back into view.
    edit->EmptyUndoBuffer();
    edit->SetSel({0, 0});
    Controls().Enable(kIdText, false);
    Controls().Enable(kIdHideSource, false);
}

void CDlgScriptEditor::OnOK() {
    // This has to come first: it copies the controls into Values(), and a later copy would
    // overwrite the text set below. If it fails, the dialog stays open.
    if (!UpdateData(true)) return;
    if (m_locked) {
        // The control shows "Source Locked"; the text is the protected one.
        Values().text = m_protectedText;
    } else if (Values().hideSource != 0) {
        // The marker makes the text open locked next time. A locked text does not come here, as it
        // has its marker already and must not get a second.
        Values().text = std::string(kProtectedMarker) + Values().text;
    }
    EndDialog(dialogs::kIdOk);
}

// Takes menu commands and the ids of the Insert button and the watch list alike. Edit() is used
// untested, so the dialog has to be open.
bool CDlgScriptEditor::OnCommand(int32_t id) {
    dialogs::ScriptEditControl* edit = Edit();
    switch (id) {
        case kCmdNew:
            OnNew();
            return true;
        case kCmdOpen:
            OnOpen();
            return true;
        case kCmdSave:
            OnSave();
            return true;
        case kCmdSaveAs:
            OnSaveAs();
            return true;
        case kCmdOpenProtected:
            OnOpenProtected();
            return true;
        case kCmdSaveProtected:
            OnSaveProtected();
            return true;
        case kCmdUndo:
            edit->Undo();
            return true;
        case kCmdCut:
            edit->Cut();
            return true;
        case kCmdCopy:
            edit->Copy();
            return true;
        case kCmdPaste:
            edit->Paste();
            return true;
        case kCmdFind:
            OnFind();
            return true;
        case kCmdFindNext:
            OnFindNext();
            return true;
        case kCmdToggleBookmark:
            edit->Request(dialogs::kEditBookmark, dialogs::kBookmarkToggle, 0);
            return true;
        case kCmdNextBookmark:
            edit->Request(dialogs::kEditBookmark, dialogs::kBookmarkNext, 0);
            return true;
        case kCmdPreviousBookmark:
            edit->Request(dialogs::kEditBookmark, dialogs::kBookmarkPrevious, 0);
            return true;
        case kCmdClearBookmarks:
            edit->Request(dialogs::kEditClearBookmarks, 0, 0);
            return true;
        case kCmdToggleBreakpoint:
            edit->Request(dialogs::kEditToggleBreakpoint, 0, 0);
            return true;
        case kCmdClearBreakpoints:
            edit->Request(dialogs::kEditClearBreakpoints, 0, 0);
            return true;
        case kCmdRun:
            Run();
            return true;
        case kCmdStep:
            // The lock is tested here as well as in the menu, whose grayed flags are refreshed
            // when a popup opens and can be older than the lock.
            if (!m_locked) Step();
            return true;
        case kCmdStepInto:
            if (!m_locked) StepInto();
            return true;
        case kCmdStop:
            Stop();
            return true;
        case kIdInsert:
            OnInsert();
            return true;
        case kIdWatch:
            OnEditWatch();
            return true;
        default:
            return BoundDialog::OnCommand(id);
    }
}

CommandUi CDlgScriptEditor::CommandState(int32_t command) {
    CommandUi ui;
    ui.id = static_cast<uint32_t>(command);
    // An id that the menu lacks comes back with CommandUi's defaults. Asking can change the item's
    // text, through UpdateRunUI, but not its grayed flag.
    if (Menu::Item* item = m_menu->FindItem(ui.id)) UpdateCommand(ui, *item);
    return ui;
}

void CDlgScriptEditor::OnMenuPopup(Menu& popup) {
    for (int32_t i = 0; i < popup.GetItemCount(); ++i) {
        Menu::Item* item = popup.ItemAt(i);
        if (item->separator || item->IsPopup()) continue;
        CommandUi ui;
        ui.id = item->id;
        UpdateCommand(ui, *item);
        item->grayed = !ui.enabled;
    }
}

void CDlgScriptEditor::UpdateCommand(CommandUi& ui, Menu::Item& item) {
    const dialogs::ScriptEditControl* edit = Edit();
    switch (static_cast<int32_t>(ui.id)) {
        case kCmdSave:
        case kCmdSaveAs:
        case kCmdSaveProtected:
        case kCmdStep:
        case kCmdStepInto:
            // While locked, the control holds just "Source Locked", so saving from it would write
            // those words instead of the script. New and Open stay enabled as the ways out of the
            // lock.
            ui.Enable(!m_locked);
            return;
        case kCmdUndo:
            ui.Enable(edit != nullptr && edit->CanUndo());
            return;
        case kCmdPaste:
            ui.Enable(edit != nullptr && edit->CanPaste());
            return;
        case kCmdFindNext:
            ui.Enable(!m_findText.empty());
            return;
        case kCmdRun:
            UpdateRunUI(ui, item);
            return;
        case kCmdStop:
            UpdateStopUI(ui);
            return;
        default:
            ui.Enable();
            return;
    }
}

void CDlgScriptEditor::UpdateRunUI(CommandUi& ui, Menu::Item&) {
    ui.Enable(false);
}

void CDlgScriptEditor::UpdateStopUI(CommandUi& ui) {
    ui.Enable(false);
}

// Takes back what Lock did: both controls are enabled again, and with m_locked cleared OnOK
// returns what the control holds.
void CDlgScriptEditor::New() {
    Controls().Enable(kIdText, true);
    Controls().Enable(kIdHideSource, true);
    Controls().SetText(kIdText, kDefaultText);
    m_locked = false;
    m_protectedText.clear();
}

void CDlgScriptEditor::OnNew() {
    // With no path, the next Save asks for a name instead of writing over the file opened before.
    m_path.clear();
    Edit()->EmptyUndoBuffer();
    New();
}

void CDlgScriptEditor::OnOpen() {
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    // A copy, so that cancelling or a failed read leaves m_path as it was.
    std::string path = m_path;
    if (!services.promptFileName || !services.promptFileName(false, path, m_plainKind)) return;
    std::string text;
    if (!dialogs::ReadScriptLines(path, text)) {
        MessageBox(Quoted("Cannot open the file \"%s\".", path), platform::ui::kMbIconExclamation);
        return;
    }
    m_path = path;
    Controls().SetText(kIdTitle, TitleOfPath(path, dialogs::ScriptFileExtension(m_plainKind)));
    Controls().Enable(kIdText, true);
    Controls().Enable(kIdHideSource, true);
    dialogs::ScriptEditControl* edit = Edit();
    Controls().SetText(kIdText, {});
    edit->EmptyUndoBuffer();
    edit->SetSel({0, -1});
    size_t start = 0;
    // Inserts line by line, a line feed staying with its line: for a, line feed, b the pieces are
    // 0 to 2 and 2 to 3. The last piece may lack a line feed, and an empty file inserts nothing.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        edit->ReplaceSel(text.substr(start, next - start));
        start = next;
    }
    edit->SetSel({0, 0});
    m_locked = false;
    m_protectedText.clear();
}

void CDlgScriptEditor::OnSave() {
    if (m_path.empty()) {
        OnSaveAs();
        return;
    }
    WriteTo(m_path);
}

void CDlgScriptEditor::OnSaveAs() {
    std::string path = m_path.empty() ? ProposedPath(m_plainKind) : m_path;
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    if (!services.promptFileName || !services.promptFileName(true, path, m_plainKind)) return;
    // m_path follows a write that succeeded, so a later Save does not aim at a file that could not
    // be written.
    if (WriteTo(path)) m_path = path;
}

bool CDlgScriptEditor::WriteTo(const std::string& path) {
    // A failed save is said, so that nobody closes the editor believing the
    // script is on disk.
    if (dialogs::WriteScriptText(path, Controls().GetText(kIdText))) return true;
    MessageBox(Quoted("Cannot write the file \"%s\".", path), platform::ui::kMbIconExclamation);
    return false;
}

// The title is read from the control, so one just typed counts: sma with the extension abc gives
// Scripts/sma.abc under the user's folder. Without a folder service the result is empty too.
std::string CDlgScriptEditor::ProposedPath(int32_t kind) {
    const std::string title = Controls().GetText(kIdTitle);
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    if (title.empty() || !services.userDataFolder) return {};
    return (std::filesystem::path(services.userDataFolder()) / "Scripts" /
            (title + "." + dialogs::ScriptFileExtension(kind)))
        .string();
}

bool CDlgScriptEditor::PromptPassword(std::string& password) {
    CDlgPassword dialog;
    // Cancelling and an empty password end alike: the callers stop without a message, and password
    // keeps its old value.
    if (dialog.DoModal() != dialogs::kIdOk || dialog.Values().password.empty()) return false;
    password = dialog.Values().password;
    return true;
}

void CDlgScriptEditor::OnSaveProtected() {
    // With the extensions abc and abp, x/sma.abc is offered as x/sma.abp. A path with another
    // ending is offered unchanged, and without a path the title supplies the name.
    std::string path;
    const std::string plain = "." + dialogs::ScriptFileExtension(m_plainKind);
    if (!m_path.empty() && m_path.ends_with(plain)) {
        path = m_path.substr(0, m_path.size() - plain.size()) + "." +
               dialogs::ScriptFileExtension(m_protectedKind);
    } else if (m_path.empty()) {
        path = ProposedPath(m_protectedKind);
    } else {
        path = m_path;
    }
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    if (!services.promptFileName || !services.promptFileName(true, path, m_protectedKind)) return;
    std::string password;
    if (!PromptPassword(password)) return;
    const std::string text = std::string(kProtectedMarker) + Controls().GetText(kIdText);
    if (!WriteProtectedScript(path, text, password)) {
        MessageBox(Quoted("Cannot write the file \"%s\".", path), platform::ui::kMbIconExclamation);
    }
}

void CDlgScriptEditor::OnOpenProtected() {
    std::string path;
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    if (!services.promptFileName || !services.promptFileName(false, path, m_protectedKind)) return;
    std::string password;
    if (!PromptPassword(password)) return;
    std::string text;
    if (!ReadProtectedScript(path, password, text)) {
        MessageBox(Quoted("Cannot open the file \"%s\".", path), platform::ui::kMbIconExclamation);
        return;
    }
    // A read can succeed and still give a text without the marker, which OnSaveProtected puts in
    // front; that is taken as a wrong password. The editor has not been touched yet, so the
    // current script stays in place.
    if (!IsProtectedText(text)) {
        MessageBox("Invalid Password", platform::ui::kMbIconExclamation);
        return;
    }
    Lock(text);
}

void CDlgScriptEditor::OnFind() {
    CDlgFind dialog;
    dialog.Values().text = m_findText;
    dialog.Values().matchCase = (m_findFlags & dialogs::kFindMatchCase) != 0 ? 1 : 0;
    dialog.Values().wholeWord = (m_findFlags & dialogs::kFindWholeWord) != 0 ? 1 : 0;
    if (dialog.DoModal() != dialogs::kIdOk) return;
    m_findText = dialog.Values().text;
    // The flags are rebuilt from nothing, so a box that was unchecked drops its bit.
    m_findFlags = (dialog.Values().matchCase != 0 ? dialogs::kFindMatchCase : 0) |
                  (dialog.Values().wholeWord != 0 ? dialogs::kFindWholeWord : 0);
    OnFindNext();
}

void CDlgScriptEditor::OnFindNext() {
    if (m_findText.empty()) return;
    dialogs::ScriptEditControl* edit = Edit();
    const dialogs::CharRange selection = edit->GetSel();
    // Starting at the selection's end passes over the current match. In "ab ab" with 0 to 2
    // selected, the search for ab from 2 gives 3 to 5; the next one, from 5, finds nothing and
    // goes round to 0 to 2.
    std::optional<dialogs::CharRange> found =
        edit->FindText({selection.max, -1}, m_findText, m_findFlags);
    // Round from the start: a match up to the old selection's end, so that
    // the only match in the text is found again rather than reported missing.
    if (!found) found = edit->FindText({0, selection.max}, m_findText, m_findFlags);
    if (!found) {
        MessageBox(Quoted("Cannot find the string \"%s\"", m_findText));
        return;
    }
    edit->SetSel(*found);
}

void CDlgScriptEditor::OnInsert() {
    const int32_t index = Controls().GetCurSel(kIdFunctions);
    const dialogs::ScriptEditorServices& services = dialogs::GetScriptEditorServices();
    if (index < 0 || !services.functionList || m_locked) return;
    const std::vector<dialogs::ScriptFunctionEntry> functions = services.functionList();
    // The list is fetched anew and can be shorter than when OnFillLists showed it, so the index is
    // checked against it.
    if (index >= static_cast<int32_t>(functions.size())) return;
    Edit()->ReplaceSel(functions[static_cast<size_t>(index)].insertText);
}

void CDlgScriptEditor::OnEditWatch() {
    const int32_t row = Controls().GetCurSel(kIdWatch);
    // Just starts the edit; the new name comes to OnLabelEdited. With no row selected nothing
    // happens.
    if (row >= 0) Controls().EditLabel(kIdWatch, row);
}

void CDlgScriptEditor::OnLabelEdited(int32_t id, int32_t row, const std::string* text) {
    if (id != kIdWatch) return;
    // A cancelled edit keeps the row's name.
    if (text != nullptr) Controls().SetCellText(kIdWatch, row, 0, *text);
    // Runs after a cancelled edit too. An empty text is no cancel and blanks the name.
    RefreshWatches();
}
