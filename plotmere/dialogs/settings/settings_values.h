#pragma once

#include <cstdint>
#include <string>

// What the "Settings" dialog (217) edits; its owner, the workspace manager,
// fills it from the profile's "SETTINGS" and stores what changed on OK.
struct SettingsValues {
    int32_t askSave = -1;  // radios 1156 / 1157: 0 don't ask, 1 ask
    int32_t remindUpdate = 1;
    int32_t extendTo4Digits = 0;
    int32_t userTemplates = 0;  // user templates override the built-in ones
    int32_t crosshairs = 0;
    int32_t dataWindow = 0;
    int32_t ignoreFutures = 0;
    int32_t ignorePairs = 0;
    int32_t autoSeconds = 10;  // 1..6000
    int32_t autoRepeat = 0;
    std::string autoPrintWorkspace;
    int32_t autoPrintUseCurrent = 1;
    // The position in "(Custom)", "One", "Two", "Four", "Six", "Eight",
    // "Nine"; -1 none.
    int32_t perPageIndex = -1;
    int32_t columns = 1;  // 1..100
    int32_t rows = 1;     // 1..100
    int32_t printTitle = 1;
    int32_t pageNumbers = 0;
    int32_t startingPage = 1;
};
