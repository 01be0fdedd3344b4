/*
 * Puts the "Settings" dialog together from its own radios and check boxes, the shared wait
 * controls and the print layout controls, and binds them to one SettingsValues. The layout blocks
 * bring their own ids and rules, so this code only has to place them and bind their fields.
 * RunSettingsDialog is the entry for callers; inside the dialog the one command handled is the
 * workspace browse button.
 */
#include "plotmere/dialogs/settings/dlg_settings.h"

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/printing/print_layout_controls.h"
#include "plotmere/dialogs/settings/file_prompts.h"
#include "plotmere/dialogs/settings/wait_controls.h"

namespace layout = dialogs::print_layout;

const dialogs::DialogDecl& CDlgSettings::Declaration() {
    using namespace dialogs::decl;
    // Both radios name kIdDontAskSave as their group, which makes them one choice. layout::Rules()
    // refers to controls of the layout blocks, so those blocks and the rules belong together.
    static const dialogs::DialogDecl decl{
        IDD, "Settings", dialogs::BaseKind::kPlain,
        Join({{Radio(kIdDontAskSave, "Don't ask to Save Workspace or Template.", kIdDontAskSave),
               Radio(kIdAskSave, "Ask to Save if Workspace or Template has changed.",
                     kIdDontAskSave),
               Check(kIdRemindUpdate, "Prompt To Download Newer Version"),
               Check(kIdFourDigits, "Extend Vertical Scale From 2 To 4 Decimal Places"),
               Check(kIdUserTemplates, "Allow User Templates"),
               Check(kIdCrosshairs, "Display Crosshairs"),
               Check(kIdDataWindow, "Display Data Window"),
               Check(kIdIgnoreFutures,
                     "Do not switch to Futures Template when choosing Futures Symbols."),
               Check(kIdIgnorePairs,
                     "Do not switch to Pairs Template when choosing Pairs Symbols.")},
              dialogs::WaitBetweenCharts("Default wait between charts:"),
              {Check(kIdAutoRepeat, "Repeat until cancelled.")},
              layout::WorkspaceControls(),
              layout::PerPageControls(/*checked=*/true),
              {Check(layout::kIdPrintTitle, "Print report title.")},
              layout::PageNumberControls(/*checked=*/true),
              OkCancel()}),
        layout::Rules()};
    return decl;
}

// The radio pair has a single binding, under the id of its first button: askSave holds the
// position in the group, 0 for not asking and 1 for asking. A control added to the declaration
// needs its own line here, or its state never reaches the values.
CDlgSettings::CDlgSettings()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kIdDontAskSave, &SettingsValues::askSave),
                   dialogs::Bind(kIdRemindUpdate, &SettingsValues::remindUpdate),
                   dialogs::Bind(kIdFourDigits, &SettingsValues::extendTo4Digits),
                   dialogs::Bind(kIdUserTemplates, &SettingsValues::userTemplates),
                   dialogs::Bind(kIdCrosshairs, &SettingsValues::crosshairs),
                   dialogs::Bind(kIdDataWindow, &SettingsValues::dataWindow),
                   dialogs::Bind(kIdIgnoreFutures, &SettingsValues::ignoreFutures),
                   dialogs::Bind(kIdIgnorePairs, &SettingsValues::ignorePairs),
                   dialogs::Bind(kIdAutoSeconds, &SettingsValues::autoSeconds),
                   dialogs::Bind(kIdAutoRepeat, &SettingsValues::autoRepeat),
                   dialogs::Bind(layout::kIdWorkspace, &SettingsValues::autoPrintWorkspace),
                   dialogs::Bind(layout::kIdUseCurrent, &SettingsValues::autoPrintUseCurrent),
                   dialogs::Bind(layout::kIdPerPage, &SettingsValues::perPageIndex),
                   dialogs::Bind(layout::kIdColumns, &SettingsValues::columns),
                   dialogs::Bind(layout::kIdRows, &SettingsValues::rows),
                   dialogs::Bind(layout::kIdPrintTitle, &SettingsValues::printTitle),
                   dialogs::Bind(layout::kIdPageNumbers, &SettingsValues::pageNumbers),
                   dialogs::Bind(layout::kIdStartingPage, &SettingsValues::startingPage)}) {}

// Browsing changes only the text of the workspace edit; autoPrintWorkspace follows through its
// binding when the dialog's data is stored. Other ids return false as not handled here.
bool CDlgSettings::OnCommand(int32_t id) {
    if (id != layout::kIdBrowse) return false;
    dialogs::BrowseForWorkspace(Controls(), layout::kIdWorkspace);
    return true;
}

// A fresh dialog is made for each run, so nothing carries over between runs except what the caller
// keeps in values.
bool RunSettingsDialog(SettingsValues& values) {
    CDlgSettings dialog;
    return dialogs::RunValuesDialog(dialog, values) == dialogs::kIdOk;
}
