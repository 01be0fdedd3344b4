#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/settings/settings_values.h"

namespace platform {
class ProfileStore;
}

// The application's working preferences, kept by the workspace manager: the
// profile's "SETTINGS" integers (and one "DEFAULTS" string), read once when
// the manager is initialised. The defaults apply to missing keys.
struct WorkspaceSettings {
    int32_t remindUpdate = 1;           // "REMINDUPDATE": remind of program updates
    int32_t extendTo4Digits = 0;        // "EXTENDTO4DIGITS": prices with four digits
    int32_t askSave = 1;                // "ASKSAVE": ask before a modified workspace goes
    int32_t overrideTemplates = 0;      // "OVERRIDE": user templates before the built-in ones
    int32_t crosshairs = 0;             // "CROSSHAIRS"
    int32_t dataWindow = 0;             // "DATAWINDOW", by default as "CROSSHAIRS"
    int32_t autoSeconds = 10;           // "AUTOSECONDS" between automatic charts
    int32_t autoRepeat = 0;             // "AUTOREPEAT"
    std::string autoPrintWorkspace;     // "DEFAULTS"/"AUTOPRINTWORKSPACE"
    int32_t autoPrintUseCurrent = 1;    // "AUTOPRINTUSECURRENT"
    int32_t autoPrintPerPage = 1;       // "AUTOPRINTPERPAGE": 0, 1, 2, 4, 6, 8 or 9
    int32_t autoPrintCols = 1;          // "AUTOPRINTCOLS"
    int32_t autoPrintRows = 1;          // "AUTOPRINTROWS"
    int32_t autoPrintTitle = 1;         // "AUTOPRINTTITLE"
    int32_t autoPrintPageNumber = 0;    // "AUTOPRINTPAGENUMBER"
    int32_t autoPrintStartingPage = 1;  // "AUTOPRINTSTARTINGPAGE"
    int32_t reportSwitch = 1;           // "REPORTSWITCH"
    int32_t ignoreFutures = 0;          // "IGNOREFUTURES"
    int32_t ignorePairs = 0;            // "IGNOREPAIRS"

    bool operator==(const WorkspaceSettings&) const = default;
};

WorkspaceSettings ReadWorkspaceSettings(const platform::ProfileStore& profile);
// Writes each value that differs between the two (the file is not saved).
void WriteChangedSettings(platform::ProfileStore& profile, const WorkspaceSettings& before,
                          const WorkspaceSettings& after);

// The Settings dialog's values: charts per page as its position in the
// list, none for a value above 9.
SettingsValues ToSettingsValues(const WorkspaceSettings& settings);
// The settings with the dialog's values; a list without a choice keeps the
// charts per page as they were.
WorkspaceSettings FromSettingsValues(const SettingsValues& values, WorkspaceSettings settings);
