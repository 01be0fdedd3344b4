#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/menu.h"
#include "platform/ui/window/command_ui.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/help_dialog.h"

namespace dialogs {
class ScriptEditControl;
}

struct ScriptEditorValues {
    std::string title;
    // A text beginning with the protected marker opens locked.
    std::string text;
    // -1 offers "Display On Main Chart" unchecked; 0 or 1 shows the state,
    // disabled.
    int32_t displayOnMainChart = -1;
    // "Hide Source": OK puts the protected marker before the text.
    int32_t hideSource = 0;
};

// "Script Editor": the text of a script with its title, file commands on the
// user's script folder, editing with find and bookmarks, the function list,
// password-protected saving and opening, and an output and a watch list. This
// is the quote-script variant (quote script files, no debugger); the
// chart-script variant (dlg_chart_script_editor.h) adds the debugger through
// the slots below. The caller fills Values() and reads them back on OK; a
// locked text's OK gives the protected text back.
class CDlgScriptEditor : public dialogs::BoundDialog<ScriptEditorValues, CHelpDialog> {
public:
    static constexpr int32_t IDD = 287;
    static constexpr int32_t kIdMenu = 273;
    static constexpr int32_t kIdText = 1278;
    static constexpr int32_t kIdTitle = 1193;
    static constexpr int32_t kIdDisplayOnMainChart = 1138;
    static constexpr int32_t kIdHideSource = 1315;
    static constexpr int32_t kIdFunctions = 1299;
    static constexpr int32_t kIdInsert = 1300;
    static constexpr int32_t kIdOutput = 1125;
    static constexpr int32_t kIdWatch = 1288;
    static constexpr int32_t kWatchRows = 25;

    static constexpr int32_t kCmdNew = 57600;
    static constexpr int32_t kCmdOpen = 57601;
    static constexpr int32_t kCmdSave = 57603;
    static constexpr int32_t kCmdSaveAs = 57604;
    static constexpr int32_t kCmdOpenProtected = 35048;
    static constexpr int32_t kCmdSaveProtected = 35049;
    static constexpr int32_t kCmdUndo = 57643;
    static constexpr int32_t kCmdCut = 57635;
    static constexpr int32_t kCmdCopy = 57634;
    static constexpr int32_t kCmdPaste = 57637;
    static constexpr int32_t kCmdFind = 57636;
    static constexpr int32_t kCmdFindNext = 35021;
    static constexpr int32_t kCmdToggleBookmark = 35015;
    static constexpr int32_t kCmdClearBookmarks = 35016;
    static constexpr int32_t kCmdNextBookmark = 35017;
    static constexpr int32_t kCmdPreviousBookmark = 35018;
    static constexpr int32_t kCmdRun = 35008;
    static constexpr int32_t kCmdStep = 35019;
    static constexpr int32_t kCmdStepInto = 35020;
    static constexpr int32_t kCmdStop = 35014;
    static constexpr int32_t kCmdToggleBreakpoint = 35013;
    static constexpr int32_t kCmdClearBreakpoints = 35012;

    static constexpr const char* kDefaultText =
        "Sub Initialize()\n\nEnd Sub\n\nSub Calculate()\n\nEnd Sub\n";
    static constexpr const char* kLockedText = "Source Locked";

    static const dialogs::DialogDecl& Declaration();

    CDlgScriptEditor();
    ~CDlgScriptEditor() override;

    // The file the text was opened from or saved to last; empty before.
    const std::string& GetPath() const { return m_path; }
    bool IsLocked() const { return m_locked; }
    // The menu bar (its items' states as the last popup left them).
    const platform::ui::Menu& GetMenu() const { return *m_menu; }
    // The state of a command's menu item now.
    platform::ui::CommandUi CommandState(int32_t command);

protected:
    CDlgScriptEditor(int32_t plainKind, int32_t protectedKind);

    // The text control; null while the dialog is not open.
    dialogs::ScriptEditControl* Edit() const;
    void AddOutput(const std::string& line);

    // The variant's slots. Here (quote scripts): Run and Stop disabled, the
    // debugger's commands do nothing, New sets the default text.
    virtual void UpdateRunUI(platform::ui::CommandUi& ui, platform::ui::Menu::Item& item);
    virtual void UpdateStopUI(platform::ui::CommandUi& ui);
    virtual void Run() {}
    virtual void Step() {}
    virtual void StepInto() {}
    virtual void Stop() {}
    // The default text in an editable control, unlocked.
    virtual void New();
    virtual void RefreshWatches() {}

    void OnFillLists() override;
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
    void OnOK() override;
    void OnLabelEdited(int32_t id, int32_t row, const std::string* text) override;
    void OnMenuPopup(platform::ui::Menu& popup) override;

private:
    void UpdateCommand(platform::ui::CommandUi& ui, platform::ui::Menu::Item& item);
    void OnNew();
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    bool WriteTo(const std::string& path);
    void OnOpenProtected();
    void OnSaveProtected();
    void OnFind();
    void OnFindNext();
    void OnInsert();
    void OnEditWatch();
    // A protected text, shown as "Source Locked" and kept for OK.
    void Lock(const std::string& text);
    // The user folder's "Scripts" folder + title + the kind's extension, or
    // empty without a title.
    std::string ProposedPath(int32_t kind);
    bool PromptPassword(std::string& password);

    int32_t m_plainKind;
    int32_t m_protectedKind;
    std::string m_path;
    std::string m_findText;
    int32_t m_findFlags = 0;
    bool m_locked = false;
    std::string m_protectedText;
    std::unique_ptr<platform::ui::Menu> m_menu;
};
