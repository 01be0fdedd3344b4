#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The built-in templates the control panel's tabs select, by index 1..14
// ("Trend" ... "Bias"); empty outside.
std::string TemplateName(int32_t index);

// The letter of a template file for a daily or longer interval: -2 "W",
// -3 "M", -4 "Q", and "D" for daily (-1) and every other code of no minutes.
std::string TemplateIntervalLetter(int32_t intervalCode);

// One file to try for a template, and whether a failure to open it is
// reported.
struct TemplateFile {
    std::string path;
    bool quiet = true;

    bool operator==(const TemplateFile&) const = default;
};

// The user's own template files, in the user data folder, tried first when
// user templates override the built-in ones: name + letter + ".pmw" for a
// daily or longer interval; name + minutes + ".pmw", then name + "I.pmw",
// for an intraday one. All quiet.
std::vector<TemplateFile> UserTemplateFiles(const std::string& userDataFolder,
                                            const std::string& name, int32_t intervalCode);
// The built-in template files in the program folder's "Templates": name +
// letter + "Pro.pmw" (reported); name + minutes + "Pro.pmw" (quiet), then
// name + "IPro.pmw" (reported).
std::vector<TemplateFile> ProgramTemplateFiles(const std::string& programFolder,
                                               const std::string& name, int32_t intervalCode);
