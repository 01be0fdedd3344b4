/*
 * Carries the workspace preferences between three forms: the profile's keys, the WorkspaceSettings
 * struct and the values of the Settings dialog. One table of keys and member pointers drives both
 * the reading and the writing of the integers, so the two directions cannot disagree on a key; the
 * single string is handled apart. The way back from the dialog starts from existing settings,
 * because some dialog values can mean that no choice was made.
 */
#include "plotmere/shell/workspace/workspace_settings.h"

#include <array>
#include <limits>

#include "platform/base/profile_store.h"
#include "plotmere/core/format/charts_per_page.h"

namespace {

constexpr const char* kSettings = "SETTINGS";
constexpr const char* kDefaults = "DEFAULTS";
constexpr const char* kAutoPrintWorkspace = "AUTOPRINTWORKSPACE";

// Pairs a profile key with the member it fills, so a new integer setting needs one table row and
// no new read or write code. The size given to the array has to grow with the row.
struct IntKey {
    const char* key;
    int32_t WorkspaceSettings::*field;
};

// In the order the values are read and written; "DATAWINDOW" follows
// "CROSSHAIRS", whose value is its default.
constexpr std::array<IntKey, 18> kIntKeys{{
    {"REMINDUPDATE", &WorkspaceSettings::remindUpdate},
    {"EXTENDTO4DIGITS", &WorkspaceSettings::extendTo4Digits},
    {"ASKSAVE", &WorkspaceSettings::askSave},
    {"OVERRIDE", &WorkspaceSettings::overrideTemplates},
    {"CROSSHAIRS", &WorkspaceSettings::crosshairs},
    {"DATAWINDOW", &WorkspaceSettings::dataWindow},
    {"AUTOSECONDS", &WorkspaceSettings::autoSeconds},
    {"AUTOREPEAT", &WorkspaceSettings::autoRepeat},
    {"AUTOPRINTUSECURRENT", &WorkspaceSettings::autoPrintUseCurrent},
    {"AUTOPRINTPERPAGE", &WorkspaceSettings::autoPrintPerPage},
    {"AUTOPRINTCOLS", &WorkspaceSettings::autoPrintCols},
    {"AUTOPRINTROWS", &WorkspaceSettings::autoPrintRows},
    {"AUTOPRINTTITLE", &WorkspaceSettings::autoPrintTitle},
    {"AUTOPRINTPAGENUMBER", &WorkspaceSettings::autoPrintPageNumber},
    {"AUTOPRINTSTARTINGPAGE", &WorkspaceSettings::autoPrintStartingPage},
    {"REPORTSWITCH", &WorkspaceSettings::reportSwitch},
    {"IGNOREFUTURES", &WorkspaceSettings::ignoreFutures},
    {"IGNOREPAIRS", &WorkspaceSettings::ignorePairs},
}};

// A stored value outside the 32-bit range is as good as missing.
int32_t ReadInt(const platform::ProfileStore& profile, const char* key, int32_t fallback) {
    const std::optional<int64_t> value = profile.GetInt(kSettings, key);
    // The store gives 64 bits, so the range is tested before narrowing: a stored 2147483648 yields
    // the fallback instead of turning into a negative number.
    if (!value || *value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<int32_t>::max()) {
        return fallback;
    }
    return static_cast<int32_t>(*value);
}

}  // namespace

WorkspaceSettings ReadWorkspaceSettings(const platform::ProfileStore& profile) {
    WorkspaceSettings settings;
    for (const IntKey& key : kIntKeys) {
        // By now crosshairs holds its final value: with "CROSSHAIRS" stored as 1 and no
        // "DATAWINDOW", both end as 1. If the rows changed places, the struct's initial 0 would be
        // copied instead.
        if (key.field == &WorkspaceSettings::dataWindow) settings.dataWindow = settings.crosshairs;
        // The field's present value serves as the fallback, so the defaults stay in the struct's
        // initialisers and are not repeated here.
        settings.*key.field = ReadInt(profile, key.key, settings.*key.field);
    }
    settings.autoPrintWorkspace = profile.GetString(kDefaults, kAutoPrintWorkspace).value_or("");
    return settings;
}

void WriteChangedSettings(platform::ProfileStore& profile, const WorkspaceSettings& before,
                          const WorkspaceSettings& after) {
    for (const IntKey& key : kIntKeys) {
        // A key that is missing from the profile stays missing as long as its value does not
        // change, so defaults are not written out needlessly.
        if (before.*key.field != after.*key.field)
            profile.SetInt(kSettings, key.key, after.*key.field);
    }
    if (before.autoPrintWorkspace != after.autoPrintWorkspace) {
        profile.SetString(kDefaults, kAutoPrintWorkspace, after.autoPrintWorkspace);
    }
}

SettingsValues ToSettingsValues(const WorkspaceSettings& s) {
    SettingsValues v;
    // Any nonzero value counts as on. A stored 5 reaches the dialog as 1, and if it comes back so,
    // WriteChangedSettings sees a difference and stores 1.
    v.askSave = s.askSave != 0 ? 1 : 0;
    v.remindUpdate = s.remindUpdate;
    v.extendTo4Digits = s.extendTo4Digits;
    v.userTemplates = s.overrideTemplates;
    v.crosshairs = s.crosshairs;
    v.dataWindow = s.dataWindow;
    v.ignoreFutures = s.ignoreFutures;
    v.ignorePairs = s.ignorePairs;
    v.autoSeconds = s.autoSeconds;
    v.autoRepeat = s.autoRepeat;
    v.autoPrintWorkspace = s.autoPrintWorkspace;
    v.autoPrintUseCurrent = s.autoPrintUseCurrent;
    v.perPageIndex = ChartsPerPageToIndex(s.autoPrintPerPage);
    v.columns = s.autoPrintCols;
    v.rows = s.autoPrintRows;
    v.printTitle = s.autoPrintTitle;
    v.pageNumbers = s.autoPrintPageNumber;
    v.startingPage = s.autoPrintStartingPage;
    return v;
}

// Works on its own copy, so members the dialog does not carry, such as reportSwitch, pass through
// unchanged, and the caller still has its original to compare in WriteChangedSettings.
WorkspaceSettings FromSettingsValues(const SettingsValues& v, WorkspaceSettings s) {
    // A negative value is no answer, and the earlier setting stays.
    if (v.askSave >= 0) s.askSave = v.askSave;
    s.remindUpdate = v.remindUpdate;
    s.extendTo4Digits = v.extendTo4Digits;
    s.overrideTemplates = v.userTemplates;
    s.crosshairs = v.crosshairs;
    s.dataWindow = v.dataWindow;
    s.ignoreFutures = v.ignoreFutures;
    s.ignorePairs = v.ignorePairs;
    s.autoSeconds = v.autoSeconds;
    s.autoRepeat = v.autoRepeat;
    s.autoPrintWorkspace = v.autoPrintWorkspace;
    s.autoPrintUseCurrent = v.autoPrintUseCurrent;
    // A count that has no place in the list, such as 12, is shown without a choice. If the list
    // comes back that way, the negative result keeps the 12 instead of overwriting it.
    if (const int32_t perPage = IndexToChartsPerPage(v.perPageIndex); perPage >= 0) {
        s.autoPrintPerPage = perPage;
    }
    s.autoPrintCols = v.columns;
    s.autoPrintRows = v.rows;
    s.autoPrintTitle = v.printTitle;
    s.autoPrintPageNumber = v.pageNumbers;
    s.autoPrintStartingPage = v.startingPage;
    return s;
}
